// The multi-link engine and its commands against a pymodbus meter on a pseudo-terminal and
// on loopback TCP, scripted lines for what no real meter sends, and the 300-baud engine
// with its echo.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link/builders/request_builders.h"
#include "link/errors/comm_log.h"
#include "link/errors/error_popup.h"
#include "link/live/link_state.h"
#include "link/modem/modem_state.h"
#include "link/multilink/engine_commands.h"
#include "link/multilink/engine_link.h"
#include "link/multilink/engine_switches.h"
#include "link/multilink/multilink_engine.h"
#include "platform/serial/serial.h"
#include "services/utils/registry_helpers.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/scripted_line.h"

namespace {

constexpr int kBaud = 19200;
constexpr char kLocalhost[] = "127.0.0.1";

class EngineMeter : public LinkTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    QUORIN_Loggea_errores_comunicacion = 1;
    ASSERT_TRUE(meter_.StartPython("engine_meter.py", {"--rtu-pty", "--rtu-tcp", "0"}));
    SetComPortDevice(kTestComPort, meter_.rtuDevice);
    if (GetParam() == Way::kRtuOverTcp) {
      ip_ = kLocalhost;
      tcpPort_ = meter_.rtuTcpPort;
    }
  }
  void TearDown() override {
    SetComPortDevice(kTestComPort, "");
    LinkTest::TearDown();
  }

  char telefono_[44] = "";
  const char *ip_ = "";
  int tcpPort_ = 0;
  PeerProcess meter_;
};

TEST_P(EngineMeter, CommandsReadAndWriteTheMeter) {
  char identity = 0;
  ASSERT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, kBaud, telefono_, ip_, tcpPort_), 0);
  EXPECT_EQ(identity, 0x11);
  char serial[7] = "";
  ASSERT_EQ(Quorin_LeerNumeroSerie(kTestComPort, 1, serial, kBaud, telefono_, 1, ip_, tcpPort_), 0);
  EXPECT_STREQ(serial, "ZK1234");
  char type[7] = "";
  ASSERT_EQ(Quorin_LeerTipoAparato(kTestComPort, 1, type, kBaud, telefono_, 1, ip_, tcpPort_), 0);
  EXPECT_STREQ(type, "ZRV-01");

  ASSERT_EQ(Quorin_EscribirIdentidad(kTestComPort, 1, 0x22, kBaud, telefono_, ip_, tcpPort_), 0);
  ASSERT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, kBaud, telefono_, ip_, tcpPort_), 0);
  EXPECT_EQ(identity, 0x22);

  // Each register order reads back with its own flag, and only with it.
  for (int swap : {0, 1}) {
    float value = 0;
    ASSERT_EQ(Quorin_Escribir_Float(kTestComPort, 1, kBaud, telefono_, 0x01, 0x00, 1234.5f, swap,
                                    ip_, tcpPort_),
              0);
    ASSERT_EQ(Quorin_Leer_Float(kTestComPort, 1, kBaud, telefono_, 0x01, 0x00, &value, swap, ip_,
                                tcpPort_),
              0);
    EXPECT_EQ(value, 1234.5f) << "swap " << swap;
    ASSERT_EQ(Quorin_Leer_Float(kTestComPort, 1, kBaud, telefono_, 0x01, 0x00, &value, !swap, ip_,
                                tcpPort_),
              0);
    EXPECT_NE(value, 1234.5f) << "swap " << swap;
  }
  EXPECT_EQ(Quorin_ResetInstrumento(kTestComPort, 1, kBaud, telefono_, ip_, tcpPort_), 0);
  EXPECT_EQ(LightSequence().back(), 'a');
  EXPECT_FALSE(ComIsOpen(kTestComPort)) << "a direct line is open only during its exchange";
  EXPECT_EQ(ReadCommLog(), "");
}

