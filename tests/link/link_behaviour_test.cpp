// The live link's own rules: transaction identifiers, the TCP receive state, replies of
// the maker's functions 14 and 20 on every framing, lengths refused before anything is
// sent, the free request.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "platform/serial/serial.h"
#include "platform/tcp/tcp.h"
#include "tests/support/kept_state.h"
#include "tests/support/peers_libmodbus.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"

namespace {

// The identifiers as the meter received them on the wire: a peer that echoes whatever it
// gets would answer any identifier, so the counter alone proves nothing.
TEST_F(LinkTest, ModbusTcpTransactionsCountFromOneAndWrapInSixteenBits) {
  PeerProcess meter;
  ASSERT_TRUE(StartSimulatedMeter(meter));
  unsigned char request[8], reply[kReplyBufferSize];
  for (int open = 0; open < 2; ++open) {
    ASSERT_EQ(OpenLink(Way::kModbusTcp, "", meter.tcpPort), 0);
    for (int n = 1; n <= 3; ++n) {
      Quorin_Comando_Lectura(1, 4, 6, 2, request);
      ASSERT_EQ(Exchange(request, 6, reply, 0, 1), 1);
    }
    CloseLink();
  }
  ASSERT_EQ(OpenLink(Way::kModbusTcp, "", meter.tcpPort), 0);
  Contador_TCP = 65535;
  Quorin_Comando_Lectura(1, 4, 6, 2, request);
  EXPECT_EQ(Exchange(request, 6, reply, 0, 1), 1);
  EXPECT_EQ(Exchange(request, 6, reply, 0, 1), 1);
  // Every open starts again at 1; 0xFFFF is followed by 0.
  EXPECT_EQ(meter.Command("transactions"), "TRANSACTIONS 1 2 3 1 2 3 65535 0");
  meter.Stop();
}

TEST_F(LinkTest, EmptyHostFailsAtOnceWithoutAFrame) {
  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(1, 3, 0, 1, request);
  for (int port : {99, 100}) {
    ClearLight();
    EXPECT_EQ(Quorin_Transmitir_Modbus(port, request, 6, reply, 0, 1, "", 502, ""), -3);
    EXPECT_EQ(LightSequence(), "a");
  }
}

// What an operator would notice after switching off a link that never came up: no
// connection left, no port held, the light idle, and a later open that works.
TEST_F(LinkTest, ClosingALinkNeverOpenedLeavesNothingBehind) {
  PeerProcess meter;
  ASSERT_TRUE(StartSimulatedMeter(meter));
  // As at program start; an earlier test's closed link leaves its handle behind.
  KeptValue<unsigned int> keptHandle(TCP_handle);
  Puerto = 0;
  TCP_handle = 0;
  ClearLight();
  EXPECT_EQ(Quorin_Cerrar_Puerto(0), 0);
  EXPECT_EQ(Quorin_Cerrar_Puerto(99), 0);
  EXPECT_EQ(TCP_handle, 0u) << "no connection";
  EXPECT_EQ(Quorin_Puerto_Enlace_Abierto(), 0) << "no port held";
  for (int port = 1; port <= 98; ++port) ASSERT_EQ(ComIsOpen(port), 0) << port;
  EXPECT_EQ(LightSequence(), "") << "the light stays as it was";
  EXPECT_EQ(meter.Command("requests"), "REQUESTS 0");

  // The port and the connection are free for the next open.
  ASSERT_EQ(OpenLink(Way::kComPort, meter.rtuDevice, 0), 0);
  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(1, 4, 6, 2, request);
  EXPECT_EQ(Exchange(request, 6, reply, 0, 1), 1);
  CloseLink();
  EXPECT_EQ(ComIsOpen(kTestComPort), 0);
  meter.Stop();
}

// While an exchange waits, the TCP callback gathers what arrives, at most 255 bytes per
// data event, never past its buffer; a closed connection is reported as state 2.
TEST_F(LinkTest, TcpCallbackGathersEventsIntoItsBuffer) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", ntohs(address.sin_port)), 0);
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);

  unsigned char bytes[300];
  for (int i = 0; i < 300; ++i) bytes[i] = static_cast<unsigned char>(i);
  ASSERT_EQ(send(peer, bytes, sizeof bytes, 0), 300);
  while (ClientTCPQueued(TCP_handle) < 300) WaitForTCPEvents(0.01);
  TcpExchangeScope exchange;
  TCP_Bytes_Rx = 0;
  EXPECT_EQ(ProcessTCPEvents(), 1);
  EXPECT_EQ(TCP_Rx_Status, 1);
  EXPECT_EQ(TCP_Bytes_Rx, 255);
  EXPECT_EQ(ProcessTCPEvents(), 1);
  EXPECT_EQ(TCP_Bytes_Rx, kTcpRxBufferSize) << "the gathering buffer is full";
  EXPECT_EQ(0, std::memcmp(buffer_rx_tcp, bytes, kTcpRxBufferSize));

  close(peer);
  while (ProcessTCPEvents() == 0) WaitForTCPEvents(0.01);
  EXPECT_EQ(TCP_Rx_Status, 2);
  close(listener);
}

