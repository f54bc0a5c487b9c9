// Time from process start to the main panel shown, and peak memory at that point.
// Runs the real program start-up (offscreen, language already chosen) and quits as soon
// as the main panel is up. Run it several times: scripts/bench-startup.sh does.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/process_clock.h"
#include "panels/main/program_shell.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"

int main(int argc, char *argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string settings = "/tmp/zorvek1-bench-startup-" + std::to_string(getpid()) + ".json";
  SetSettingsFilePath(settings);
  WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "2");
  InitUserInterface(argc, argv);
  UiTest_Enable(true);
  double shown = 0;
  long peakKb = 0;
  UiTest_WhenWaiting([&] {
    shown = SecondsSinceProcessStart();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peakKb = usage.ru_maxrss;
    QuitUserInterface(0);
  });
  int code = ProgramMain(argc, argv);
  unlink(settings.c_str());
  std::printf("main panel shown after %.1f ms, peak memory %.1f MB, exit %d\n", shown * 1000.0,
              static_cast<double>(peakKb) / 1024.0, code);
  return code;
}
