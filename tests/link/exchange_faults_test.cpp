// The fault matrix: every fault of the simulated meter on every framing, with the result
// code, the traffic light, the popups that reach the screen and the lines of "comm.log".
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/errors/error_popup.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "platform/ui/ui_test.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"

namespace {

constexpr int kSkip = 0;

struct FaultRow {
  const char *name;
  const char *fault;  // the meter's control line, for one request (one exchange)
  int result[3];      // by Way: COM port, Modbus TCP, RTU over TCP; kSkip: does not apply
  int loggedText[3];  // the text "comm.log" carries, 0 for none
};

const FaultRow kFaults[] = {
    {"none", "fault none", {1, 1, 1}, {0, 0, 0}},
    {"silence", "fault silence - 3", {-1, -4, -4}, {24, 0, 0}},  // all 3 COM attempts
    {"crc", "fault crc - 1", {-2, 1, -2}, {25, 0, 25}},
    {"exception", "fault exception 4 1", {-3, -3, -3}, {0, 0, 0}},
    {"split", "fault split 0.05 1", {1, 1, 1}, {0, 0, 0}},
    {"late", "fault late 0.5 1", {1, 1, 1}, {0, 0, 0}},
    {"close", "fault close - 1", {kSkip, -5, -5}, {0, 0, 0}},  // a COM line has no hang-up
    {"garbage", "fault garbage - 1", {-2, -4, -4}, {25, 0, 0}},
    {"wrongTransaction", "fault wrong-tid - 1", {kSkip, 1, kSkip}, {0, 0, 0}},
};

void PrintTo(const FaultRow &row, std::ostream *os) { *os << row.name; }

std::string Lights(int result, Way way) {
  if (result == 1) return "acba";
  if (result == -1 && way == Way::kComPort) return "acdacdacdada";  // 3 attempts, then the end
  return "acbda";
}

class FaultMatrix : public LinkTest,
                    public ::testing::WithParamInterface<std::tuple<Way, FaultRow>> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    ASSERT_TRUE(StartSimulatedMeter(meter_));
  }
  void TearDown() override {
    LinkTest::TearDown();
    meter_.Stop();
  }
  int Port(Way way) const { return way == Way::kModbusTcp ? meter_.tcpPort : meter_.rtuTcpPort; }
  std::string Place(Way way) const {
    return way == Way::kComPort ? "(:7)" : "(127.0.0.1:" + std::to_string(TCP_Puerto) + ")";
  }
  int ReadPassword(unsigned char *reply) {
    unsigned char request[8];
    Quorin_Comando_Lectura(1, 4, 2050, 2, request);
    return Exchange(request, 6, reply, 0, 1);
  }

  PeerProcess meter_;
};

