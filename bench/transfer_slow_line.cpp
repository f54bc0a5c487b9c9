// Sends one database file to an FTP server through the program's file transfer and tells
// how long it took and what it reported: the measure for a slow line, where the transfer
// must run as long as it makes progress. bench/transfer_slow_line.sh sets up the server.
//
//     bench_transfer_slow_line PORT USER PASSWORD FOLDER FILE
//
// FOLDER is the program folder (a settings file of its own is made there), FILE the
// database's name inside it.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/files.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/transfer/file_transfer.h"
#include "services/utils/registry_helpers.h"

namespace {

double ProcessorSeconds() {
  rusage self{}, children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  const auto seconds = [](const timeval &t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
         seconds(children.ru_stime);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s PORT USER PASSWORD FOLDER FILE\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InitUserInterface(argc, argv);
  UiTest_Enable(true);
  const std::string folder = argv[4];
  SetProjectDir(folder);
  SetSettingsFilePath(folder + "/settings.json");
  Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "Host", "127.0.0.1");
  Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "User", argv[2]);
  Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "Password", argv[3]);
  Quorin_GEN_Escribir_int_REG(kFtpSettingsKey, "Port", std::atoi(argv[1]));
  UiTest_ScriptConfirm(1);

  const auto start = std::chrono::steady_clock::now();
  const int result = Quorin_GEN_Enviar1_Recibir0_archivo_FTP_a_QUORIN(1, argv[5], "");
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const auto &popups = UiTest_Popups();
  std::printf("result %d (%s) after %.1f s, processor %.2f s\n", result,
              popups.empty() ? "" : popups.back().text.c_str(), elapsed.count(),
              ProcessorSeconds());
  return result == FTP_HECHO ? 0 : 1;
}
