// Numbered COM ports over POSIX terminals. Port n is opened on the device the settings
// store names for it (SOFTWARE\Zorvek1\Ports, value "COM<n>"), by default /dev/ttyS<n-1>.
// Every call is synchronous on the calling thread; waits sleep in poll(), never spin.
#pragma once

#include <string>

inline constexpr int kMaxComPort = 98;

// Negative results; GetRS232ErrorString gives each a plain-text message.
enum Rs232Error : int {
  RS232_OK = 0,
  RS232_ERR_BAD_PORT = -1,          // port number outside 1..kMaxComPort
  RS232_ERR_NOT_OPEN = -2,          // the port is not open
  RS232_ERR_OPEN_FAILED = -3,       // the device could not be opened
  RS232_ERR_BUSY = -4,              // another program holds the device (exclusive open)
  RS232_ERR_BAD_PARAMETER = -5,     // baud rate, parity, data or stop bits not accepted
  RS232_ERR_CONFIG = -6,            // the device refused the line settings
  RS232_ERR_READ = -7,              // the device reported a read error
  RS232_ERR_WRITE = -8,             // the device reported a write error
  RS232_ERR_TIMEOUT = -9,           // a read or write ended at its deadline, short
  RS232_ERR_NOT_A_TERMINAL = -10,   // the device is not a serial line
  RS232_ERR_NO_CONTROL_LINE = -11,  // the device has no modem control lines (DTR/RTS)
};

enum ComParity : int { COM_PARITY_NONE = 0, COM_PARITY_ODD = 1, COM_PARITY_EVEN = 2 };

// The device path that port n opens (for the port selector and messages); an empty text
// for a number outside 1..kMaxComPort or a mapping that cannot be read.
std::string ComPortDevice(int port);
// Stores the device of port n in the settings store (tests point ports at pseudo-terminals).
// Returns 0 or a negative code.
int SetComPortDevice(int port, const std::string &device);

// Opens port n: deviceName empty takes the device of ComPortDevice(n), otherwise that
// path. The line is raw, exclusive to this program, with DTR and RTS raised where the
// device has them. Rates the termios table lacks are set as they are (termios2). The queue
// sizes are accepted for the callers' sake; the kernel keeps its own queues. Opening a port
// that is already open closes it first. Returns 0 or a negative code.
int OpenComConfig(int port, const char *deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize);
// Drops DTR (a modem hangs up) and closes. A port that is not open: RS232_ERR_NOT_OPEN.
int CloseCom(int port);

// Reads up to count bytes; the port's time-out is a deadline for the whole read. Returns
// the bytes that arrived (0..count; fewer when the deadline passed, and the last error
// becomes RS232_ERR_TIMEOUT), or a negative code.
int ComRd(int port, void *buffer, int count);
// Reads up to count bytes, stopping after the terminator byte; the terminator is not stored
// nor counted. The port's time-out is a deadline for the whole read. Returns the bytes
// stored, or a negative code.
int ComRdTerm(int port, void *buffer, int count, int terminator);
// Writes count bytes and waits until they have left. Returns the bytes written (fewer only
// at the time-out) or a negative code.
int ComWrt(int port, const void *buffer, int count);
// Discard what is queued. Return 0 or a negative code.
int FlushInQ(int port);
int FlushOutQ(int port);
// Sets the time-out of the port's later reads and writes, in seconds (0: return at once
// with what is queued). Returns 0 or a negative code.
int SetComTime(int port, double seconds);
// The time-out the port's later reads and writes take, in *seconds. Returns 0 or a
// negative code (the port is not open).
int GetComTime(int port, double *seconds);
// Bytes waiting to be read, or a negative code.
int GetInQLen(int port);

// Modem control lines. A device without them (a pseudo-terminal) returns
// RS232_ERR_NO_CONTROL_LINE, which callers may ignore.
int SetComDTR(int port, int on);
int SetComRTS(int port, int on);

// The code of the last failed serial call (0 after none; a complete read or write clears
// it) and the plain-text message of any code.
int ReturnRS232Err();
const char *GetRS232ErrorString(int code);

// 1 when port n is open.
int ComIsOpen(int port);
