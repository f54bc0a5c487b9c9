// A pseudo-terminal whose far side a test scripts: a thread takes what the program writes
// and answers it through a function of the bytes received since the last answer.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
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

// Bytes as a string, for scripts and comparisons.
std::string Bytes(std::initializer_list<int> values);
// A Modbus RTU frame: the bytes and their CRC-16, low byte first.
std::string WithCrc(std::string bytes);
