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
#include "link/modem/dump_switches.h"
#include "link/modem/modem_state.h"
#include "link/multilink/engine_commands.h"
#include "link/multilink/engine_link.h"
#include "link/multilink/engine_switches.h"
#include "link/multilink/multilink_engine.h"
#include "link/tray/tray_icons.h"
#include "platform/serial/serial.h"
#include "services/utils/registry_helpers.h"
#include "tests/support/engine_line_fixture.h"
#include "tests/support/kept_state.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/scripted_line.h"

namespace {

// Baud rate for every command sent to the pymodbus meter, on both ways.
constexpr int kBaud = 19200;
constexpr char kLocalhost[] = "127.0.0.1";

// Each test runs twice: once on the COM port mapped to the meter's pseudo-terminal, and once with
// ip_ and tcpPort_ set so the same commands go to the meter's RTU-over-TCP port. On the COM way,
// ip_ stays "" and tcpPort_ 0.
class EngineMeter : public LinkTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // The tests read the communication log for T24 and expect it empty on success, so logging must
    // be on before any exchange.
    QUORIN_Loggea_errores_comunicacion = 1;
    ASSERT_TRUE(meter_.StartPython("engine_meter.py", {"--rtu-pty", "--rtu-tcp", "0"}));
    // Points kTestComPort at the meter's pseudo-terminal, so the COM way reaches the script.
    SetComPortDevice(kTestComPort, meter_.rtuDevice);
    if (GetParam() == Way::kRtuOverTcp) {
      ip_ = kLocalhost;
      tcpPort_ = meter_.rtuTcpPort;
    }
  }
  void TearDown() override {
    // Unmaps the port so no later test reaches a meter that is gone.
    SetComPortDevice(kTestComPort, "");
    LinkTest::TearDown();
  }

  // An empty number: no dial, the exchange runs on the direct line.
  char telefono_[44] = "";
  const char *ip_ = "";
  int tcpPort_ = 0;
  PeerProcess meter_;
};

TEST_P(EngineMeter, CommandsReadAndWriteTheMeter) {
  char identity = 0;
  ASSERT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, kBaud, telefono_, ip_, tcpPort_), 0);
  // 0x11 is the identity the meter script starts with, and 0x22 below proves the write reached it.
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
  // After a successful exchange the light sequence ends in 'a'.
  EXPECT_EQ(LightSequence().back(), 'a');
  EXPECT_FALSE(ComIsOpen(kTestComPort)) << "a direct line is open only during its exchange";
  // No line of the log is written when every exchange succeeds.
  EXPECT_EQ(ReadCommLog(), "");
}

TEST_P(EngineMeter, ExceptionReplyIsAFailureNotADecodedValue) {
  float value = 7.0f;
  // Register 0x50 makes the meter answer with a Modbus exception. The call returns -1 and leaves
  // value at its 7.0 start instead of decoding the exception bytes.
  EXPECT_EQ(
      Quorin_Leer_Float(kTestComPort, 1, kBaud, telefono_, 0x50, 0x00, &value, 0, ip_, tcpPort_),
      -1);
  EXPECT_EQ(value, 7.0f);
  EXPECT_NE(ReadCommLog().find("T24"), std::string::npos);
  // A failure adds 'd' before the final 'a', unlike the lone 'a' of success.
  EXPECT_EQ(LightSequence().substr(LightSequence().size() - 2), "da");
}

INSTANTIATE_TEST_SUITE_P(Ways, EngineMeter, ::testing::Values(Way::kComPort, Way::kRtuOverTcp),
                         [](const ::testing::TestParamInfo<Way> &param) {
                           return std::string(WayName(param.param));
                         });

