#include "platform/excel/desktop_places.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace excel {

namespace {

const char *Env(const char *name) {
  const char *v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The program's full path in $PATH, found before the fork so the children only fork,
// wait, write and exec.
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

void WaitFor(pid_t child, int *status) {
  while (waitpid(child, status, 0) < 0 && errno == EINTR) {
  }
}

// The watcher: runs the opener, waits for it and writes its wait status to `answer`.
[[noreturn]] void Watch(char *const argv[], int answer) {
  int status = -1;
  const pid_t opener = fork();
  if (opener == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  if (opener > 0) WaitFor(opener, &status);
  if (opener > 0 && status != -1) {
    [[maybe_unused]] const ssize_t n = write(answer, &status, sizeof status);
  }
  _exit(0);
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

DesktopShowing DesktopShowing::Start(const std::string &path) {
  DesktopShowing showing;
  const char *wanted = Env("ZORVEK_OPEN_WORKBOOKS");
  if (wanted && std::strcmp(wanted, "0") == 0) return showing;
  if (!Env("DISPLAY") && !Env("WAYLAND_DISPLAY")) return showing;
  const std::string opener = FindInPath("xdg-open");
  if (opener.empty()) return showing;
  char *const argv[] = {const_cast<char *>(opener.c_str()), const_cast<char *>(path.c_str()),
                        nullptr};
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) return showing;
  // The first child leaves at once and is reaped here; the watcher it started is adopted
  // by init, which reaps it, and it reaps the opener: however long the opener runs,
  // nothing of it is ever this program's to reap.
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    if (fork() == 0) Watch(argv, answer[1]);
    _exit(0);
  }
  close(answer[1]);
  if (child < 0) {
    close(answer[0]);
    return showing;
  }
  int status = 0;
  WaitFor(child, &status);
  showing.answer_ = answer[0];
  showing.deadline_ = std::chrono::steady_clock::now() + kAnswerBound;
  return showing;
}

DesktopShowing::DesktopShowing(DesktopShowing &&other) noexcept { *this = std::move(other); }

DesktopShowing &DesktopShowing::operator=(DesktopShowing &&other) noexcept {
  if (this != &other) {
    Close();
    answer_ = std::exchange(other.answer_, -1);
    deadline_ = other.deadline_;
    shown_ = std::exchange(other.shown_, false);
  }
  return *this;
}

DesktopShowing::~DesktopShowing() { Close(); }

void DesktopShowing::Close() {
  if (answer_ >= 0) close(answer_);
  answer_ = -1;
}

bool DesktopShowing::Answered(int milliseconds) {
  if (answer_ < 0) return true;
  using namespace std::chrono;
  const auto left = duration_cast<std::chrono::milliseconds>(deadline_ - steady_clock::now());
  const auto wait = std::clamp<long long>(left.count(), 0, milliseconds);
  pollfd ready{answer_, POLLIN, 0};
  int got;
  do got = poll(&ready, 1, static_cast<int>(wait));
  while (got < 0 && errno == EINTR);
  if (got > 0) {
    // The status, or nothing when the watcher could not run the opener.
    int status = 0;
    ssize_t n;
    do n = read(answer_, &status, sizeof status);
    while (n < 0 && errno == EINTR);
    shown_ =
        n == static_cast<ssize_t>(sizeof status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    Close();
    return true;
  }
  if (steady_clock::now() < deadline_) return false;
  Close();  // the watcher's late answer goes nowhere
  return true;
}

}  // namespace excel
