#include "platform/serial/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/serial/serial_line.h"
#include "platform/settings/settings_store.h"

namespace {

constexpr char kPortsKey[] = "SOFTWARE\\Zorvek1\\Ports";
constexpr double kDefaultTimeoutSeconds = 10.0;

struct ComPort {
  int fd = -1;
  double timeoutSeconds = kDefaultTimeoutSeconds;
};

std::array<ComPort, kMaxComPort + 1> ports;
int lastError = RS232_OK;

int Fail(int code) {
  lastError = code;
  return code;
}

bool ValidNumber(int port) { return port >= 1 && port <= kMaxComPort; }

// The open port, or nullptr with the error recorded.
ComPort *OpenPort(int port) {
  if (!ValidNumber(port)) {
    Fail(RS232_ERR_BAD_PORT);
    return nullptr;
  }
  if (ports[port].fd < 0) {
    Fail(RS232_ERR_NOT_OPEN);
    return nullptr;
  }
  return &ports[port];
}

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point DeadlineAfter(double seconds) {
  return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                  std::chrono::duration<double>(seconds > 0 ? seconds : 0));
}

// Milliseconds left until the deadline, rounded up so a poll never returns just short of it.
int MillisecondsLeft(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration<double, std::milli>(deadline - SteadyClock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::ceil(left));
}

std::string ComValueName(int port) { return "COM" + std::to_string(port); }

int SetModemLine(int port, int line, int on) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  int bits = line;
  if (ioctl(p->fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
    // Pseudo-terminals and some adapters have no modem control lines.
    return Fail(RS232_ERR_NO_CONTROL_LINE);
  }
  return RS232_OK;
}

}  // namespace

namespace {

// The device a port's mapping names, whatever its length: empty when there is no
// mapping, false when there is one that cannot be read as a device path.
bool MappedDevice(int port, std::string *device) {
  device->clear();
  std::size_t size = 0;
  char probe[1];
  int status = WT_RegReadString(REGKEY_HKLM, kPortsKey, ComValueName(port).c_str(), probe,
                                sizeof probe, &size);
  if (status == REG_ERR_NO_KEY || status == REG_ERR_NO_VALUE) return true;
  if (status == REG_OK) return true;  // an empty mapping: the default device
  if (status != REG_ERR_BUFFER_TOO_SMALL) return false;
  std::string text(size, '\0');
  if (WT_RegReadString(REGKEY_HKLM, kPortsKey, ComValueName(port).c_str(), text.data(), size,
                       nullptr) != REG_OK)
    return false;
  text.resize(size - 1);
  *device = text;
  return true;
}

}  // namespace

std::string ComPortDevice(int port) {
  if (!ValidNumber(port)) return {};
  std::string device;
  if (!MappedDevice(port, &device)) return {};
  return device.empty() ? "/dev/ttyS" + std::to_string(port - 1) : device;
}

int SetComPortDevice(int port, const std::string &device) {
  if (!ValidNumber(port)) return Fail(RS232_ERR_BAD_PORT);
  if (device.empty()) {
    WT_RegDeleteValue(REGKEY_HKLM, kPortsKey, ComValueName(port).c_str());
    return RS232_OK;
  }
  if (WT_RegWriteString(REGKEY_HKLM, kPortsKey, ComValueName(port).c_str(), device.c_str()) !=
      REG_OK) {
    return Fail(RS232_ERR_BAD_PARAMETER);
  }
  return RS232_OK;
}

int OpenComConfig(int port, const char *deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize) {
  (void)inputQueueSize;
  (void)outputQueueSize;
  if (!ValidNumber(port)) return Fail(RS232_ERR_BAD_PORT);
  if (baudRate <= 0 || baudRate > 4000000 || parity < 0 || parity > 2 || dataBits < 5 ||
      dataBits > 8 || stopBits < 1 || stopBits > 2) {
    return Fail(RS232_ERR_BAD_PARAMETER);
  }
  if (ports[port].fd >= 0) CloseCom(port);

  // A mapping that cannot be used fails the open; it never falls back on another device.
  std::string device = (deviceName && deviceName[0]) ? deviceName : ComPortDevice(port);
  if (device.empty()) return Fail(RS232_ERR_OPEN_FAILED);
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(errno == EBUSY ? RS232_ERR_BUSY : RS232_ERR_OPEN_FAILED);
  if (!isatty(fd)) {
    close(fd);
    return Fail(RS232_ERR_NOT_A_TERMINAL);
  }
  // TIOCEXCL keeps other openers out, except privileged ones; the advisory lock also stops
  // a second copy of this program running as root.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    close(fd);
    return Fail(RS232_ERR_BUSY);
  }
  if (SerialLineConfigure(fd, baudRate, parity, dataBits, stopBits) != 0) {
    ioctl(fd, TIOCNXCL);
    close(fd);
    return Fail(RS232_ERR_CONFIG);
  }
  ports[port].fd = fd;
  ports[port].timeoutSeconds = kDefaultTimeoutSeconds;
  SetComDTR(port, 1);
  SetComRTS(port, 1);
  SerialLineFlushInput(fd);
  SerialLineFlushOutput(fd);
  lastError = RS232_OK;
  return RS232_OK;
}

int CloseCom(int port) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  int dtr = TIOCM_DTR;
  ioctl(p->fd, TIOCMBIC, &dtr);  // a modem on the line hangs up
  // The exclusive flag outlives this descriptor while another holds the terminal open.
  ioctl(p->fd, TIOCNXCL);
  close(p->fd);
  p->fd = -1;
  return RS232_OK;
}

