#include "platform/process/started_program.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>

#include "platform/process/process.h"
#include "platform/process/process_start.h"

struct StartedProgram::Watch {
  pid_t pid = 0;
  int pidfd = -1;  // readable once the program has ended
  bool ended = false;
  int status = PROGRAM_NOT_STARTED;
  QPointer<QSocketNotifier> notifier;

  ~Watch() {
    // Possibly from inside the notifier's own signal: it goes once that has returned, or
    // with the application that owns it.
    if (notifier) notifier->deleteLater();
    if (pidfd >= 0) ::close(pidfd);
  }
};

namespace {

using Watch = StartedProgram::Watch;

// Kept here until their program ends, however soon whoever started it lets go.
std::vector<std::shared_ptr<Watch>> &Running() {
  static std::vector<std::shared_ptr<Watch>> running;
  return running;
}

void Forget(const Watch *watch) {
  auto &running = Running();
  running.erase(std::remove_if(running.begin(), running.end(),
                               [&](const auto &w) { return w.get() == watch; }),
                running.end());
}

// Reaps the program if it has ended; whether it has.
bool Reap(Watch &w) {
  if (w.ended) return true;
  siginfo_t info{};
  int got;
  do got = ::waitid(P_PIDFD, static_cast<id_t>(w.pidfd), &info, WEXITED | WNOHANG);
  while (got < 0 && errno == EINTR);
  if (got == 0 && info.si_pid == 0) return false;  // still running
  // With no status to take (another hand reaped it), it did not end well.
  w.status = got == 0 && info.si_code == CLD_EXITED ? info.si_status : PROGRAM_KILLED;
  w.ended = true;
  w.pid = 0;
  if (w.notifier) {
    w.notifier->setEnabled(false);
    w.notifier->deleteLater();
  }
  ::close(w.pidfd);
  w.pidfd = -1;
  Forget(&w);  // the caller holds it while it is still asked about
  return true;
}

void WatchInTheEventLoop(const std::shared_ptr<Watch> &watch) {
  Running().push_back(watch);
  QCoreApplication *application = QCoreApplication::instance();
  if (!application) return;  // seen ended only when asked
  watch->notifier = new QSocketNotifier(watch->pidfd, QSocketNotifier::Read, application);
  const std::weak_ptr<Watch> weak = watch;
  QObject::connect(watch->notifier.data(), &QSocketNotifier::activated, application, [weak] {
    // Held here while it is reaped: the last holder may be the list that reaping empties.
    if (const std::shared_ptr<Watch> keep = weak.lock()) Reap(*keep);
  });
}

}  // namespace

StartedProgram StartedProgram::Start(const std::string &program,
                                     const std::vector<std::string> &arguments) {
  StartedProgram started;
  started.watch_ = std::make_shared<Watch>();
  Watch &w = *started.watch_;
  w.ended = true;
  const pid_t pid = process_start::Spawn(program, arguments, "", -1, -1);
  if (pid <= 0) return started;
  // The program is this one's child, not yet reaped: its id names it until it is.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    // No way to watch it: it is given up rather than left unreaped.
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return started;
  }
  w.pid = pid;
  w.pidfd = pidfd;
  w.ended = false;
  WatchInTheEventLoop(started.watch_);
  return started;
}

bool StartedProgram::Ended() const { return !watch_ || Reap(*watch_); }

bool StartedProgram::WaitEnded(int milliseconds) const {
  if (Ended()) return true;
  pollfd end{watch_->pidfd, POLLIN, 0};
  int got;
  do got = ::poll(&end, 1, std::max(milliseconds, 0));
  while (got < 0 && errno == EINTR);
  return Ended();
}

int StartedProgram::Status() const {
  return watch_ && watch_->ended ? watch_->status : PROGRAM_NOT_STARTED;
}

int StartedProgram::Pid() const { return watch_ ? watch_->pid : 0; }

int CountRunningPrograms() { return static_cast<int>(Running().size()); }
