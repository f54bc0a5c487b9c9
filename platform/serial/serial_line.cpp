/*
 * Sets an open terminal's line through the kernel's termios2 ioctls: the current settings are
 * read, translation, echo, canonical, signal, flow-control and speed bits are cleared, then size,
 * parity, stop bits and the exact rate are set.
 */
#include "platform/serial/serial_line.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

int SerialLineConfigure(int fd, long baudRate, int parity, int dataBits, int stopBits) {
  struct termios2 line {};
  if (ioctl(fd, TCGETS2, &line) != 0) return -1;

  line.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF | IXANY | INPCK | IUCLC | IMAXBEL);
  line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
  // Clearing CBAUD and its input copy at IBSHIFT lets BOTHER below make both directions take
  // c_ispeed and c_ospeed as given.
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CBAUD |
                                         (CBAUD << IBSHIFT));

  // dataBits must be 5..8: 8 gives index 3, CS8.
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  line.c_cflag |= kSizes[dataBits - 5] | CLOCAL | CREAD | HUPCL | BOTHER | (BOTHER << IBSHIFT);
  if (stopBits == 2) line.c_cflag |= CSTOPB;
  if (parity != 0) {
    line.c_cflag |= PARENB;
    if (parity == 1) line.c_cflag |= PARODD;
    line.c_iflag |= INPCK;
  }
  line.c_ispeed = static_cast<speed_t>(baudRate);
  line.c_ospeed = static_cast<speed_t>(baudRate);
  // Reads never block in the kernel: every wait is a poll() with its own deadline.
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  return ioctl(fd, TCSETS2, &line);
}

int SerialLineFlushInput(int fd) { return ioctl(fd, TCFLSH, TCIFLUSH); }
int SerialLineFlushOutput(int fd) { return ioctl(fd, TCFLSH, TCOFLUSH); }
// TCSBRK with a nonzero argument sends no break; it only waits until the output has drained.
int SerialLineDrain(int fd) { return ioctl(fd, TCSBRK, 1); }