// A line that answers every request with the same bytes, or with what a function makes of it.
// The line's thread runs until the fixture ends, after the test body's locals are gone: a
// reply keeps its own copy of whatever it uses.
class ScriptedEngine : public EngineLineTest {
 protected:
  using Reply = std::function<std::string(const std::string &)>;
  // Holds the reply back while fewer than requestLength bytes have arrived; nullopt tells the line
  // to keep waiting. The default 8 is a 6-byte request plus its 2 CRC bytes. Both reply and length
  // are captured by value, as the line's thread outlives the test body.
  static LineServer::Answerer Answerer(Reply reply, std::size_t requestLength) {
    return [reply, requestLength](const std::string &pending) -> std::optional<std::string> {
      if (pending.size() < requestLength) return std::nullopt;
      return reply(pending);
    };
  }
  // The meter on the COM port kPort.
  void Answer(Reply reply, std::size_t requestLength) {
    // A new line replaces the previous one, so each case starts with no recorded requests.
    line_ = std::make_unique<ScriptedLine>(Answerer(std::move(reply), requestLength));
    ASSERT_TRUE(line_->Ok());
    SetComPortDevice(kPort, line_->Device());
  }
  // The meter on a loopback TCP port instead: requests then take the direct TCP path.
  void AnswerTcp(Reply reply, std::size_t requestLength, bool listening = true) {
    tcp_ = std::make_unique<ScriptedTcpLine>(Answerer(std::move(reply), requestLength), listening);
    ASSERT_TRUE(tcp_->Ok());
    ip_ = "127.0.0.1";
    tcpPort_ = tcp_->Port();
  }
  // Once a TCP line exists, its requests are the ones reported.
  std::vector<std::string> Requests() const { return tcp_ ? tcp_->Requests() : line_->Requests(); }
  // Slave 1, function 4, start 0x0010, two registers. The six bytes carry no CRC; the expected
  // frames below show the engine appends it.
  int ReadTwoRegisters(int baud = 9600) {
    request_[0] = 1;
    request_[1] = 4;
    request_[2] = 0;
    request_[3] = 0x10;
    request_[4] = 0;
    request_[5] = 2;
    return Quorin_TransmitirDatos(kPort, request_, 6, reply_, baud, telefono_, 1, 0, ip_, tcpPort_);
  }

  // These globals are changed by the tests and put back when the fixture ends.
  KeptValue<int> keptEcho_{Quitar_ECO_232};
  KeptValue<int> keptRemote_{modo_cliente_remoto};
  KeptValue<int> keptDecimal_{volcado_decimal};
  KeptValue<int> keptHexadecimal_{volcado_hexadecimal};
  std::unique_ptr<ScriptedLine> line_;
  std::unique_ptr<ScriptedTcpLine> tcp_;
  const char *ip_ = "";
  int tcpPort_ = 0;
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
    // Every case gets the same canned reply whatever the request; with the resend, the line sees
    // the request twice.
    Answer([reply = c.reply](const std::string &) { return reply; }, 8);
    // Clears the log so the search finds only this case's code.
    std::remove(CommLogPath().c_str());
    EXPECT_EQ(ReadTwoRegisters(), 1);
    EXPECT_EQ(line_->Requests().size(), 2u) << "one resend per kind of failure";
    EXPECT_NE(ReadCommLog().find(c.logged), std::string::npos);
  }
  Answer([](const std::string &) { return WithCrc(Bytes({1, 4, 4, 0, 1, 0, 2})); }, 8);
  ASSERT_EQ(ReadTwoRegisters(), 0) << "the CRC covers the whole reply";
  // Only the first 7 bytes, the reply without its CRC, are compared.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(reply_), 7), Bytes({1, 4, 4, 0, 1, 0, 2}));
}

TEST_F(ScriptedEngine, EchoOfTheRequestIsReadBeforeTheReply) {
  // With echo removal on, the engine must consume the request's own bytes before it reads the
  // reply.
  Quitar_ECO_232 = 1;
  const Reply echoThenReply = [](const std::string &request) {
    return request + WithCrc(Bytes({1, 4, 4, 9, 8, 7, 6}));
  };
  for (bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "direct TCP" : "COM port");
    if (tcp) {
      AnswerTcp(echoThenReply, 8);
    } else {
      Answer(echoThenReply, 8);
    }
    ASSERT_EQ(ReadTwoRegisters(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(reply_), 7), Bytes({1, 4, 4, 9, 8, 7, 6}));
    // A single request shows the echo was not taken for a bad reply and resent.
    EXPECT_EQ(Requests().size(), 1u);
  }
}

