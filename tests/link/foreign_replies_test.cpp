// Replies from a meter other than the one asked. On every framing such a reply (its
// address, or its unit identifier on Modbus TCP, names another meter) is never this
// meter's answer: a live read, a logger record and a write all fail, nothing reaches the
// caller's record, and the traffic light and "comm.log" never say success.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "link/errors/comm_log.h"
#include "link/errors/error_popup.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "meters/zorvek1/commands/zorvek1_commands.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/scripted_line.h"
#include "tests/support/simulated_meter_link.h"

namespace {

constexpr unsigned char kUntouched = 0xEE;
constexpr int kRecordBytes = 128;  // room for the largest record the commands below fill

int LiveRead(unsigned char *out) {
  DatosInstantaneos datos;
  std::memcpy(&datos, out, sizeof datos);
  const int r =
      Quorin_Zorvek1_LeerDatosInstantaneos(Puerto, Identidad, &datos, Telefono, TCP_Puerto, IP);
  std::memcpy(out, &datos, sizeof datos);
  return r;
}

int LoggerRecord(unsigned char *out) {
  return Quorin_Zorvek1_LecturaHistoricosXK1(Puerto, Identidad, out, 5, kRegistrosHistorico,
                                             Telefono, TCP_Puerto, IP);
}

int EthernetWrite(unsigned char *) {
  unsigned char block[kBytesConfigModuloXK11];
  for (int i = 0; i < kBytesConfigModuloXK11; ++i) block[i] = static_cast<unsigned char>(0x31 + i);
  return Quorin_Zorvek1_EscribirConfigModuloXK11(Puerto, Identidad, block, Telefono, TCP_Puerto,
                                                 IP);
}

struct MeterCommand {
  const char *name;
  int (*run)(unsigned char *out);
  int recordBytes;  // bytes of `out` the command fills on success; 0 for a write
};

const MeterCommand kCommands[] = {
    {"live read", LiveRead, static_cast<int>(sizeof(DatosInstantaneos))},
    {"logger record", LoggerRecord, kBytesRegistroHistorico},
    {"write", EthernetWrite, 0},
};

class ForeignReply : public SimulatedMeterLink {
 protected:
  void SetUp() override {
    SimulatedMeterLink::SetUp();
    QUORIN_Loggea_errores_comunicacion = 1;
  }
};

TEST_P(ForeignReply, FailsEveryCommandAndNeverShowsSuccess) {
  for (const MeterCommand &c : kCommands) {
    SCOPED_TRACE(c.name);
    unsigned char out[kRecordBytes];
    std::memset(out, kUntouched, sizeof out);
    ASSERT_EQ(meter_.Command("fault foreign - 1"), "OK");
    ClearLight();
    std::remove(CommLogPath().c_str());

    EXPECT_EQ(c.run(out), -1);
    for (int i = 0; i < kRecordBytes; ++i) ASSERT_EQ(out[i], kUntouched) << "byte " << i;
    EXPECT_EQ(LightSequence(), "acbda") << "one send, and the failure light";
    // On the COM port it is this meter's no answer; TCP links report no answer by the
    // light alone.
    EXPECT_EQ(ReadCommLog().find("T24 (:7)") != std::string::npos, GetParam() == Way::kComPort)
        << ReadCommLog();

    // The same command from the meter asked.
    ClearLight();
    EXPECT_EQ(c.run(out), 1);
    EXPECT_EQ(LightSequence(), "acba");
    if (c.recordBytes > 0) {
      EXPECT_NE(out[c.recordBytes - 1], kUntouched);
    }
  }
}

ZORVEK_ON_EVERY_WAY(ForeignReply);

// What a shared serial line can carry, scripted byte for byte: the reply is judged once
// whole, so another meter's frame is read to its end and never asked for again.
class SharedLine : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    QUORIN_Loggea_errores_comunicacion = 1;
    line_ = std::make_unique<ScriptedLine>(
        [this](const std::string &pending) -> std::optional<std::string> {
          if (pending.size() < 8) return std::nullopt;
          std::lock_guard<std::mutex> lock(replyGuard_);
          return reply_;
        });
    ASSERT_TRUE(line_->Ok());
    ASSERT_EQ(OpenLink(Way::kComPort, line_->Device(), 0), 0);
  }

  // The next reply: set by the test, read by the line's thread.
  void SetReply(const std::string &reply) {
    std::lock_guard<std::mutex> lock(replyGuard_);
    reply_ = reply;
  }

  std::mutex replyGuard_;
  std::string reply_;
  std::unique_ptr<ScriptedLine> line_;  // destroyed first: its thread reads the reply
};

TEST_F(SharedLine, OnlyTheMeterAskedAnswers) {
  struct Case {
    const char *name;
    int asked;  // the request's address
    std::string reply;
    int result;
    const char *lights;
    const char *logged;  // in "comm.log", "" for nothing; an exception goes to the screen
  };
  const Case cases[] = {
      {"the meter asked", 1, WithCrc(Bytes({1, 4, 2, 0x12, 0x34})), 1, "acba", ""},
      {"another meter", 1, WithCrc(Bytes({2, 4, 2, 0x12, 0x34})), -1, "acbda", "T24 (:7)"},
      {"another meter's exception", 1, WithCrc(Bytes({2, 0x84, 2})), -1, "acbda", "T24 (:7)"},
      {"the asked meter's exception", 1, WithCrc(Bytes({1, 0x84, 2})), -3, "acbda", ""},
      {"another meter, garbled", 1, Bytes({2, 4, 2, 0x12, 0x34, 0x55, 0x66}), -2, "acbda",
       "T25 (:7)"},
      // No meter answers a broadcast; whatever comes is judged as it always was.
      {"a broadcast answered", 0, WithCrc(Bytes({1, 4, 2, 0x12, 0x34})), 1, "acba", ""},
  };
  std::size_t sent = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetReply(c.reply);
    ClearLight();
    std::remove(CommLogPath().c_str());
    unsigned char request[8] = {static_cast<unsigned char>(c.asked), 4, 0x08, 0x02, 0, 1};
    unsigned char reply[kReplyBufferSize] = {};
    PopupWatcher popups;
    EXPECT_EQ(Exchange(request, 6, reply, 2, 1), c.result);
    EXPECT_EQ(popups.shown().size(), c.result == -3 ? 1u : 0u);
    EXPECT_EQ(LightSequence(), c.lights);
    EXPECT_EQ(line_->Requests().size(), ++sent) << "a reply that came is never asked again";
    const std::string log = ReadCommLog();
    if (c.logged[0] == '\0') {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
  }
}

}  // namespace
