// The COM port layer on pseudo-terminals: numbered ports mapped to devices, reads with a
// deadline for the whole read, queues, control lines, exclusive open, odd baud rates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/serial/serial.h"
#include "platform/settings/settings_store.h"

// Reads the output speed the kernel holds for the descriptor through termios2 and TCGETS2, or
// returns -1 when that ioctl fails; it lets a test see a rate that the classic speed constants
// cannot express.
long TerminalOutputSpeed(int fd);  // serial_speed_probe.cpp

namespace {

// Each test gets a fresh pseudo-terminal pair: the slave's name is mapped to port kPort for the
// layer to open, and the test plays the far device on the master.
class SerialPort : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128];
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    // Raw mode on the slave turns off echo and line editing, so bytes written on either end arrive
    // unchanged and no echo ever lands in a read.
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    device_ = name;
    ASSERT_EQ(SetComPortDevice(kPort, device_), 0);
  }
  // Both ports are closed and unmapped so the next test starts from the default mapping;
  // descriptors a test already closed are -1 and are skipped.
  void TearDown() override {
    CloseCom(kPort);
    CloseCom(kPort + 1);
    SetComPortDevice(kPort, "");
    SetComPortDevice(kPort + 1, "");
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  void PeerWrites(const std::string &bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // With no mapping, port n names /dev/ttyS(n-1), so port 11 falls back to /dev/ttyS10, while
  // ports 0 and 99 name no device at all.
  static constexpr int kPort = 11;
  int master_ = -1, slave_ = -1;
  std::string device_;
};

TEST_F(SerialPort, PortNumbersMapToDevices) {
  EXPECT_EQ(ComPortDevice(kPort), device_);
  SetComPortDevice(kPort, "");
  EXPECT_EQ(ComPortDevice(kPort), "/dev/ttyS10");
  EXPECT_EQ(ComPortDevice(1), "/dev/ttyS0");
  EXPECT_EQ(ComPortDevice(0), "");
  EXPECT_EQ(ComPortDevice(99), "");
}

TEST_F(SerialPort, AMappingIsOpenedAsItIsOrNotAtAll) {
  // A device path far longer than any fixed buffer, reaching the pseudo-terminal through a
  // folder of a long name and a link.
  std::string folder =
      ::testing::TempDir() + "zorvek1-" + std::to_string(getpid()) + "-" + std::string(200, 'd');
  std::filesystem::create_directories(folder);
  const std::string longPath = folder + "/" + std::string(120, 'p');
  std::filesystem::create_symlink(device_, longPath);
  // More than 300 characters: the 200-character folder plus the 120-character link name.
  ASSERT_GT(longPath.size(), 300u);
  ASSERT_EQ(SetComPortDevice(kPort, longPath), 0);
  EXPECT_EQ(ComPortDevice(kPort), longPath);
  ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0);
  EXPECT_EQ(ComWrt(kPort, "long", 4), 4);
  char got[8] = {};
  EXPECT_EQ(read(master_, got, sizeof got), 4) << "the mapped device, no other";
  CloseCom(kPort);
  std::filesystem::remove_all(folder);

  // A mapping that is no device path at all fails the open with its plain message.
  ASSERT_EQ(WT_RegWriteULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Ports", "COM11", 7), 0);
  EXPECT_EQ(ComPortDevice(kPort), "");
  EXPECT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), RS232_ERR_OPEN_FAILED);
  EXPECT_STREQ(GetRS232ErrorString(ReturnRS232Err()), "Unable to open the port's device");
}

TEST_F(SerialPort, ReadDeadlineCoversTheWholeReadAndReturnsWhatCame) {
  ASSERT_EQ(OpenComConfig(kPort, "", 19200, 0, 8, 1, 4096, 4096), 0);
  // The 0.3 s deadline bounds the whole ComRd call, not each wait for a byte.
  SetComTime(kPort, 0.3);
  PeerWrites("abc");
  char buffer[16] = {};
  // Five bytes asked for and three arrive: the call returns the 3 it has at the deadline and
  // records a time-out.
  EXPECT_EQ(ComRd(kPort, buffer, 5), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(ReturnRS232Err(), RS232_ERR_TIMEOUT);
  PeerWrites("12345678");
  // Eight bytes are waiting, five are taken, and the other 3 stay in the input queue until
  // FlushInQ empties it.
  EXPECT_EQ(ComRd(kPort, buffer, 5), 5);
  EXPECT_EQ(ReturnRS232Err(), RS232_OK);
  EXPECT_EQ(GetInQLen(kPort), 3);
  FlushInQ(kPort);
  EXPECT_EQ(GetInQLen(kPort), 0);
  SetComTime(kPort, 0);
  EXPECT_EQ(ComRd(kPort, buffer, 4), 0) << "time-out 0 returns what is queued";

  EXPECT_EQ(ComWrt(kPort, "hello", 5), 5);
  char got[8] = {};
  EXPECT_EQ(read(master_, got, sizeof got), 5);
  EXPECT_EQ(std::string(got, 5), "hello");
}

TEST_F(SerialPort, BothReadsEndAtOnceWhenTheLineGoesAway) {
  ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 4096, 4096), 0);
  SetComTime(kPort, 2.0);
  PeerWrites("ab");
  // Closing both ends hangs up the line, so each read must end with a read error instead of
  // waiting out its 2 s deadline.
  close(slave_);
  slave_ = -1;
  close(master_);  // the adapter is pulled
  master_ = -1;
  char buffer[16] = {};
  struct Read {
    const char *name;
    int (*read)(char *);
  };
  const Read reads[] = {
      {"counted", [](char *b) { return ComRd(kPort, b, 8); }},
      {"up to a terminator", [](char *b) { return ComRdTerm(kPort, b, 8, 0x04); }},
  };
  for (const Read &r : reads) {
    const std::clock_t before = std::clock();
    EXPECT_GE(r.read(buffer), 0) << r.name;
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_READ) << r.name;
    // Looping on the hung-up line until the deadline spends the whole 2 s on the processor.
    EXPECT_LT(static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC, 0.5) << r.name;
  }
}