class MakerFunctions : public LinkTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    ASSERT_TRUE(StartSimulatedMeter(meter_));
    Way way = GetParam();
    ASSERT_EQ(OpenLink(way, meter_.rtuDevice,
                       way == Way::kModbusTcp ? meter_.tcpPort : meter_.rtuTcpPort),
              0);
  }
  void TearDown() override {
    LinkTest::TearDown();
    meter_.Stop();
  }
  int Requests() { return std::stoi(meter_.Command("requests").substr(9)); }
  int Register(int address) {
    return std::stoi(meter_.Command("get " + std::to_string(address)).substr(6));
  }

  PeerProcess meter_;
};

TEST_P(MakerFunctions, ClearAndFileRecordRepliesAreReadWhole) {
  int password = Register(2050);
  ASSERT_NE(Register(66) + Register(67), 0) << "the energy counters hold something to clear";
  unsigned char request[16], reply[kReplyBufferSize];
  Quorin_Comando_0x0E(1, static_cast<std::uint16_t>(password), 1, request);
  ASSERT_EQ(Exchange(request, 8, reply, 10, 1), 1);
  EXPECT_EQ(0, std::memcmp(reply, request, 8)) << "the meter echoes the command";
  EXPECT_EQ(Register(66) + Register(67), 0);

  // Record 5 of the logger, 38 registers: 76 data bytes behind 5 header bytes.
  Quorin_Comando_0x14(1, 4, 5, 38, request);
  ASSERT_EQ(Exchange(request, 10, reply, 76, 1), 1);
  EXPECT_EQ(reply[1], 0x14);
  EXPECT_EQ(reply[2], 78);
  EXPECT_EQ(reply[3], 77);
  EXPECT_EQ(reply[4], 6);
  if (GetParam() != Way::kModbusTcp) {
    EXPECT_EQ(ModbusCrc16(reply, 5 + 76 + 2), 0);
  }
}

TEST_P(MakerFunctions, LengthsThatCannotFitTheReplyBufferAreRefusedUnsent) {
  unsigned char request[16], reply[kReplyBufferSize];
  int before = Requests();
  struct Refused {
    int function;
    int expected;
  };
  for (Refused r : {Refused{14, 2}, Refused{14, kReplyBufferSize + 1}, Refused{20, 254}}) {
    SCOPED_TRACE(r.expected);
    if (r.function == 14) {
      Quorin_Comando_0x0E(1, 0, 1, request);
    } else {
      Quorin_Comando_0x14(1, 4, 1, 127, request);
    }
    ClearLight();
    EXPECT_EQ(Exchange(request, r.function == 14 ? 8 : 10, reply, r.expected, 1), -1);
    EXPECT_EQ(LightSequence(), "ada");
  }
  EXPECT_EQ(Requests(), before);
  // 124 registers, the longest record one Modbus frame carries, are read whole.
  Quorin_Comando_0x14(1, 4, 1, 124, request);
  EXPECT_EQ(Exchange(request, 10, reply, 248, 1), 1);
}

// The free request's bytes go out as given, with no header, so it is for RTU framings.
using FreeRequest = MakerFunctions;

TEST_P(FreeRequest, TakesAnEightByteReply) {
  unsigned char request[16] = {1, 6, 0x08, 0x10, 0x00, 0x2A};
  unsigned char reply[kReplyBufferSize] = {};
  Quorin_CalculoCRC_2(request, 6);
  int result = Quorin_Transmitir_Datos_Libre(0, request, 8, reply, 0, 0, "", TCP_Puerto, IP);
  EXPECT_EQ(result, GetParam() == Way::kComPort ? 8 : 1);
  EXPECT_EQ(0, std::memcmp(reply, request, 8));
  EXPECT_EQ(Register(0x0810), 0x2A);
}

INSTANTIATE_TEST_SUITE_P(Meter, MakerFunctions,
                         ::testing::Values(Way::kComPort, Way::kModbusTcp, Way::kRtuOverTcp),
                         [](const auto &way) { return std::string(WayName(way.param)); });
INSTANTIATE_TEST_SUITE_P(Meter, FreeRequest, ::testing::Values(Way::kComPort, Way::kRtuOverTcp),
                         [](const auto &way) { return std::string(WayName(way.param)); });

}  // namespace
