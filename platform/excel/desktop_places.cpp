/*
 * Locates the folder workbooks go to, makes sure it can be written, and starts the desktop opener
 * on a saved file. Start launches the opener and records a deadline; callers then poll Answered
 * until it returns true, after which Shown tells whether the opener exited with status 0.
 */
#include "platform/excel/desktop_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/clock/clock.h"

namespace excel {

namespace {

// An empty variable counts as unset, so "" never overrides a default.
const char *Env(const char *name) {
  const char *v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The program's full path in $PATH.
std::string FindInPath(const char *program) {
  const char *path = Env("PATH");
  // Unset $PATH falls back to "/usr/bin:/bin"; empty entries are skipped rather than read as the
  // current folder.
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
  // Writing files needs both write and search permission on the folder.
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         access(folder.c_str(), W_OK | X_OK) == 0;
}

DesktopShowing DesktopShowing::Start(const std::string &path) {
  DesktopShowing showing;
  const char *wanted = Env("ZORVEK_OPEN_WORKBOOKS");
  // Only exactly "0" disables showing; any other value leaves it on.
  if (wanted && std::strcmp(wanted, "0") == 0) return showing;
  if (!Env("DISPLAY") && !Env("WAYLAND_DISPLAY")) return showing;
  const std::string opener = FindInPath("xdg-open");
  if (opener.empty()) return showing;
  showing.opener_ = StartedProgram::Start(opener, {path});
  showing.waiting_ = true;
  // With Now() at 100, the deadline is 105.
  showing.deadline_ = CurrentClock().Now() + kAnswerBoundSeconds;
  return showing;
}

bool DesktopShowing::Answered(int milliseconds) {
  if (!waiting_) return true;
  if (opener_.WaitEnded(milliseconds)) {
    shown_ = opener_.Status() == 0;
    waiting_ = false;
    return true;
  }
  // Before the deadline the caller must poll again; past it, shown_ stays false.
  if (CurrentClock().Now() < deadline_) return false;
  waiting_ = false;  // its late answer goes nowhere
  return true;
}

}  // namespace excel