TEST_F(SerialPort, OpenIsExclusiveAndCloseFreesTheDevice) {
  ASSERT_EQ(OpenComConfig(kPort, "", 9600, 2, 8, 1, 4096, 4096), 0);
  // The device is already held through kPort, so a second port naming the same path is refused as
  // busy.
  EXPECT_EQ(OpenComConfig(kPort + 1, device_.c_str(), 9600, 0, 8, 1, 512, 512), RS232_ERR_BUSY);
  EXPECT_EQ(CloseCom(kPort), 0);
  EXPECT_EQ(OpenComConfig(kPort + 1, device_.c_str(), 9600, 0, 8, 1, 512, 512), 0);
}

TEST_F(SerialPort, PseudoTerminalsHaveNoControlLinesAndThatIsTolerated) {
  ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 4096, 4096), 0);
  EXPECT_EQ(SetComDTR(kPort, 0), RS232_ERR_NO_CONTROL_LINE);
  EXPECT_EQ(SetComRTS(kPort, 1), RS232_ERR_NO_CONTROL_LINE);
  EXPECT_EQ(ComWrt(kPort, "x", 1), 1) << "the port works on";
}

TEST_F(SerialPort, AnyBaudRateIsSetAsItIs) {
  ASSERT_EQ(OpenComConfig(kPort, "", 12345, 1, 8, 2, 4096, 4096), 0);
  // The rate is read back from the slave itself, so 12345 passing shows it was not rounded to a
  // standard rate.
  EXPECT_EQ(TerminalOutputSpeed(slave_), 12345);
}

struct BadOpen {
  int port;
  long baud;
  int parity, bits, stops;
  int error;
};

TEST_F(SerialPort, FailuresAreNegativeWithAPlainMessage) {
  const BadOpen cases[] = {
      {0, 9600, 0, 8, 1, RS232_ERR_BAD_PORT},
      {99, 9600, 0, 8, 1, RS232_ERR_BAD_PORT},
      {kPort, 0, 0, 8, 1, RS232_ERR_BAD_PARAMETER},
      {kPort, 9600, 3, 8, 1, RS232_ERR_BAD_PARAMETER},
      {kPort, 9600, 0, 0, 0, RS232_ERR_BAD_PARAMETER},
      {kPort, 9600, 0, 8, 3, RS232_ERR_BAD_PARAMETER},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(OpenComConfig(c.port, "", c.baud, c.parity, c.bits, c.stops, 4096, 4096), c.error);
  }
  // The first path cannot be opened at all; /dev/null opens but fails the terminal check.
  EXPECT_EQ(OpenComConfig(kPort, "/nonexistent/tty", 9600, 0, 8, 1, 0, 0), RS232_ERR_OPEN_FAILED);
  EXPECT_EQ(OpenComConfig(kPort, "/dev/null", 9600, 0, 8, 1, 0, 0), RS232_ERR_NOT_A_TERMINAL);
  char buffer[4];
  EXPECT_EQ(ComRd(kPort, buffer, 4), RS232_ERR_NOT_OPEN);
  EXPECT_EQ(CloseCom(kPort), RS232_ERR_NOT_OPEN);
  // Every code from 0 down to RS232_ERR_NO_CONTROL_LINE must have its own message, one that
  // differs from the message given to the unknown code -1000.
  for (int code = 0; code >= RS232_ERR_NO_CONTROL_LINE; --code) {
    EXPECT_STRNE(GetRS232ErrorString(code), GetRS232ErrorString(-1000)) << code;
  }
}

}  // namespace
