#include "platform/excel/desktop_places.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace excel {

namespace {

const char *Env(const char *name) {
  const char *v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The program's full path in $PATH, found before the fork so the child only calls exec.
std::string FindInPath(const char *program) {
  const char *path = Env("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

std::string DocumentsFolder() {
  if (const char *override = Env("ZORVEK_DOCUMENTS_DIR")) return override;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty()) return documents.toStdString();
  return QDir::homePath().toStdString();
}

bool FolderUsable(const std::string &folder) {
  if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder))) return false;
  struct stat st {};
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         access(folder.c_str(), W_OK | X_OK) == 0;
}

bool ShowInDesktop(const std::string &path) {
  const char *wanted = Env("ZORVEK_OPEN_WORKBOOKS");
  if (wanted && std::strcmp(wanted, "0") == 0) return false;
  if (!Env("DISPLAY") && !Env("WAYLAND_DISPLAY")) return false;
  const std::string opener = FindInPath("xdg-open");
  if (opener.empty()) return false;
  char *const argv[] = {const_cast<char *>(opener.c_str()), const_cast<char *>(path.c_str()),
                        nullptr};
  // Two forks: the grandchild runs the opener and is adopted by init, so nothing is left
  // for this program to reap later.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() == 0) {
      execv(argv[0], argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace excel
