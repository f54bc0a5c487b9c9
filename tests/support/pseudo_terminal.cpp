/*
 * Opens a raw pseudo-terminal; on failure device_ stays empty, which Ok() reports.
 */
#include "tests/support/pseudo_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
  char name[256] = "";
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
  termios settings{};
  tcgetattr(slave_, &settings);
  cfmakeraw(&settings);
  tcsetattr(slave_, TCSANOW, &settings);
  // A non-blocking master lets test reads return at once on an empty line.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  device_ = name;
}

PseudoTerminal::~PseudoTerminal() {
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}
