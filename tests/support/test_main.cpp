// Every test program starts here: the UI run time in test mode (offscreen), the program
// folder at the build's resource copy, and a settings file of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files/files.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "tests/support/test_program.h"

// Allocations that system libraries keep for the life of the process are not leaks of ours.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libQt6Gui.so\nleak:libQt6Core.so\nleak:libQt6Widgets.so\n"
         "leak:libglib-2.0.so\nleak:libdbus-1.so\nleak:libxkbcommon.so\nleak:libodbcinst.so\n";
}

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string settings = "/tmp/zorvek1-test-settings-" + std::to_string(getpid()) + ".json";
  SetSettingsFilePath(settings);
  SetProjectDir(ZORVEK_BIN_DIR);
  InitUserInterface(argc, argv);
  UiTest_Enable(true);
  RegisterProgramCallbacks();
  int result = RUN_ALL_TESTS();
  unlink(settings.c_str());
  return result;
}