TEST_P(EngineMeter, ExceptionReplyIsAFailureNotADecodedValue) {
  float value = 7.0f;
  EXPECT_EQ(
      Quorin_Leer_Float(kTestComPort, 1, kBaud, telefono_, 0x50, 0x00, &value, 0, ip_, tcpPort_),
      -1);
  EXPECT_EQ(value, 7.0f);
  EXPECT_NE(ReadCommLog().find("T24"), std::string::npos);
  EXPECT_EQ(LightSequence().substr(LightSequence().size() - 2), "da");
}

INSTANTIATE_TEST_SUITE_P(Ways, EngineMeter, ::testing::Values(Way::kComPort, Way::kRtuOverTcp),
                         [](const ::testing::TestParamInfo<Way> &param) {
                           return std::string(WayName(param.param));
                         });

// A line that answers every request with the same bytes, or with what a function makes of it.
class ScriptedEngine : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    QUORIN_Loggea_errores_comunicacion = 1;
  }
  void TearDown() override {
    Quitar_ECO_232 = 0;
    SetComPortDevice(kPort, "");
    LinkTest::TearDown();
  }
  void Answer(std::function<std::string(const std::string &)> reply, std::size_t requestLength) {
    line_ = std::make_unique<ScriptedLine>(
        [reply, requestLength](const std::string &pending) -> std::optional<std::string> {
          if (pending.size() < requestLength) return std::nullopt;
          return reply(pending);
        });
    ASSERT_TRUE(line_->Ok());
    SetComPortDevice(kPort, line_->Device());
  }
  int ReadTwoRegisters() {
    request_[0] = 1;
    request_[1] = 4;
    request_[2] = 0;
    request_[3] = 0x10;
    request_[4] = 0;
    request_[5] = 2;
    return Quorin_TransmitirDatos(kPort, request_, 6, reply_, 9600, telefono_, 1, 0, "", 0);
  }

  static constexpr int kPort = 2;  // at or below 3: no added time-out
  std::unique_ptr<ScriptedLine> line_;
  unsigned char request_[16] = {};
  unsigned char reply_[kEngineReplySize] = {};
  char telefono_[44] = "";
};

TEST_F(ScriptedEngine, RepliesThatDoNotAnswerTheRequestAreRefused) {
  struct Case {
    const char *name;
    std::string reply;
    const char *logged;
  };
  const Case cases[] = {
      {"another function", WithCrc(Bytes({1, 3, 4, 0, 1, 0, 2})), "T24"},
      {"fewer registers than asked", WithCrc(Bytes({1, 4, 2, 0, 1})), "T24"},
      {"a CRC that does not match", Bytes({1, 4, 4, 0, 1, 0, 2, 0x12, 0x34}), "T25"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Answer([&](const std::string &) { return c.reply; }, 8);
    std::remove(CommLogPath().c_str());
    EXPECT_EQ(ReadTwoRegisters(), 1);
    EXPECT_EQ(line_->Requests().size(), 2u) << "one resend per kind of failure";
    EXPECT_NE(ReadCommLog().find(c.logged), std::string::npos);
  }
  Answer([](const std::string &) { return WithCrc(Bytes({1, 4, 4, 0, 1, 0, 2})); }, 8);
  ASSERT_EQ(ReadTwoRegisters(), 0) << "the CRC covers the whole reply";
  EXPECT_EQ(std::string(reinterpret_cast<char *>(reply_), 7), Bytes({1, 4, 4, 0, 1, 0, 2}));
}

TEST_F(ScriptedEngine, EchoOfTheRequestIsReadBeforeTheReply) {
  Quitar_ECO_232 = 1;
  Answer(
      [](const std::string &request) {
        return request + WithCrc(Bytes({1, 4, 4, 9, 8, 7, 6}));
      },
      8);
  ASSERT_EQ(ReadTwoRegisters(), 0);
  EXPECT_EQ(reply_[3], 9);
  EXPECT_EQ(reply_[6], 6);
}

TEST_F(ScriptedEngine, ThreeHundredBaudEngineReadsItsEchoThenTheReply) {
  const std::string reply = WithCrc(Bytes({1, 4, 2, 0, 0x11}));
  Answer([&](const std::string &request) { return request + reply; }, 8);
  unsigned char request[16] = {1, 4, 0x32, 0xE4, 0, 1};
  unsigned char answer[kEngineReplySize] = {};
  ASSERT_EQ(Quorin_TransmitirDatos_ASCII(kPort, request, 6, answer, 1, 7), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(answer), 7), reply);
  EXPECT_FALSE(ComIsOpen(kPort));
  // A reply of two bytes cannot hold a CRC: never a success.
  EXPECT_EQ(Quorin_TransmitirDatos_ASCII(kPort, request, 6, answer, 1, 2), 1);
  EXPECT_NE(ReadCommLog().find("T24 (21300)"), std::string::npos) << ReadCommLog();
}

