#include "tests/support/scripted_line.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

ScriptedLine::ScriptedLine(Answerer answer) : answer_(std::move(answer)) {
  char name[256] = "";
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
  termios settings{};
  tcgetattr(slave_, &settings);
  cfmakeraw(&settings);
  tcsetattr(slave_, TCSANOW, &settings);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  device_ = name;
  thread_ = std::thread([this] { Serve(); });
}

ScriptedLine::~ScriptedLine() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

std::vector<std::string> ScriptedLine::Requests() const {
  std::lock_guard<std::mutex> lock(guard_);
  return requests_;
}

void ScriptedLine::Serve() {
  std::string pending;
  while (!stop_) {
    pollfd watch{master_, POLLIN, 0};
    if (poll(&watch, 1, 5) <= 0) continue;
    char bytes[512];
    const ssize_t n = read(master_, bytes, sizeof bytes);
    if (n <= 0) continue;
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
      if (!reply->empty() && write(master_, reply->data(), reply->size()) < 0) break;
    }
  }
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}
