/*
 * Opens lib<name>.so from the executable's folder with dlopen and looks up one symbol in it. Each
 * name and entry pair is remembered under a mutex, so a later ask costs one map look-up.
 */
#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace modules {

namespace {

// The folder of the running program: the modules are built and installed beside it.
std::string ProgramFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  // readlink adds no 0 byte, so the string is built from the returned length.
  std::string exe(path, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace

void *ModuleEntry(const char *name, const char *entry) {
  static std::mutex guard;
  static std::map<std::string, void *> entries;  // a failed load is not tried again
  const std::lock_guard<std::mutex> held(guard);
  const std::string key = std::string(name) + ":" + entry;
  if (auto it = entries.find(key); it != entries.end()) return it->second;
  const std::string path = ProgramFolder() + "/lib" + name + ".so";
  void *found = nullptr;
  // RTLD_NOW resolves every symbol at load, so a missing library fails here; RTLD_LOCAL keeps the
  // module's symbols out of other modules.
  if (void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    found = dlsym(module, entry);
    if (!found) std::fprintf(stderr, "module %s: no entry %s\n", path.c_str(), entry);
  } else {
    std::fprintf(stderr, "module %s cannot be loaded: %s\n", path.c_str(), dlerror());
  }
  entries[key] = found;
  return found;
}

}  // namespace modules