TEST_P(FaultMatrix, ResultLightPopupAndLog) {
  auto [way, row] = GetParam();
  int index = static_cast<int>(way);
  int expected = row.result[index];
  ASSERT_EQ(OpenLink(way, meter_.rtuDevice, Port(way)), 0);
  QUORIN_Loggea_errores_comunicacion = 1;
  ASSERT_EQ(meter_.Command(row.fault), "OK");
  ClearLight();
  PopupWatcher popups;

  unsigned char reply[kReplyBufferSize] = {};
  EXPECT_EQ(ReadPassword(reply), expected);
  EXPECT_EQ(LightSequence(), Lights(expected, way));
  if (expected == 1) {
    int password = std::stoi(meter_.Command("get 2050").substr(6));
    EXPECT_EQ((reply[3] << 8) | reply[4], password);
  }

  // With the display switch at 0 only exception replies reach the screen; a closed
  // connection is shown by the TCP callback itself.
  if (expected == -3) {
    ASSERT_EQ(popups.shown().size(), 1u);
    EXPECT_EQ(popups.shown()[0].text,
              std::string("T21") + (way == Way::kModbusTcp ? "" : "\n") + Place(way));
  } else {
    EXPECT_TRUE(popups.shown().empty());
  }
  bool closedShown = false;
  for (const auto &p : UiTest_Popups()) {
    closedShown |=
        p.kind == "message" && p.title == "TCP Client" && p.text == "Server has closed connection!";
  }
  EXPECT_EQ(closedShown, expected == -5);

  std::string log = ReadCommLog();
  if (row.loggedText[index] == 0) {
    EXPECT_EQ(log, "");
  } else {
    std::string line = "T" + std::to_string(row.loggedText[index]) + " " + Place(way);
    std::regex pattern(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d )" +
                       std::regex_replace(line, std::regex(R"([().])"), R"(\$&)") + "\n");
    EXPECT_TRUE(std::regex_match(log, pattern)) << log;
  }

  // The fault was for one exchange: the link answers again, unless the meter hung up.
  ASSERT_EQ(meter_.Command("fault none"), "OK");
  ClearLight();
  EXPECT_EQ(ReadPassword(reply), expected == -5 ? -1 : 1);
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Way, FaultRow>> &info) {
  return std::string(WayName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

// Every fault on every framing it applies to.
std::vector<std::tuple<Way, FaultRow>> Matrix() {
  std::vector<std::tuple<Way, FaultRow>> cases;
  for (Way way : {Way::kComPort, Way::kModbusTcp, Way::kRtuOverTcp}) {
    for (const auto &row : kFaults) {
      if (row.result[static_cast<int>(way)] != kSkip) cases.emplace_back(way, row);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Meter, FaultMatrix, ::testing::ValuesIn(Matrix()), Name);

// With the display switch at 1 the CRC and no-reply errors are shown too.
TEST_F(LinkTest, LinkFailuresAreShownWhenTheDisplaySwitchIsOn) {
  PeerProcess meter;
  ASSERT_TRUE(StartSimulatedMeter(meter, {"--fault", "crc"}));
  QUORIN_Visualiza_errores_comunicacion = 1;
  unsigned char request[8], reply[kReplyBufferSize];
  for (Way way : {Way::kComPort, Way::kRtuOverTcp}) {
    SCOPED_TRACE(WayName(way));
    ASSERT_EQ(OpenLink(way, meter.rtuDevice, meter.rtuTcpPort), 0);
    PopupWatcher popups;
    Quorin_Comando_Lectura(1, 4, 6, 60, request);
    EXPECT_EQ(Exchange(request, 6, reply, 0, 1), -2);
    ASSERT_EQ(popups.shown().size(), 1u);
    EXPECT_EQ(popups.shown()[0].text.substr(0, 4), "T25\n");
    // The caller's flag 0 keeps every message away.
    PopupWatcher none;
    EXPECT_EQ(Exchange(request, 6, reply, 0, 0), -2);
    EXPECT_TRUE(none.shown().empty());
    CloseLink();
  }
}

// A reply that comes twice: the second copy is still queued when the next request goes
// out and must not be taken for its reply.
class StaleReply : public LinkTest, public ::testing::WithParamInterface<Way> {};

TEST_P(StaleReply, IsNeverTakenForTheNextRequest) {
  PeerProcess meter;
  ASSERT_TRUE(StartSimulatedMeter(meter));
  Way way = GetParam();
  ASSERT_EQ(
      OpenLink(way, meter.rtuDevice, way == Way::kModbusTcp ? meter.tcpPort : meter.rtuTcpPort), 0);
  ASSERT_EQ(meter.Command("fault duplicate - 1"), "OK");
  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(1, 4, 2050, 1, request);
  ASSERT_EQ(Exchange(request, 6, reply, 0, 1), 1);
  // The copy follows 0.05 s later; the virtual clock's 0.15 s took no real time.
  usleep(200000);
  Quorin_Comando_Lectura(1, 4, 2051, 1, request);
  ASSERT_EQ(Exchange(request, 6, reply, 0, 1), 1);
  int identity = std::stoi(meter.Command("get 2051").substr(6));
  EXPECT_EQ((reply[3] << 8) | reply[4], identity);
}

INSTANTIATE_TEST_SUITE_P(Meter, StaleReply,
                         ::testing::Values(Way::kComPort, Way::kModbusTcp, Way::kRtuOverTcp),
                         [](const auto &way) { return std::string(WayName(way.param)); });

}  // namespace
