/*
 * Gives tests a scripted far end for a serial line or a loopback TCP port, plus byte helpers for
 * Modbus RTU frames. ScriptedLine hands the pseudo-terminal's master side to a LineServer.
 * ScriptedTcpLine's thread accepts one connection at a time and serves it with a fresh LineServer
 * until that finishes. It then moves that connection's requests into earlier_, and guard_ lets
 * Requests merge them meanwhile.
 */
#include "tests/support/scripted_line.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "link/builders/request_builders.h"

ScriptedLine::ScriptedLine(Answerer answer) {
  // Without a working terminal no server is made, and Requests then returns an empty list.
  if (pty_.Ok()) server_ = std::make_unique<LineServer>(pty_.Master(), std::move(answer));
}

std::vector<std::string> ScriptedLine::Requests() const {
  return server_ ? server_->Requests() : std::vector<std::string>{};
}

ScriptedTcpLine::ScriptedTcpLine(Answerer answer, bool listening) : answer_(std::move(answer)) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port zero lets the kernel choose, and getsockname reads back the port it picked. On failure
  // fd_ stays -1 and no thread starts.
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  if (listening) Listen();
  thread_ = std::thread([this] { Serve(); });
}

ScriptedTcpLine::~ScriptedTcpLine() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
}

void ScriptedTcpLine::Listen() {
  if (fd_ >= 0 && !listening_ && listen(fd_, 4) == 0) listening_ = true;
}

std::vector<std::string> ScriptedTcpLine::Requests() const {
  std::lock_guard<std::mutex> lock(guard_);
  std::vector<std::string> all = earlier_;
  if (current_) {
    for (std::string &request : current_->Requests()) all.push_back(std::move(request));
  }
  return all;
}

void ScriptedTcpLine::Serve() {
  while (!stop_) {
    pollfd watch{fd_, POLLIN, 0};
    // The 5 ms poll and the 2 ms idle sleep keep stop_ checked often, so the destructor's join
    // returns soon.
    if (!listening_ || poll(&watch, 1, 5) <= 0) {
      if (!listening_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    const int connection = accept(fd_, nullptr, nullptr);
    if (connection < 0) continue;
    ++connections_;
    {
      std::lock_guard<std::mutex> lock(guard_);
      current_ = std::make_unique<LineServer>(connection, answer_);
    }
    while (!stop_ && !current_->Finished()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    {
      std::lock_guard<std::mutex> lock(guard_);
      for (std::string &request : current_->Requests()) earlier_.push_back(std::move(request));
      current_.reset();
    }
    close(connection);
  }
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

std::string WithCrc(std::string bytes) {
  const unsigned crc = ModbusCrc16(reinterpret_cast<const unsigned char *>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  // Low byte first: a CRC of 0x1234 appends 0x34, then 0x12.
  bytes.push_back(static_cast<char>(crc & 0xFF));
  bytes.push_back(static_cast<char>(crc >> 8));
  return bytes;
}
