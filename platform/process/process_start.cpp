#include "platform/process/process_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace process_start {

namespace {

// The child: only calls that are safe between fork and exec. Reports a failed exec through
// `report` (close-on-exec, so a successful one closes it).
[[noreturn]] void RunChild(const char *program, char *const argv[], const char *folder, int input,
                           int output, int report) {
  const int devNull = ::open("/dev/null", O_RDWR);
  ::dup2(input >= 0 ? input : devNull, STDIN_FILENO);
  ::dup2(output >= 0 ? output : devNull, STDOUT_FILENO);
  ::dup2(output >= 0 ? output : devNull, STDERR_FILENO);
  // Whatever this program opened without close-on-exec stays here. Kernels before 5.11
  // lack the flag; there each descriptor is marked in turn.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    rlimit limit{};
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? limit.rlim_cur
                            : 65536;
    for (rlim_t fd = 3; fd < last; ++fd) ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  int error = 0;
  if (*folder && ::chdir(folder) != 0) {
    error = errno;
  } else {
    ::execvp(program, argv);
    error = errno;
  }
  [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

pid_t Spawn(const std::string &program, const std::vector<std::string> &arguments,
            const std::string &folder, int input, int output) {
  if (program.empty()) return -1;
  // Built before the fork: the child may not allocate.
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const auto &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) RunChild(program.c_str(), argv.data(), folder.c_str(), input, output, report[1]);
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    return -1;
  }
  int childError = 0;
  ssize_t got;
  do got = ::read(report[0], &childError, sizeof childError);
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return pid;
}

}  // namespace process_start
