// The exchange against independent Modbus servers (pymodbus in a process, libmodbus in a
// thread), in all three framings: the reads, writes, coils and exception replies the
// meter commands rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "tests/support/peers_libmodbus.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"

namespace {

enum class Server { kPymodbus, kLibmodbus };

// Reads a big-endian 16-bit word: the bytes {0x07, 0xDA} give 0x07DA = 2010.
int Word(const unsigned char *bytes) { return (bytes[0] << 8) | bytes[1]; }

// Each parameter pair starts one server on one framing and opens the link to it before the test
// body runs. Only one of python_ and libmodbus_ is live in a given case.
class PeerExchange : public LinkTest,
                     public ::testing::WithParamInterface<std::tuple<Server, Way>> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    auto [server, way] = GetParam();
    way_ = way;
    std::string device;
    int port = 0;
    if (server == Server::kPymodbus) {
      ASSERT_TRUE(StartPymodbusServer(python_));
      device = python_.rtuDevice;
      port = way == Way::kModbusTcp ? python_.tcpPort : python_.rtuTcpPort;
    } else {
      // libmodbus needs its own framing value, so each Way is mapped to it here; the COM port
      // becomes RTU over a serial device.
      PeerFraming framing = way == Way::kComPort     ? PeerFraming::kRtuSerial
                            : way == Way::kModbusTcp ? PeerFraming::kModbusTcp
                                                     : PeerFraming::kRtuOverTcp;
      libmodbus_ = std::make_unique<LibmodbusServer>(framing);
      // ok() is checked before device() and port() are read, so a server that failed to start
      // stops SetUp here.
      ASSERT_TRUE(libmodbus_->ok());
      device = libmodbus_->device();
      port = libmodbus_->port();
    }
    // A fatal failure in SetUp keeps gtest from running the test body, so every test starts with
    // an open link.
    ASSERT_EQ(OpenLink(way, device, port), 0);
  }
  void TearDown() override {
    // The link is torn down before the server is stopped; reset() on an empty libmodbus_ does
    // nothing.
    LinkTest::TearDown();
    libmodbus_.reset();
    python_.Stop();
  }

  // The reply's data bytes as 16-bit words.
  std::vector<int> Words(const unsigned char *reply, int count) {
    std::vector<int> words;
    for (int i = 0; i < count; ++i) words.push_back(Word(reply + 3 + 2 * i));
    return words;
  }
  // The tests expect register n to hold base + n, so base 1000, first 10 and count 5 give 1010 to
  // 1014.
  std::vector<int> Expected(int base, int first, int count) {
    std::vector<int> words;
    for (int i = 0; i < count; ++i) words.push_back(base + first + i);
    return words;
  }
  // The request is built into 8 bytes, but 6 is passed as its length. The last argument 1 lets an
  // exception reply reach the screen.
  int ReadRegisters(int function, int first, int count, unsigned char *reply) {
    unsigned char request[8];
    Quorin_Comando_Lectura(1, function, first, count, request);
    return Exchange(request, 6, reply, 0, 1);
  }

  // Kept for the tests whose checks differ by framing: the CRC check and the popup text.
  Way way_ = Way::kComPort;
  PeerProcess python_;
  std::unique_ptr<LibmodbusServer> libmodbus_;
};

TEST_P(PeerExchange, ReadsHoldingAndInputRegisters) {
  unsigned char reply[kReplyBufferSize] = {};
  // Five registers give a byte count of 10 in reply[2].
  ASSERT_EQ(ReadRegisters(3, 10, 5, reply), 1);
  EXPECT_EQ(reply[0], 1);
  EXPECT_EQ(reply[1], 3);
  EXPECT_EQ(reply[2], 10);
  EXPECT_EQ(Words(reply, 5), Expected(1000, 10, 5));
  EXPECT_EQ(LightSequence(), "acba");

  // Sixty registers give 120 data bytes, which still fits the one-byte count.
  ASSERT_EQ(ReadRegisters(4, 6, 60, reply), 1);
  EXPECT_EQ(reply[2], 120);
  EXPECT_EQ(Words(reply, 60), Expected(2000, 6, 60));
  if (way_ != Way::kModbusTcp) {
    // A CRC taken over a frame that includes its own CRC comes to 0: 3 header bytes, 120 data
    // bytes and 2 CRC bytes. Modbus TCP has no CRC, so it is skipped.
    EXPECT_EQ(ModbusCrc16(reply, 3 + 120 + 2), 0) << "the received CRC stays behind the data";
  }
}

