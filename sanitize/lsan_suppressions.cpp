// Linked into the program and the test programs of the sanitizer build only. Allocations
// that system libraries keep for the life of the process are not leaks of ours.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libQt6Gui.so\nleak:libQt6Core.so\nleak:libQt6Widgets.so\n"
         "leak:libglib-2.0.so\nleak:libdbus-1.so\nleak:libxkbcommon.so\nleak:libodbcinst.so\n";
}
