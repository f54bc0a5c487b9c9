// Parts of the program built as modules of their own, beside the program, and loaded on
// their first use: the libraries behind them (the workbook writer's) cost the start-up
// nothing, and nothing at all to a session that never uses them.
#pragma once

namespace modules {

// The entry point `entry` of the module lib<name>.so in the program's folder, loaded once;
// nullptr (told once on standard error) when the module cannot be loaded. Any thread may
// ask.
void *ModuleEntry(const char *name, const char *entry);

}  // namespace modules
