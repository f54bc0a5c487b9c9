// Runs each hostile input of the settings, password, database, transfer and language paths
// once, in a child process of its own with a time limit, and prints a row per case: what
// the program did and the processor time it took (the child's own, killed or not).
//
//     bench_hostile_inputs [SECONDS]      (the limit per case, 10 without it)
//
// The database case needs the SQLite ODBC driver; it is skipped without it.
#include <crypt.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/crypt/password_hash.h"
#include "platform/files/files.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/database/database_helpers.h"
#include "services/passwords/password_store.h"
#include "services/texts/text_table.h"
#include "services/transfer/file_transfer.h"
#include "services/utils/registry_helpers.h"

namespace fs = std::filesystem;

namespace {

// Set in main before any case runs; every child inherits it from the fork, so all cases work under
// the same temporary folder.
std::string folder;

// Each case starts from an empty folder, with the project directory and the settings file pointed
// into it, so no case sees what an earlier one left.
void Fresh() {
  fs::remove_all(folder);
  fs::create_directories(folder);
  SetProjectDir(folder);
  SetSettingsFilePath(folder + "/settings.json");
}

std::string ReadLanguage() {
  char text[64] = {};
  int status = WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", text,
                                sizeof text, nullptr);
  // A status of 0 gives the stored text in quotes; any other status is reported as "none
  // (status)", so a failed read shows up in the row instead of as an empty string.
  return status == 0 ? "\"" + std::string(text) + "\"" : "none (" + std::to_string(status) + ")";
}

// `make` puts something in place of the settings file; the language read afterwards is what has to
// cope with it.
std::string SettingsCase(const std::function<void(const std::string &)> &make) {
  Fresh();
  make(folder + "/settings.json");
  return "read gives " + ReadLanguage();
}

std::string DamagedThenPasswordChecks() {
  Fresh();
  char hash[300];
  HashPassword("secret", hash, sizeof hash);
  WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "Main", hash);
  // The hash write above leaves settings.json behind, and cutting it to half its length makes both
  // checks read a truncated file.
  fs::resize_file(folder + "/settings.json", fs::file_size(folder + "/settings.json") / 2);
  UiTest_WhenWaiting([] {});  // a dialog, if one comes, is left with nothing typed
  const int exists = Quorin_GEN_Existe_Password();
  const int check = Quorin_GEN_Verificar_Password();
  UiTest_ClearActions();
  return "Existe " + std::to_string(exists) + ", Verificar " + std::to_string(check) +
         (UiTest_Popups().empty() ? "" : ", message shown");
}

// The store's own setting "$y$j9T$" with N raised from 2^12 to 2^18 (1 GiB a check), and
// the hash of "secret" under it: made once, before the cases, as an edited file holds it.
std::string raisedHash;

std::string MakeRaisedHash() {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // A count of 0 and no random bytes let libcrypt choose its default cost and its own salt.
  crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt);
  std::string raised = salt;
  raised[4] = 'F';
  // crypt_data is large, so it lives on the heap.
  auto area = std::make_unique<crypt_data>();
  const char *hash = crypt_r("secret", raised.c_str(), area.get());
  // A null result or one not starting with '$' becomes the empty string, which RaisedCostHash
  // reports as a refusal.
  return hash && hash[0] == '$' ? hash : "";
}

std::string RaisedCostHash() {
  if (raisedHash.empty()) return "libcrypt refused the raised setting";
  // Wall time around the one check, printed beside the child's processor time in the row.
  const auto start = std::chrono::steady_clock::now();
  const int result = CheckPassword("secret", raisedHash.c_str());
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  char text[96];
  std::snprintf(text, sizeof text, "check gives %s in %.2f s",
                result == HASH_MATCH ? "a match" : "refused", took.count());
  return text;
}

std::string SqlConditions() {
  constexpr const char *kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
  if (!fs::exists(kDriver)) return "skipped: no SQLite ODBC driver";
  Fresh();
  // The two ini files map the data source ZkBench to the SQLite file zk.db in the folder, and the
  // two variables below point the ODBC manager at them.
  std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver=" << kDriver << "\n";
  std::ofstream(folder + "/odbc.ini")
      << "[ZkBench]\nDriver=SQLite3\nDatabase=" << folder << "/zk.db\n";
  setenv("ODBCSYSINI", folder.c_str(), 1);
  setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
  if (Quorin_Comprobar_Conexion_dBase("ZkBench", &hdbc, "zk.db", folder.c_str(), 0) != 0)
    return "no connection";
  DBImmediateSQL(hdbc, "CREATE TABLE items (id INTEGER, name TEXT)");
  DBImmediateSQL(hdbc, "CREATE TABLE secret (pw TEXT)");
  DBImmediateSQL(hdbc, "INSERT INTO items VALUES (1, 'alpha')");
  DBImmediateSQL(hdbc, "INSERT INTO secret VALUES ('hunter2')");
  int panel = NewPanel(0, "List", 0, 0, 100, 100);
  int ring = NewCtrl(panel, CTRL_RING, "", 10, 10);
  // The condition carries a UNION into the secret table, so the ring's labels show whether
  // "hunter2" reached the list.
  int fill = Quorin_GEN_Inserta_Descripciones("", "name", 50, "items",
                                              "WHERE 0 UNION SELECT pw FROM secret", panel, ring);
  int items = 0;
  GetNumListItems(panel, ring, &items);
  std::string listed;
  for (int i = 0; i < items; ++i) {
    char label[64];
    GetLabelFromIndex(panel, ring, i, label, sizeof label);
    listed += std::string(i ? ", " : "") + label;
  }
  int deleted = Quorin_GEN_Borrar_elemento_de_dBase("items", "WHERE 1=1");
  int rows = -1;
  // rows starts at -1 and stays there if the count query yields nothing.
  int s = DBActivateSQL(hdbc, "SELECT COUNT(*) FROM items");
  DBBindColInt(s, 1, &rows);
  DBFetchNext(s);
  DBDeactivateSQL(s);
  return "UNION fill " + std::to_string(fill) + " listed [" + listed + "]; WHERE 1=1 delete " +
         std::to_string(deleted) + ", rows left " + std::to_string(rows);
}

