// The kernel's termios2 cannot share a file with <termios.h>, which the tests use.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

long TerminalOutputSpeed(int fd) {
  struct termios2 line {};
  if (ioctl(fd, TCGETS2, &line) != 0) return -1;
  return static_cast<long>(line.c_ospeed);
}