TEST_F(ScriptedEngine, PortOfTheLiveLinkIsNeverTakenOver) {
  Answer([](const std::string &) { return WithCrc(Bytes({1, 4, 4, 0, 1, 0, 2})); }, 8);
  Puerto = kPort;
  ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0);
  EXPECT_EQ(ReadTwoRegisters(), 1);
  EXPECT_TRUE(ComIsOpen(kPort));
  EXPECT_TRUE(line_->Requests().empty());
  EXPECT_NE(ReadCommLog().find("T22 (2)"), std::string::npos);
  CloseCom(kPort);
  Puerto = 0;
}

TEST_F(ScriptedEngine, TelephoneNumbersAreCheckedBeforeAnyDial) {
  Answer([](const std::string &) { return std::string(); }, 1);
  for (const char *number : {"612;ATH", "12345678901234567890123456789012345678901234"}) {
    SCOPED_TRACE(number);
    char telefono[64];
    std::snprintf(telefono, sizeof telefono, "%s", number);
    unsigned char request[16] = {1, 4, 0, 0x10, 0, 2};
    EXPECT_EQ(Quorin_TransmitirDatos(kPort, request, 6, reply_, 9600, telefono, 1, 0, "", 0), 1);
    EXPECT_TRUE(line_->Requests().empty());
    EXPECT_STRNE(modem_ultima_conexion.telefono, number);
  }
}

TEST(EngineTimeouts, BaudRateNumberAndPortAddUp) {
  NumberedTexts texts;
  Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", 10);
  // 9600 baud, extra, a number beginning with 6, port 5, first such call of the run.
  EXPECT_DOUBLE_EQ(EngineSerialTimeout(9600) + 2.0 + EngineTimeoutAdditions("612345678", 5), 20.0);
  Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", 99);
  EXPECT_DOUBLE_EQ(EngineTimeoutAdditions("612345678", 5), 17.0) << "the setting is read once";
  EXPECT_DOUBLE_EQ(EngineTimeoutAdditions("912", 1), 1.0);
  EXPECT_DOUBLE_EQ(EngineSerialTimeout(38400), 5.5);
  EXPECT_DOUBLE_EQ(EngineSerialTimeout(300), 5.5);
  char cut[] = "612 345";
  EngineCutTelephone(cut);
  EXPECT_STREQ(cut, "612");
}

TEST(EngineNumbers, FloatTextDigitsAndWordSwap) {
  char text[11];
  Quorin_FloatToAscii(1234.5678f, text);
  EXPECT_STREQ(text, "  1234.567");
  Quorin_FloatToAscii(0.5f, text);
  EXPECT_STREQ(text, "     0.500");
  Quorin_FloatToAscii(10000.0f, text);
  EXPECT_STREQ(text, " 10000.000");
  char two[2];
  Quorin_CharTo2Ascii(42, two);
  EXPECT_EQ(std::string(two, 2), "42");
  unsigned char bytes[4] = {0x3F, 0x80, 0, 0};
  Quorin_CambioModbusJbus(bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), 4), Bytes({0, 0, 0x3F, 0x80}));
}

}  // namespace