// Registers 20 and 21 are written with function 16 and register 22 with function 6. Register 23 is
// never written, so it still holds 1000 + 23 = 1023.
TEST_P(PeerExchange, WritesRegistersAndReadsThemBack) {
  const unsigned char data[] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(Quorin_EscribirRegistrosModbus(Puerto, 1, data, 16, 2, 20, Telefono, TCP_Puerto, IP),
            1);
  EXPECT_EQ(Quorin_Escribir_Comando_6(Puerto, 1, 22, 0x9ABC, 1, Telefono, TCP_Puerto, IP), 1);
  unsigned char reply[kReplyBufferSize] = {};
  ASSERT_EQ(ReadRegisters(3, 20, 4, reply), 1);
  EXPECT_EQ(Words(reply, 4), (std::vector<int>{0x1234, 0x5678, 0x9ABC, 1023}));
}

TEST_P(PeerExchange, SwitchesACoilAndReadsIt) {
  unsigned char request[8];
  unsigned char reply[kReplyBufferSize] = {};
  // Turning a coil on is the value 0xFF00 at coil 5; the reply to function 5 echoes the request's
  // six bytes.
  Quorin_Comando_0x5(1, 5, 0xFF00, request);
  ASSERT_EQ(Exchange(request, 6, reply, 8, 1), 1);
  EXPECT_EQ(std::vector<unsigned char>(reply, reply + 6),
            (std::vector<unsigned char>{1, 5, 0, 5, 0xFF, 0}));

  // Reading coils 0 to 7 returns one status byte, in which coil 5 is bit 5, that is 0x20.
  Quorin_Comando_0x1(1, 0, 8, request);
  ASSERT_EQ(Exchange(request, 6, reply, 0, 1), 1);
  EXPECT_EQ(reply[2], 1);
  EXPECT_EQ(reply[3], 1 << 5);
}

TEST_P(PeerExchange, ExceptionReplyIsShownWithTheLinksPlace) {
  PopupWatcher popups;
  unsigned char reply[kReplyBufferSize] = {};
  // Address 250 is refused: the reply's function is 3 with its top bit set (0x83) and exception
  // code 2. The light ends differently from a success.
  EXPECT_EQ(ReadRegisters(3, 250, 2, reply), -3);
  EXPECT_EQ(reply[1], 0x83);
  EXPECT_EQ(reply[2], 2) << "illegal data address";
  EXPECT_EQ(LightSequence(), "acbda");
  ASSERT_EQ(popups.shown().size(), 1u);
  EXPECT_EQ(popups.shown()[0].title, "T21 - Zorvek1");
  std::string port = std::to_string(TCP_Puerto);
  // The popup text has a line break before the place, except on Modbus TCP.
  std::string wanted = way_ == Way::kComPort     ? std::string("T21\n(:7)")
                       : way_ == Way::kModbusTcp ? "T21(127.0.0.1:" + port + ")"
                                                 : "T21\n(127.0.0.1:" + port + ")";
  EXPECT_EQ(popups.shown()[0].text, wanted);

  // The link carries on after an exception.
  EXPECT_EQ(ReadRegisters(4, 0, 1, reply), 1);
}

TEST_P(PeerExchange, ReadsAFloatFromTwoRegisters) {
  float value = 0;
  ASSERT_EQ(Quorin_Leer_Dato_Flotante(Puerto, 1, 10, &value, Telefono, TCP_Puerto, IP), 1);
  // Input registers 10 and 11 hold 2010 and 2011: the float whose bits are 0x07DA07DB.
  std::uint32_t bits = (2010u << 16) | 2011u;
  float expected;
  // memcpy reinterprets the 32 bits as a float with the first register as the high half. The bits
  // match exactly, so an exact compare is used.
  std::memcpy(&expected, &bits, sizeof expected);
  EXPECT_EQ(value, expected);
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Server, Way>> &info) {
  // The server's name and WayName are joined with no separator.
  return std::string(std::get<0>(info.param) == Server::kPymodbus ? "Pymodbus" : "Libmodbus") +
         WayName(std::get<1>(info.param));
}

// 2 servers × 3 framings give six cases per test.
INSTANTIATE_TEST_SUITE_P(
    Servers, PeerExchange,
    ::testing::Combine(::testing::Values(Server::kPymodbus, Server::kLibmodbus),
                       ::testing::Values(Way::kComPort, Way::kModbusTcp, Way::kRtuOverTcp)),
    Name);

}  // namespace