// 1.0 travels as 3F 80 00 00, and as 00 00 3F 80 with the
// registers swapped; a reply holding those bytes reads as 1.0 with the same flag.
TEST_F(ScriptedEngine, FloatTravelsInTheRegisterOrderOfItsFlag) {
  struct Case {
    int swap;
    std::string wire;
  };
  const Case cases[] = {{0, Bytes({0x3F, 0x80, 0x00, 0x00})}, {1, Bytes({0x00, 0x00, 0x3F, 0x80})}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.swap);
    // The write reply is the request's first 6 bytes (slave, function 16, address, count) with a
    // new CRC. requestLength 13 is 7 header bytes, 4 data bytes and 2 CRC bytes.
    Answer([](const std::string &request) { return WithCrc(request.substr(0, 6)); }, 13);
    ASSERT_EQ(Quorin_Escribir_Float(kPort, 1, 9600, telefono_, 0x12, 0x34, 1.0f, c.swap, "", 0), 0);
    ASSERT_EQ(line_->Requests().size(), 1u);
    // Function 16, address 0x1234, 2 registers, 4 data bytes, then the float in the flag's order.
    EXPECT_EQ(line_->Requests()[0], WithCrc(Bytes({1, 16, 0x12, 0x34, 0, 2, 4}) + c.wire));

    // A function 4 reply of 4 bytes holding the same wire order must decode as 1.0 with the same
    // flag.
    Answer([wire = c.wire](const std::string &) { return WithCrc(Bytes({1, 4, 4}) + wire); }, 8);
    float value = 0.0f;
    ASSERT_EQ(Quorin_Leer_Float(kPort, 1, 9600, telefono_, 0x12, 0x34, &value, c.swap, "", 0), 0);
    EXPECT_EQ(line_->Requests()[0], WithCrc(Bytes({1, 4, 0x12, 0x34, 0, 2})));
    EXPECT_EQ(value, 1.0f);
  }
}

// Both dumps on standard output: decimal first, then hexadecimal, each request before it
// goes out and each reply after its counted read, with the counts when it came short.
TEST_F(ScriptedEngine, DumpSwitchesPrintEveryFrameInTheirFormat) {
  const std::string good = WithCrc(Bytes({1, 4, 4, 0, 0x1A, 0, 0x2B}));
  Answer(
      [good, answered = 0](const std::string &) mutable {
        // The first answer stops after 7 of its 9 bytes, forcing one resend, so both a short and a
        // full reply are dumped.
        return ++answered == 1 ? good.substr(0, 7) : good;  // the first comes two bytes short
      },
      8);
  volcado_decimal = 1;
  volcado_hexadecimal = 1;
  ::testing::internal::CaptureStdout();
  const int result = ReadTwoRegisters(19200);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(result, 0);

  // Builds one dump line: the caption, then each byte in format followed by '+'.
  const auto dump = [](const char *caption, const std::string &bytes, const char *format) {
    std::string text = caption;
    char one[8];
    for (unsigned char byte : bytes) {
      std::snprintf(one, sizeof one, format, byte);
      text += one;
    }
    return text;
  };
  const std::string request = WithCrc(Bytes({1, 4, 0, 0x10, 0, 2}));
  std::string expected;
  for (const std::string &reply : {good.substr(0, 7), good}) {
    // A short reply ends with the count expected and the count read, 9 and 7 here; a full one ends
    // with a blank line only.
    const std::string ending = reply.size() == good.size() ? "\n\n" : "ERROR:Leidos 9-7\n\n";
    expected += dump("Pregunta :", request, "%i+") + "\n" + dump("Pregunta :", request, "%xH+") +
                "\n" + dump("Respuesta :", reply, "%i+") + ending +
                dump("Respuesta :", reply, "%xH+") + ending;
  }
  EXPECT_EQ(printed, expected);
  // In the decimal dump the start address 0x10 shows as 16.
  EXPECT_NE(printed.find("Pregunta :1+4+0+16+0+2+"), std::string::npos);
  // The hexadecimal dump uses lowercase digits with an H: 0x1A shows as 1aH.
  EXPECT_NE(printed.find("Respuesta :1H+4H+4H+0H+1aH+0H+2bH+"), std::string::npos);
}

