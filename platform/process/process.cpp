/*
 * Runs an external program to its end, writing run->input to its standard input and gathering its
 * standard output and error, under an overall time-out and an optional stall limit. After the
 * pipes are made and the child is spawned, one poll loop feeds input and drains output until the
 * output pipe reaches end of file or a limit passes. The child is then killed on a time-out,
 * reaped, and SIGPIPE handling is put back as it was.
 */
#include "platform/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/process/process_start.h"

namespace {

// Output past this many bytes (1 MiB) is still read, so the child never blocks on a full pipe, but
// it is dropped.
constexpr std::size_t kOutputLimit = 1 << 20;

// Closing only an open descriptor and then setting it to -1 makes repeated calls, or calls on an
// end that was never opened, harmless.
void CloseFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

int RunProgram(const std::string &program, const std::vector<std::string> &arguments,
               ProgramRun *run) {
  if (!run || program.empty()) return PROGRAM_NOT_STARTED;
  run->output.clear();
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  // The input pipe exists only when there is input; otherwise in stays {-1,-1} and the child gets
  // /dev/null.
  if ((run->input && ::pipe2(in, O_CLOEXEC) != 0) || ::pipe2(out, O_CLOEXEC) != 0) {
    for (int *fd : {&in[0], &in[1], &out[0], &out[1]}) CloseFd(*fd);
    return PROGRAM_NOT_STARTED;
  }
  const pid_t pid = process_start::Spawn(program, arguments, run->workingDirectory, in[0], out[1]);
  // The child's ends must be closed here, or the output pipe would never report end of file.
  CloseFd(in[0]);
  CloseFd(out[1]);
  if (pid < 0) {
    for (int *fd : {&in[1], &out[0]}) CloseFd(*fd);
    return PROGRAM_NOT_STARTED;
  }

  // A program that stops reading its input must not end us with SIGPIPE.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // SIGPIPE is blocked rather than ignored, so that any pending one can be drained later and the
  // old mask restored.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  // A non-blocking input lets a write take only what the pipe holds, so the loop can go back to
  // reading output.
  if (in[1] >= 0) ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  if (in[1] >= 0 && run->input->empty()) CloseFd(in[1]);
  using Clock = std::chrono::steady_clock;
  const auto Seconds = [](double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  const auto start = Clock::now();
  auto lastProgress = start;
  bool timedOut = false, stalled = false;
  while (out[0] >= 0) {
    const auto now = Clock::now();
    auto left = Clock::duration::max();
    // The wait is set by the nearer deadline. For example, with a 60 s limit, a 5 s stall limit,
    // 10 s elapsed and the last progress 2 s ago, left = min(50, 3) = 3 s.
    if (run->timeoutSeconds > 0) left = start + Seconds(run->timeoutSeconds) - now;
    if (run->stallSeconds > 0)
      left = std::min(left, lastProgress + Seconds(run->stallSeconds) - now);
    if (left <= Clock::duration::zero()) {
      timedOut = true;
      // This counts as a stall only when there has been no progress for stallSeconds; otherwise it
      // is a plain time-out.
      stalled = run->stallSeconds > 0 && now - lastProgress >= Seconds(run->stallSeconds);
      break;
    }
    // The one-hour cap keeps the int passed to poll from overflowing when left is duration::max.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        std::min<Clock::duration>(left, std::chrono::hours(1)));
    pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    int n = ::poll(fds, in[1] >= 0 ? 2 : 1, static_cast<int>(wait.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (in[1] >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = ::write(in[1], run->input->data() + written, run->input->size() - written);
      if (w > 0) {
        written += static_cast<std::size_t>(w);
        lastProgress = Clock::now();
      }
      // A hard write error, such as EPIPE, counts as all input written, so the input end is
      // closed.
      if (w < 0 && errno != EAGAIN && errno != EINTR) written = run->input->size();
      if (written >= run->input->size()) CloseFd(in[1]);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      ssize_t r = ::read(out[0], buffer, sizeof buffer);
      if (r > 0) lastProgress = Clock::now();
      if (r > 0 && run->output.size() < kOutputLimit) {
        run->output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(r),
                                                         kOutputLimit - run->output.size()));
      }
      if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) CloseFd(out[0]);
    }
  }
  CloseFd(in[1]);
  CloseFd(out[0]);
  // Without a time-out, waitpid waits for the child for as long as it lives after closing its
  // output.
  if (timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  timespec none{0, 0};
  // Any SIGPIPE raised while blocked is taken here, so restoring the mask does not deliver it.
  while (sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (stalled) return PROGRAM_STALLED;
  if (timedOut || !WIFEXITED(status)) return PROGRAM_KILLED;
  return WEXITSTATUS(status);
}
