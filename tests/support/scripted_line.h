// A pseudo-terminal whose far side a test scripts: a thread takes what the program writes
// and answers it through a function of the bytes received since the last answer.
#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/line_server.h"
#include "tests/support/pseudo_terminal.h"

class ScriptedLine {
 public:
  using Answerer = LineServer::Answerer;

  explicit ScriptedLine(Answerer answer);

  bool Ok() const { return pty_.Ok(); }
  const std::string &Device() const { return pty_.Device(); }
  // Each group of bytes that got an answer, in order.
  std::vector<std::string> Requests() const;

 private:
  PseudoTerminal pty_;
  std::unique_ptr<LineServer> server_;  // destroyed first: its thread reads the terminal
};

// A loopback TCP port (127.0.0.1) whose far side a test scripts the same way, one
// connection at a time. The port is bound at once; until it listens, every connection
// attempt is refused.
class ScriptedTcpLine {
 public:
  using Answerer = LineServer::Answerer;

  explicit ScriptedTcpLine(Answerer answer, bool listening = true);
  ScriptedTcpLine(const ScriptedTcpLine &) = delete;
  ScriptedTcpLine &operator=(const ScriptedTcpLine &) = delete;
  ~ScriptedTcpLine();

  bool Ok() const { return fd_ >= 0; }
  int Port() const { return port_; }
  // Starts taking connections (safe to call from a clock's sleep).
  void Listen();
  // Connections taken so far.
  int Connections() const { return connections_; }
  // Each group of bytes that got an answer, over all connections, in order.
  std::vector<std::string> Requests() const;

 private:
  void Serve();

  Answerer answer_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> listening_{false};
  std::atomic<int> connections_{0};
  std::atomic<bool> stop_{false};
  mutable std::mutex guard_;
  std::vector<std::string> earlier_;
  std::unique_ptr<LineServer> current_;
  std::thread thread_;
};

// Bytes as a string, for scripts and comparisons.
std::string Bytes(std::initializer_list<int> values);
// A Modbus RTU frame: the bytes and their CRC-16, low byte first.
std::string WithCrc(std::string bytes);