TEST_F(ScriptedEngine, ThreeHundredBaudEngineReadsItsEchoThenTheReply) {
  const std::string reply = WithCrc(Bytes({1, 4, 2, 0, 0x11}));
  // The line echoes each request before replying, as the 300-baud engine expects.
  Answer([reply](const std::string &request) { return request + reply; }, 8);
  unsigned char request[16] = {1, 4, 0x32, 0xE4, 0, 1};
  unsigned char answer[kEngineReplySize] = {};
  // The last argument is the reply length: 7 is the 5 bytes of function 4 with 2 data bytes plus
  // the 2 CRC bytes.
  ASSERT_EQ(Quorin_TransmitirDatos_ASCII(kPort, request, 6, answer, 1, 7), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(answer), 7), reply);
  // The 300-baud engine closes the port once its exchange ends.
  EXPECT_FALSE(ComIsOpen(kPort));
  // A reply of two bytes cannot hold a CRC: never a success.
  EXPECT_EQ(Quorin_TransmitirDatos_ASCII(kPort, request, 6, answer, 1, 2), 1);
  EXPECT_NE(ReadCommLog().find("T24 (21300)"), std::string::npos) << ReadCommLog();
}

TEST_F(ScriptedEngine, PortOfTheLiveLinkIsNeverTakenOver) {
  Answer([](const std::string &) { return WithCrc(Bytes({1, 4, 4, 0, 1, 0, 2})); }, 8);
  // Marks kPort as the live link's port and opens it as that link would.
  Puerto = kPort;
  ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0);
  // The engine refuses with 1, sends nothing on the line, and leaves the port open.
  EXPECT_EQ(ReadTwoRegisters(), 1);
  EXPECT_TRUE(ComIsOpen(kPort));
  EXPECT_TRUE(line_->Requests().empty());
  EXPECT_NE(ReadCommLog().find("T22 (2)"), std::string::npos);
  CloseCom(kPort);
  // Puts the live-link port back, after closing it, so other tests see none.
  Puerto = 0;
}

TEST_F(ScriptedEngine, TelephoneNumbersAreCheckedBeforeAnyDial) {
  // The line never answers: any request it recorded would mean a dial was tried.
  Answer([](const std::string &) { return std::string(); }, 1);
  // One number carries a separator and further text. The other is 44 characters, which a 44-byte
  // telefono_ buffer cannot hold with its terminator.
  for (const char *number : {"612;ATH", "12345678901234567890123456789012345678901234"}) {
    SCOPED_TRACE(number);
    char telefono[64];
    // A 64-byte copy keeps the long number terminated.
    std::snprintf(telefono, sizeof telefono, "%s", number);
    unsigned char request[16] = {1, 4, 0, 0x10, 0, 2};
    EXPECT_EQ(Quorin_TransmitirDatos(kPort, request, 6, reply_, 9600, telefono, 1, 0, "", 0), 1);
    EXPECT_TRUE(line_->Requests().empty());
    // A refused number is never stored as the last modem connection.
    EXPECT_STRNE(modem_ultima_conexion.telefono, number);
  }
}

// A pause of the connect loop opens the line, so the pauses tell the attempts apart.
class ConnectPauses : public VirtualClock {
 public:
  explicit ConnectPauses(ScriptedTcpLine &line, int listenAtPause)
      : line_(line), listenAt_(listenAtPause) {}
  void Sleep(double seconds) override {
    // Only the 0.02 s pauses of the connect loop are counted. The listener opens at the
    // listenAt_-th one, so listenAt_ 2 lets the third attempt connect, and 0 never matches since
    // counting starts at 1.
    if (seconds == 0.02 && ++pauses_ == listenAt_) line_.Listen();
    VirtualClock::Sleep(seconds);
  }
  int pauses() const { return pauses_; }

 private:
  ScriptedTcpLine &line_;
  int listenAt_;
  int pauses_ = 0;
};

