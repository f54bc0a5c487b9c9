// The multi-link engine and the 300-baud engine take only the reply to their request:
// never another meter's, never a maker frame that answers a read. And they pause after a
// reply only where their paths say: after a write's reply, and on TCP after every reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/errors/comm_log.h"
#include "link/errors/error_popup.h"
#include "link/multilink/engine_commands.h"
#include "link/multilink/multilink_engine.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "tests/support/engine_line_fixture.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/scripted_line.h"

namespace {

constexpr int kBaud = 9600;
constexpr double kReplyPause = 0.2;

// A reply of the maker's own shape: four header bytes (the last the count m), m bytes and
// two more.
std::string MakerFrame(int address) {
  return Bytes({address, 0x90, 0x07, 0x11, 0x22, 0x33, 2, 0x5A, 0x5B, 0x01, 0x02});
}

// Virtual time that keeps every wait it is asked for.
class PauseRecorder : public VirtualClock {
 public:
  void Sleep(double seconds) override {
    pauses.push_back(seconds);
    VirtualClock::Sleep(seconds);
  }
  long Count(double seconds) const { return std::count(pauses.begin(), pauses.end(), seconds); }
  std::vector<double> pauses;
};

class EngineLine : public EngineLineTest {
 protected:
  // Answers each request of `requestLength` bytes (its CRC included) with `reply`, behind
  // the echo of the request when asked.
  void Answer(std::string reply, std::size_t requestLength, bool withEcho = false) {
    line_ = std::make_unique<ScriptedLine>(
        [reply, requestLength, withEcho](const std::string &pending) -> std::optional<std::string> {
          if (pending.size() < requestLength) return std::nullopt;
          return withEcho ? pending + reply : reply;
        });
    ASSERT_TRUE(line_->Ok());
    SetComPortDevice(kPort, line_->Device());
  }
  int Send(std::initializer_list<unsigned char> request) {
    std::copy(request.begin(), request.end(), request_);
    return Quorin_TransmitirDatos(kPort, request_, static_cast<int>(request.size()), reply_, kBaud,
                                  telefono_, 1, 0, "", 0);
  }

  std::unique_ptr<ScriptedLine> line_;
  unsigned char request_[16] = {};
  unsigned char reply_[kEngineReplySize] = {};
  char telefono_[44] = "";
};

TEST_F(EngineLine, OnlyTheReplyToTheRequestIsTaken) {
  struct Case {
    const char *name;
    std::initializer_list<unsigned char> request;
    std::string reply;
    int result;
    std::size_t sends;  // a failure of its kind is sent again once
  };
  const Case cases[] = {
      {"the meter asked", {1, 4, 0, 0x10, 0, 2}, WithCrc(Bytes({1, 4, 4, 0, 1, 0, 2})), 0, 1},
      {"another meter's reply", {1, 4, 0, 0x10, 0, 2}, WithCrc(Bytes({2, 4, 4, 0, 1, 0, 2})), 1, 2},
      {"another meter's exception", {1, 4, 0, 0x10, 0, 2}, WithCrc(Bytes({2, 0x84, 2})), 1, 2},
      {"another meter's write reply",
       {1, 16, 0, 0x10, 0, 1, 2, 0x12, 0x34},
       WithCrc(Bytes({2, 16, 0, 0x10, 0, 1})),
       1,
       2},
      {"a maker frame answering a read", {1, 4, 0, 0x10, 0, 2}, MakerFrame(1), 1, 2},
      {"a maker frame answering a maker request", {1, 0x90, 0x07, 0, 0, 2}, MakerFrame(1), 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.reply, c.request.size() + 2);
    std::remove(CommLogPath().c_str());
    std::memset(reply_, 0, sizeof reply_);
    EXPECT_EQ(Send(c.request), c.result);
    EXPECT_EQ(line_->Requests().size(), c.sends);
    EXPECT_EQ(ReadCommLog().find("T24") != std::string::npos, c.result == 1) << ReadCommLog();
  }
  // The maker's reply keeps its own layout: its m bytes from reply byte 7.
  EXPECT_EQ(reply_[6], 2);
  EXPECT_EQ(reply_[7], 0x5A);
  EXPECT_EQ(reply_[8], 0x5B);
}

TEST_F(EngineLine, ThreeHundredBaudEngineTakesOnlyTheAskedMetersReply) {
  unsigned char request[16] = {1, 4, 0x32, 0xE4, 0, 1};
  unsigned char answer[kEngineReplySize] = {};
  Answer(WithCrc(Bytes({2, 4, 2, 0, 0x11})), 8, true);
  EXPECT_EQ(Quorin_TransmitirDatos_ASCII(kPort, request, 6, answer, 1, 7), 1);
  EXPECT_EQ(line_->Requests().size(), 2u);

  PauseRecorder clock;
  Clock *previous = SetClock(&clock);
  Answer(WithCrc(Bytes({1, 4, 2, 0, 0x11})), 8, true);
  EXPECT_EQ(Quorin_TransmitirDatos_ASCII(kPort, request, 6, answer, 1, 7), 0);
  SetClock(previous);
  EXPECT_EQ(clock.Count(kReplyPause), 0) << "the 300-baud engine never pauses after a reply";
}

// The engine against the simulated meter on its pseudo-terminal and on RTU over TCP.
class EnginePauses : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    ASSERT_TRUE(StartSimulatedMeter(meter_));
    SetComPortDevice(kPort, meter_.rtuDevice);
  }
  void TearDown() override {
    SetComPortDevice(kPort, "");
    LinkTest::TearDown();
    meter_.Stop();
  }

  static constexpr int kPort = 2;
  PeerProcess meter_;
};

TEST_F(EnginePauses, OnlyWriteRepliesAndTcpRepliesArePaused) {
  struct Case {
    const char *name;
    bool tcp;
    std::initializer_list<unsigned char> request;
    long pauses;
  };
  const Case cases[] = {
      {"serial read", false, {1, 4, 0x08, 0x02, 0, 2}, 0},
      {"serial write", false, {1, 16, 0x08, 0x2F, 0, 1, 2, 0x12, 0x34}, 1},
      {"TCP read", true, {1, 4, 0x08, 0x02, 0, 2}, 1},
      {"TCP write", true, {1, 16, 0x08, 0x2F, 0, 1, 2, 0x12, 0x34}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    unsigned char request[16] = {};
    std::copy(c.request.begin(), c.request.end(), request);
    unsigned char reply[kEngineReplySize] = {};
    char telefono[44] = "";
    PauseRecorder clock;
    Clock *previous = SetClock(&clock);
    const int result = Quorin_TransmitirDatos(
        kPort, request, static_cast<int>(c.request.size()), reply, kBaud, telefono, 1, 0,
        c.tcp ? "127.0.0.1" : "", c.tcp ? meter_.rtuTcpPort : 0);
    SetClock(previous);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(clock.Count(kReplyPause), c.pauses);
  }
}

}  // namespace
