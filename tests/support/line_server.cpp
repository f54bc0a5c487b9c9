#include "tests/support/line_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A socket whose far side has gone must fail the write, not raise SIGPIPE.
bool WriteAll(int fd, const std::string &bytes) {
  ssize_t written = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (written < 0 && errno == ENOTSOCK) written = write(fd, bytes.data(), bytes.size());
  return written >= 0;
}

}  // namespace

LineServer::LineServer(int fd, Answerer answer) : fd_(fd), answer_(std::move(answer)) {
  thread_ = std::thread([this] {
    Serve();
    finished_ = true;
  });
}

LineServer::~LineServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<std::string> LineServer::Requests() const {
  std::lock_guard<std::mutex> lock(guard_);
  return requests_;
}

void LineServer::Serve() {
  std::string pending;
  while (!stop_) {
    pollfd watch{fd_, POLLIN, 0};
    if (poll(&watch, 1, 5) <= 0) continue;
    char bytes[512];
    const ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n == 0) return;  // a socket's end; a pseudo-terminal without its far side fails instead
    if (n < 0) continue;
    // Byte by byte, so two frames that arrive together are answered one by one.
    for (ssize_t i = 0; i < n; ++i) {
      pending.push_back(bytes[i]);
      std::optional<std::string> reply = answer_(pending);
      if (!reply) continue;
      {
        std::lock_guard<std::mutex> lock(guard_);
        requests_.push_back(pending);
      }
      pending.clear();
      if (!reply->empty() && !WriteAll(fd_, *reply)) return;
    }
  }
}