TEST_F(ScriptedEngine, DirectTcpTriesThreeConnectionsWithAPauseBetween) {
  const std::string reply = WithCrc(Bytes({1, 4, 4, 0, 5, 0, 6}));
  struct Case {
    const char *name;
    int listenAtPause;  // 0: never
    int result;
  };
  for (const Case &c : {Case{"the third attempt connects", 2, 0}, Case{"none connects", 0, 1}}) {
    SCOPED_TRACE(c.name);
    // The TCP line starts closed, so the early attempts are refused.
    AnswerTcp([reply](const std::string &) { return reply; }, 8, false);
    std::remove(CommLogPath().c_str());
    ClearLight();
    ConnectPauses clock(*tcp_, c.listenAtPause);
    // SetClock returns the clock it replaced; it is restored before any assertion can return
    // early.
    Clock *previous = SetClock(&clock);
    const int result = ReadTwoRegisters();
    SetClock(previous);

    EXPECT_EQ(result, c.result);
    // Three attempts always take two pauses, whether or not one connects.
    EXPECT_EQ(clock.pauses(), 2);
    EXPECT_EQ(tcp_->Connections(), c.result == 0 ? 1 : 0);
    if (c.result == 0) {
      EXPECT_EQ(std::string(reinterpret_cast<char *>(reply_), 7), reply.substr(0, 7));
    } else {
      // A failed direct connection logs T22 with host and port.
      const std::string message = "T22 (127.0.0.1:" + std::to_string(tcp_->Port()) + ")";
      EXPECT_NE(ReadCommLog().find(message), std::string::npos) << ReadCommLog();
      EXPECT_EQ(LightSequence(), "") << "the light is left as it was";
    }
  }
}

// A client of the relay never opens a connection of its own, not even for a request that
// names a host.
TEST_F(ScriptedEngine, RequestWithAnIpIsRefusedInRemoteClientMode) {
  AnswerTcp([](const std::string &) { return WithCrc(Bytes({1, 4, 4, 0, 1, 0, 2})); }, 8);
  // In remote client mode the same request is refused with 1: no connection, light, log line or
  // popup.
  modo_cliente_remoto = 1;
  PopupWatcher popups;
  EXPECT_EQ(ReadTwoRegisters(), 1);
  EXPECT_EQ(tcp_->Connections(), 0);
  EXPECT_EQ(LightSequence(), "");
  EXPECT_EQ(ReadCommLog(), "");
  EXPECT_TRUE(popups.shown().empty());
}

TEST(EngineTimeouts, BaudRateNumberAndPortAddUp) {
  NumberedTexts texts;
  KeptValue<float> keptExtraGsm(extra_gsm);
  KeptValue<int> keptExtraGsmRead(extra_gsm_leido);
  KeptSetting keptExtraTimeout("SOFTWARE\\Zorvek1\\GSM", "Extra_timeout");
  extra_gsm = 2.0f;
  // Zero makes the next call read the Extra_timeout setting.
  extra_gsm_leido = 0;
  Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", 10);
  // 9600 baud, extra, a number beginning with 6, port 5, first such call of the run.
  EXPECT_DOUBLE_EQ(EngineSerialTimeout(9600) + 2.0 + EngineTimeoutAdditions("612345678", 5), 20.0);
  Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", 99);
  // Changing the setting to 99 leaves the sum at 17, as the value read first is kept.
  EXPECT_DOUBLE_EQ(EngineTimeoutAdditions("612345678", 5), 17.0) << "the setting is read once";
  EXPECT_DOUBLE_EQ(EngineTimeoutAdditions("912", 1), 1.0);
  EXPECT_DOUBLE_EQ(EngineSerialTimeout(38400), 5.5);
  // 38400 and 300 baud both give 5.5 s.
  EXPECT_DOUBLE_EQ(EngineSerialTimeout(300), 5.5);
  char cut[] = "612 345";
  // The number is cut at its first space.
  EngineCutTelephone(cut);
  EXPECT_STREQ(cut, "612");
}

TEST(EngineNumbers, FloatTextDigitsAndWordSwap) {
  char text[11];
  // Ten characters, right-aligned, with three decimals. The digits are cut, not rounded: 1234.5678
  // gives 1234.567, not 1234.568.
  Quorin_FloatToAscii(1234.5678f, text);
  EXPECT_STREQ(text, "  1234.567");
  Quorin_FloatToAscii(0.5f, text);
  EXPECT_STREQ(text, "     0.500");
  Quorin_FloatToAscii(10000.0f, text);
  EXPECT_STREQ(text, " 10000.000");
  char two[2];
  // Exactly two ASCII digits with no terminator, so only two bytes are compared.
  Quorin_CharTo2Ascii(42, two);
  EXPECT_EQ(std::string(two, 2), "42");
  unsigned char bytes[4] = {0x3F, 0x80, 0, 0};
  // The two 16-bit registers trade places while each keeps its byte order: 3F 80 00 00 becomes 00
  // 00 3F 80.
  Quorin_CambioModbusJbus(bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), 4), Bytes({0, 0, 0x3F, 0x80}));
}

}  // namespace
