// A raw pseudo-terminal: the program opens the device, the test keeps the other side.
#pragma once

#include <string>

class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal &) = delete;
  PseudoTerminal &operator=(const PseudoTerminal &) = delete;

  bool Ok() const { return !device_.empty(); }
  const std::string &Device() const { return device_; }
  // The test's side, non-blocking.
  int Master() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;  // held so the line survives the program's close (a hang-up)
  std::string device_;
};