std::string FtpHost(const char *host) {
  Fresh();
  std::ofstream(folder + "/data.mdb") << "local database";
  Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "Host", host);
  Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "User", "zk");
  Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "Password", "pw");
  // The scripted Yes answers the transfer's confirmation, and the popup count afterwards tells
  // whether the client got past it.
  UiTest_ScriptConfirm(1);
  const int result = Quorin_GEN_Enviar1_Recibir0_archivo_FTP_a_QUORIN(0, "data.mdb", "");
  return "fetch gives " + std::to_string(result) +
         (UiTest_Popups().size() > 1 ? " after the confirmation (the client ran)"
                                     : " before anything ran");
}

std::string LanguageWithoutSections() {
  Fresh();
  std::ofstream(folder + "/language.ini") << "; the sections are gone\n0000=x\n";
  WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "2");
  UiTest_WhenWaiting([] {
    // The newest panel numbered 0 is taken as the dialog that opened while waiting.
    int dialog = UiTest_PanelsWithNumber(0).back();
    UiTest_Commit(dialog, 3);  // OK on the empty list
  });
  char **table = Quorin_AsignarIdioma();
  return std::string(table ? "a table" : "no table") + ", stored language " + ReadLanguage();
}

// name labels the row; run returns the text for its result column.
struct Case {
  const char *name;
  std::function<std::string()> run;
};

void Run(const Case &c, int limit) {
  int pipefd[2];
  // Without a pipe the case is skipped and prints no row.
  if (pipe(pipefd) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    const std::string what = c.run();
    [[maybe_unused]] ssize_t n = write(pipefd[1], what.data(), what.size());
    // _exit leaves the child without running atexit handlers or flushing inherited stdio buffers,
    // so nothing is printed twice.
    _exit(0);
  }
  close(pipefd[1]);
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  rusage usage{};
  bool ended = false;
  // The parent polls every 20 ms until the limit; wait4 with WNOHANG reaps the child as soon as it
  // ends and fills in its rusage.
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(limit)) {
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended) {
    // A child still running is killed, and the blocking wait4 reaps it and still collects the
    // processor time it used.
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
  }
  std::string what;
  char buffer[512];
  // Read only after the child has ended, so end of file marks the whole answer.
  for (ssize_t n; (n = read(pipefd[0], buffer, sizeof buffer)) > 0;)
    what.append(buffer, static_cast<std::size_t>(n));
  close(pipefd[0]);
  // For example, 1 s 600000 µs of user time and 0 s 500000 µs of system time give 1 + 1.1 = 2.100
  // s.
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (!ended) what = "did not end in " + std::to_string(limit) + " s (killed)";
  // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB.
  std::printf("| %s | %s | %.3f s | %ld MiB |\n", c.name, what.c_str(), cpu,
              usage.ru_maxrss / 1024);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  // A non-numeric argument makes atoi return 0, and then every child is killed at once with
  // nothing read.
  const int limit = argc > 1 ? std::atoi(argv[1]) : 10;
  // The last argument 0 keeps any platform already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InitUserInterface(argc, argv);
  UiTest_Enable(true);
  // Hashing under the raised cost is itself expensive, so it is done once in the parent, and every
  // child inherits the result.
  raisedHash = MakeRaisedHash();
  // The process id in the name keeps two runs at the same time out of each other's folders.
  folder = fs::temp_directory_path() / ("zorvek1-hostile-" + std::to_string(getpid()));
  const std::vector<Case> cases = {
      {"settings linked to /dev/zero",
       [] {
         return SettingsCase([](const std::string &p) { fs::create_symlink("/dev/zero", p); });
       }},
      {"settings a FIFO",
       [] { return SettingsCase([](const std::string &p) { mkfifo(p.c_str(), 0600); }); }},
      {"settings a 1 GiB file",
       [] {
         return SettingsCase([](const std::string &p) {
           std::ofstream(p) << "{";
           fs::resize_file(p, 1u << 30);  // sparse: blanks of zeros after the brace
         });
       }},
      {"damaged settings, then the password checks", DamagedThenPasswordChecks},
      {"hash with raised cost (N 2^18)", RaisedCostHash},
      {"SQL conditions", SqlConditions},
      {"FTP host 127.0.0.1:21", [] { return FtpHost("127.0.0.1:21"); }},
      {"FTP host 127.0.0.1/data.zip", [] { return FtpHost("127.0.0.1/data.zip"); }},
      {"language.ini without sections", LanguageWithoutSections},
  };
  // Markdown table header, one row per case below it.
  std::printf("| case | result | processor | peak memory |\n|---|---|---|---|\n");
  for (const Case &c : cases) Run(c, limit);
  // Only the parent removes the folder, after the last case.
  fs::remove_all(folder);
  return 0;
}