namespace {

constexpr int kNoTerminator = -1;

// The one read loop of both reads: up to `count` bytes, or up to `terminator` (not stored)
// when there is one, within the port's deadline.
int ReadBytes(int port, void *buffer, int count, int terminator) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  if (count < 0 || (count > 0 && !buffer)) return Fail(RS232_ERR_BAD_PARAMETER);
  auto *bytes = static_cast<unsigned char *>(buffer);
  auto deadline = DeadlineAfter(p->timeoutSeconds);
  int got = 0;
  int shortReason = RS232_ERR_TIMEOUT;
  // The line raw with no minimum makes a read of an idle line return 0, as a hung-up line
  // does; only poll tells them apart. Once it has reported a hang-up or an error, one more
  // read takes what is still queued and the read ends: an unplugged adapter must not keep
  // a core busy until the deadline.
  bool hungUp = false;
  while (got < count) {
    // Up to a terminator one byte at a time, so nothing after it leaves the queue.
    const size_t want = terminator == kNoTerminator ? static_cast<size_t>(count - got) : 1;
    ssize_t n = read(p->fd, bytes + got, want);
    if (n > 0) {
      if (terminator != kNoTerminator && bytes[got] == static_cast<unsigned char>(terminator)) {
        lastError = RS232_OK;
        return got;
      }
      got += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if ((n < 0 && errno != EAGAIN) || hungUp) {
      shortReason = RS232_ERR_READ;  // the line is gone
      break;
    }
    int wait = MillisecondsLeft(deadline);
    if (wait == 0) break;
    pollfd watch{p->fd, POLLIN, 0};
    int ready = poll(&watch, 1, wait);
    if (ready < 0 && errno != EINTR) {
      shortReason = RS232_ERR_READ;
      break;
    }
    if (ready > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp = true;
  }
  lastError = got < count ? shortReason : RS232_OK;
  return got;
}

}  // namespace

int ComRd(int port, void *buffer, int count) {
  return ReadBytes(port, buffer, count, kNoTerminator);
}

int ComRdTerm(int port, void *buffer, int count, int terminator) {
  return ReadBytes(port, buffer, count, terminator & 0xFF);
}

int ComWrt(int port, const void *buffer, int count) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  if (count < 0 || (count > 0 && !buffer)) return Fail(RS232_ERR_BAD_PARAMETER);
  const auto *bytes = static_cast<const unsigned char *>(buffer);
  auto deadline = DeadlineAfter(p->timeoutSeconds);
  int sent = 0;
  while (sent < count) {
    ssize_t n = write(p->fd, bytes + sent, static_cast<size_t>(count - sent));
    if (n > 0) {
      sent += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return Fail(RS232_ERR_WRITE);
    int wait = MillisecondsLeft(deadline);
    if (wait == 0) break;
    pollfd watch{p->fd, POLLOUT, 0};
    if (poll(&watch, 1, wait) < 0 && errno != EINTR) return Fail(RS232_ERR_WRITE);
  }
  SerialLineDrain(p->fd);
  lastError = sent < count ? RS232_ERR_TIMEOUT : RS232_OK;
  return sent;
}

int FlushInQ(int port) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  return SerialLineFlushInput(p->fd) == 0 ? RS232_OK : Fail(RS232_ERR_CONFIG);
}

int FlushOutQ(int port) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  return SerialLineFlushOutput(p->fd) == 0 ? RS232_OK : Fail(RS232_ERR_CONFIG);
}

int SetComTime(int port, double seconds) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  if (!(seconds >= 0)) return Fail(RS232_ERR_BAD_PARAMETER);
  p->timeoutSeconds = seconds;
  return RS232_OK;
}

int GetComTime(int port, double *seconds) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  *seconds = p->timeoutSeconds;
  return RS232_OK;
}

int GetInQLen(int port) {
  ComPort *p = OpenPort(port);
  if (!p) return lastError;
  int queued = 0;
  if (ioctl(p->fd, FIONREAD, &queued) != 0) return Fail(RS232_ERR_READ);
  return queued;
}

int SetComDTR(int port, int on) { return SetModemLine(port, TIOCM_DTR, on); }
int SetComRTS(int port, int on) { return SetModemLine(port, TIOCM_RTS, on); }

int ReturnRS232Err() { return lastError; }

const char *GetRS232ErrorString(int code) {
  switch (code) {
    case RS232_OK:
      return "No error";
    case RS232_ERR_BAD_PORT:
      return "Invalid port number (1 to 98)";
    case RS232_ERR_NOT_OPEN:
      return "Port is not open";
    case RS232_ERR_OPEN_FAILED:
      return "Unable to open the port's device";
    case RS232_ERR_BUSY:
      return "Port is already in use";
    case RS232_ERR_BAD_PARAMETER:
      return "Invalid baud rate, parity, data bits or stop bits";
    case RS232_ERR_CONFIG:
      return "The device refused the port settings";
    case RS232_ERR_READ:
      return "Error reading from the port";
    case RS232_ERR_WRITE:
      return "Error writing to the port";
    case RS232_ERR_TIMEOUT:
      return "Timeout error";
    case RS232_ERR_NOT_A_TERMINAL:
      return "The device is not a serial port";
    case RS232_ERR_NO_CONTROL_LINE:
      return "The device has no modem control lines";
    default:
      return "Unknown serial port error";
  }
}

int ComIsOpen(int port) { return ValidNumber(port) && ports[port].fd >= 0 ? 1 : 0; }
