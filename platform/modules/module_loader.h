// Parts of the program built as modules of their own, beside the program, and loaded on
// their first use: the libraries behind them (the workbook writer's) cost the start-up
// nothing, and nothing at all to a session that never uses them.
#pragma once

namespace modules {

// The entry point `entry` of the module lib<name>.so in the program's folder, loaded once;
// nullptr (told once on standard error) when the module cannot be loaded.
void *ModuleEntry(const char *name, const char *entry);

// The module's table of functions, as its entry point gives it.
template <typename Table>
const Table *ModuleTable(const char *name, const char *entry) {
  using Get = const Table *(*)();
  void *get = ModuleEntry(name, entry);
  return get ? reinterpret_cast<Get>(get)() : nullptr;
}

}  // namespace modules
