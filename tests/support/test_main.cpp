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
