// The multi-link engine and the FT1.2 engines on their modem path: a scripted modem on a
// pseudo-terminal that dials in virtual time and then hands the line to a scripted meter,
// until the engine hangs up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/errors/comm_log.h"
#include "link/errors/error_popup.h"
#include "link/ft12/ft12_engines.h"
#include "link/live/link_state.h"
#include "link/modem/modem.h"
#include "link/multilink/engine_switches.h"
#include "link/multilink/multilink_engine.h"
#include "link/tray/tray_icons.h"
#include "platform/serial/serial.h"
#include "platform/tray/tray.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/utils/registry_helpers.h"
#include "tests/support/fake_modem.h"
#include "tests/support/kept_state.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/scripted_line.h"

namespace {

constexpr int kPort = 41;  // above 3: 5 s more on every reply wait
constexpr int kBaud = 9600;
constexpr char kNumber[] = "5551234";

// Reads from this high byte of the register address on get a reply with a broken CRC.
constexpr unsigned char kBrokenRegisters = 0xFF;

const std::string kLinkReply = Bytes({0x10, 0x0B, 0x01, 0x00, 0x0C, 0x16});
const std::string kVariableReply = Bytes({0x68, 0x03, 0x03, 0x68, 0x08, 0x01, 0x00, 0x09, 0x16});
const std::string kAcknowledgement = Bytes({0x10, 0x00, 0x01, 0x00, 0x01, 0x16});

// The meter behind the modem, for both protocols. As a Modbus RTU slave (address 1) its
// registers hold their own address, reads (3, 4) are answered (with a broken CRC from
// register kBrokenRegisters * 256 on) and a register write (6) is echoed. As an FT1.2 secondary
// station (link address 1) it gives a link reply to a fixed frame without a valid frame count, a
// variable-length frame to one with it, and its acknowledgement to a variable-length frame.
class Meter {
 public:
  LineServer::Answerer Answerer() {
    return [this](const std::string &pending) { return Answer(pending); };
  }

 private:
  std::optional<std::string> Answer(const std::string &pending) const {
    const auto byte = [&pending](std::size_t i) { return static_cast<unsigned char>(pending[i]); };
    std::size_t complete = 8;  // every Modbus request this meter reads
    if (byte(0) == 0x10) complete = 7;
    if (byte(0) == 0x68) {
      if (pending.size() < 2) return std::nullopt;
      complete = byte(1) + 7u;
    }
    if (pending.size() < complete) return std::nullopt;
    if (byte(0) == 0x10) return byte(1) & 0x10 ? kVariableReply : kLinkReply;
    if (byte(0) == 0x68) return kAcknowledgement;
    if (WithCrc(pending.substr(0, 6)) != pending) return std::string();
    const int function = byte(1);
    if (function == 6) return pending;
    if (function != 3 && function != 4) return std::string();
    const int first = (byte(2) << 8) | byte(3);
    const int count = (byte(4) << 8) | byte(5);
    std::string reply = pending.substr(0, 2);
    reply.push_back(static_cast<char>(2 * count));
    for (int r = first; r < first + count; ++r) {
      reply.push_back(static_cast<char>(r >> 8));
      reply.push_back(static_cast<char>(r & 0xFF));
    }
    reply = WithCrc(reply);
    if (byte(2) == kBrokenRegisters) reply.back() = static_cast<char>(reply.back() ^ 0x01);
    return reply;
  }
};

class ModemEngine : public LinkTest {
 protected:
  void SetUp() override {
    if (icono_modem_barra_tareas == 0) Quorin_GEN_Presenta_iconos_comunicaciones();
    LinkTest::SetUp();
    QUORIN_Loggea_errores_comunicacion = 1;
    previousPuerto_ = Puerto;
    Puerto = 0;
    modem_conectado = 0;
    modem_ultima_conexion = {"", 0, 0};
    extra_gsm = 2.0f;
    extra_gsm_leido = 0;
    fcb_enlace = 0;
    Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", 0);
  }

  void TearDown() override {
    EndModem();
    Puerto = previousPuerto_;
    LinkTest::TearDown();
  }

  // A modem on kPort that answers its dials in turn, with the meter behind it.
  void StartModem(std::vector<ModemScript> dialAnswers) {
    modem_ = std::make_unique<FakeModem>(kModemOk, std::move(dialAnswers), meter_.Answerer());
    ASSERT_TRUE(modem_->Ok());
    clock_ = std::make_unique<ModemClock>(*modem_, kPort);
    SetClock(clock_.get());
    ASSERT_EQ(SetComPortDevice(kPort, modem_->Device()), 0);
  }

  void EndModem() {
    // Hung up while the modem still watches the line.
    Quorin_Colgar_Modem();
    if (ComIsOpen(kPort)) CloseCom(kPort);
    SetClock(&time_.clock());
    clock_.reset();
    modem_.reset();
    SetComPortDevice(kPort, "");
    modem_ultima_conexion = {"", 0, 0};
  }

  int ReadRegisters(char *telefono, int baud = kBaud, int extra = 0) {
    unsigned char request[16] = {1, 4, 0x00, 0x10, 0, 2};
    return Quorin_TransmitirDatos(kPort, request, 6, reply_, baud, telefono, 1, extra, "", 0);
  }
  int WriteRegister(char *telefono) {
    unsigned char request[16] = {1, 6, 0x00, 0x20, 0x12, 0x34};
    return Quorin_TransmitirDatos(kPort, request, 6, reply_, kBaud, telefono, 1, 0, "", 0);
  }
  int Ft12LinkReply(char *telefono, int baud = kBaud) {
    return Quorin_TransmitirDatos_Tipo_3_Fijo_rta_enlace(kPort, 9, 1, reply_, baud, telefono, 1, 0,
                                                         8, 1);
  }
  int Ft12Fixed(char *telefono, int baud = kBaud, double extra = 0.0) {
    return Quorin_TransmitirDatos_Tipo_3_Fijo(kPort, 11, 1, reply_, baud, telefono, 1, 0, 8, 1,
                                              extra);
  }
  int Ft12Variable(char *telefono, int baud = kBaud) {
    const unsigned char data[] = {0x01, 0x02};
    return Quorin_TransmitirDatos_Tipo_3_Variable(kPort, 1, data, 2, baud, telefono, 1, 0, 8, 1);
  }

  // The reply time-out the last exchange gave the port (the call keeps it open).
  static double PortTimeout() {
    double seconds = -1.0;
    GetComTime(kPort, &seconds);
    return seconds;
  }

  std::string ReplyBytes(std::size_t count) const {
    return std::string(reinterpret_cast<const char *>(reply_), count);
  }

  void ExpectCallUp(const char *number, int baud) {
    EXPECT_TRUE(ComIsOpen(kPort));
    EXPECT_EQ(modem_conectado, 1);
    EXPECT_TRUE(modem_->OnLine());
    EXPECT_STREQ(modem_ultima_conexion.telefono, number);
    EXPECT_EQ(modem_ultima_conexion.puerto, kPort);
    EXPECT_EQ(modem_ultima_conexion.velocidad, baud);
    EXPECT_EQ(TrayIconState(icono_modem_barra_tareas).iconFile, "phone_b.ico");
  }

  void ExpectHungUp() {
    EXPECT_FALSE(ComIsOpen(kPort));
    EXPECT_EQ(modem_conectado, 0);
    EXPECT_FALSE(modem_->OnLine());
    EXPECT_STREQ(modem_ultima_conexion.telefono, "");
    EXPECT_EQ(TrayIconState(icono_modem_barra_tareas).iconFile, "phone_c.ico");
  }

  // The inactivity timer is switched off, so a restart shows as the timer switched on.
  static void SwitchInactivityTimerOff() {
    SetCtrlAttribute(ModemInactivityTimerPanel(), ModemInactivityTimerControl(), ATTR_ENABLED, 0);
  }
  static bool InactivityTimerOn() {
    int enabled = 0;
    GetCtrlAttribute(ModemInactivityTimerPanel(), ModemInactivityTimerControl(), ATTR_ENABLED,
                     &enabled);
    return enabled != 0;
  }

  // What the run's other tests find as they were.
  KeptValue<float> keptExtraGsm_{extra_gsm};
  KeptValue<int> keptExtraGsmRead_{extra_gsm_leido};
  KeptValue<int> keptFcb_{fcb_enlace};
  KeptSetting keptExtraTimeout_{"SOFTWARE\\Zorvek1\\GSM", "Extra_timeout"};
  Meter meter_;  // outlives the modem's line
  std::unique_ptr<FakeModem> modem_;
  std::unique_ptr<ModemClock> clock_;
  unsigned char reply_[kEngineReplySize] = {};
  int previousPuerto_ = 0;
};

TEST_F(ModemEngine, ModbusRequestDialsOnceAndTheCallCarriesEveryExchange) {
  StartModem({ModemConnect(kBaud)});
  char telefono[44] = "5551234 ext 12";

  ASSERT_EQ(ReadRegisters(telefono), 0);

  EXPECT_STREQ(telefono, kNumber) << "cut at its first blank, in the caller's buffer";
  EXPECT_EQ(modem_->Dials(), std::vector<std::string>{"ATDT5551234"});
  EXPECT_EQ(modem_->Calls(), 1);
  ASSERT_EQ(modem_->MeterRequests().size(), 1u);
  EXPECT_EQ(modem_->MeterRequests()[0], WithCrc(Bytes({1, 4, 0x00, 0x10, 0, 2})));
  EXPECT_EQ(ReplyBytes(7), Bytes({1, 4, 4, 0x00, 0x10, 0x00, 0x11}));
  ExpectCallUp(kNumber, kBaud);
  EXPECT_EQ(LightSequence().back(), 'a');
  EXPECT_EQ(LightSequence().find('d'), std::string::npos) << LightSequence();

  // A write's reply does not count as activity; a read's does.
  SwitchInactivityTimerOff();
  ASSERT_EQ(WriteRegister(telefono), 0);
  EXPECT_EQ(ReplyBytes(8), std::string(8, '\x01'));
  EXPECT_FALSE(InactivityTimerOn());
  ASSERT_EQ(ReadRegisters(telefono), 0);
  EXPECT_TRUE(InactivityTimerOn());
  EXPECT_EQ(modem_->Dials().size(), 1u);
  EXPECT_EQ(modem_->MeterRequests().size(), 3u);
  EXPECT_EQ(modem_->HangUps(), 0);
  ExpectCallUp(kNumber, kBaud);

  // A failed exchange leaves the call up.
  std::remove(CommLogPath().c_str());
  unsigned char request[16] = {1, 4, kBrokenRegisters, 0x00, 0, 2};
  EXPECT_EQ(Quorin_TransmitirDatos(kPort, request, 6, reply_, kBaud, telefono, 1, 0, "", 0), 1);
  EXPECT_NE(ReadCommLog().find("T25"), std::string::npos);
  EXPECT_EQ(modem_->MeterRequests().size(), 5u);
  ExpectCallUp(kNumber, kBaud);

  // After 180 s without an exchange the call is hung up; the next request dials again.
  ASSERT_EQ(UiTest_FireTimer(ModemInactivityTimerPanel(), ModemInactivityTimerControl()), 1);
  EXPECT_EQ(modem_->HangUps(), 1);
  ExpectHungUp();
  ASSERT_EQ(ReadRegisters(telefono), 0);
  EXPECT_EQ(modem_->Dials().size(), 2u);
  EXPECT_EQ(modem_->Calls(), 2);
  ExpectCallUp(kNumber, kBaud);
}

TEST_F(ModemEngine, SecondRequestReusesTheCallOnlyForTheSameNumberPortAndRate) {
  struct Case {
    const char *name;
    const char *number;
    int baud;
    bool reused;
    const char *secondDial;
  };
  const Case cases[] = {
      {"same number and rate", "5551234", 9600, true, nullptr},
      {"same number once cut", "5551234 home", 9600, true, nullptr},
      {"another number", "5559876", 9600, false, "ATDT5559876"},
      {"another rate", "5551234", 19200, false, "ATDT5551234"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StartModem({ModemConnect(9600), ModemConnect(c.baud)});
    char first[44] = "5551234";
    ASSERT_EQ(ReadRegisters(first), 0);
    char second[44];
    std::snprintf(second, sizeof second, "%s", c.number);

    ASSERT_EQ(ReadRegisters(second, c.baud), 0);

    EXPECT_EQ(modem_->MeterRequests().size(), 2u);
    EXPECT_EQ(modem_->Dials().size(), c.reused ? 1u : 2u);
    EXPECT_EQ(modem_->HangUps(), c.reused ? 0 : 1);
    if (c.secondDial) {
      EXPECT_EQ(modem_->Dials().back(), c.secondDial);
    }
    ExpectCallUp(second, c.baud);
    EndModem();
  }
}

TEST_F(ModemEngine, Ft12EnginesShareOneCallAndKeepIt) {
  StartModem({ModemConnect(kBaud)});
  char telefono[44] = "5551234";

  ASSERT_EQ(Ft12LinkReply(telefono), 0);
  EXPECT_EQ(ReplyBytes(6), kLinkReply);
  SwitchInactivityTimerOff();
  ASSERT_EQ(Ft12Fixed(telefono), 0);
  EXPECT_EQ(ReplyBytes(kVariableReply.size()), kVariableReply);
  EXPECT_TRUE(InactivityTimerOn()) << "every reply through a modem restarts the count";
  ASSERT_EQ(Ft12Variable(telefono), 0);

  EXPECT_EQ(modem_->Dials(), std::vector<std::string>{"ATDT5551234"});
  const std::vector<std::string> frames = {
      Bytes({0x10, 0x49, 0x01, 0x00, 0x4A, 0x16, 0x0D}),
      Bytes({0x10, 0x7B, 0x01, 0x00, 0x7C, 0x16, 0x0D}),  // the frame-count bit set
      Bytes({0x68, 0x05, 0x05, 0x68, 0x53, 0x01, 0x00, 0x01, 0x02, 0x57, 0x16, 0x0D}),
  };
  EXPECT_EQ(modem_->MeterRequests(), frames);
  EXPECT_EQ(modem_->HangUps(), 0);
  ExpectCallUp(kNumber, kBaud);
  EXPECT_EQ(LightSequence().find('d'), std::string::npos) << LightSequence();

  // A request to another number hangs this call up before it dials.
  char other[44] = "5559876";
  ASSERT_EQ(Ft12LinkReply(other), 0);
  EXPECT_EQ(modem_->HangUps(), 1);
  EXPECT_EQ(modem_->Dials().back(), "ATDT5559876");
  ExpectCallUp("5559876", kBaud);
}

TEST_F(ModemEngine, FailedDialGivesTheFailureResultAndNoExchange) {
  struct Engine {
    const char *name;
    std::function<int(char *)> run;
  };
  const Engine engines[] = {
      {"multi-link", [this](char *telefono) { return ReadRegisters(telefono); }},
      {"FT1.2 link reply", [this](char *telefono) { return Ft12LinkReply(telefono); }},
      {"FT1.2 fixed", [this](char *telefono) { return Ft12Fixed(telefono); }},
      {"FT1.2 variable", [this](char *telefono) { return Ft12Variable(telefono); }},
  };
  struct Case {
    const char *name;
    ModemScript dialAnswer;
    const char *message;  // the engine's own, "" for none
  };
  const Case cases[] = {
      {"BUSY", {{2, "\r\nBUSY\r\n"}}, ""},
      {"NO CARRIER", {{40, "\r\nNO CARRIER\r\n"}}, ""},
      {"CONNECT at another rate", ModemConnect(2400), "T226 (9600)"},
  };
  for (const Engine &engine : engines) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(engine.name) + ", " + c.name);
      StartModem({c.dialAnswer});
      std::remove(CommLogPath().c_str());
      ClearLight();
      PopupWatcher popups;
      char telefono[44] = "5551234";

      EXPECT_EQ(engine.run(telefono), 1);

      EXPECT_EQ(modem_->Dials().size(), 1u);
      EXPECT_TRUE(modem_->Received().ends_with("ATDT5551234\r")) << "nothing sent after the dial";
      EXPECT_TRUE(modem_->MeterRequests().empty());
      ExpectHungUp();
      EXPECT_EQ(LightSequence(), "") << "the traffic light is left as it was";
      std::string messages = ReadCommLog();
      for (const ShownPopup &popup : popups.shown()) {
        if (!popup.title.starts_with("T21 - ")) continue;  // the dial popup is the dialler's
        std::string text = popup.text;
        std::replace(text.begin(), text.end(), '\n', ' ');  // as the log writes it
        messages += text;
      }
      if (c.message[0] == '\0') {
        EXPECT_EQ(messages, "");
      } else {
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
      }
      EndModem();
    }
  }
}

// Each engine's reply time-out, as it sets it on the port before every read: the baud
// table, the extra time, 1 s for a number not beginning with 6, 5 s for a port above 3.
TEST_F(ModemEngine, ReplyTimeoutFollowsTheBaudTableAndItsAdditions) {
  struct Case {
    const char *name;
    int baud;
    std::function<int(char *, int)> run;
    double seconds;
  };
  const Case cases[] = {
      {"multi-link, 9600", 9600, [this](char *t, int b) { return ReadRegisters(t, b); }, 7.0},
      {"multi-link, 4800", 4800, [this](char *t, int b) { return ReadRegisters(t, b); }, 7.5},
      {"multi-link, 19200 with extra", 19200,
       [this](char *t, int b) { return ReadRegisters(t, b, 1); }, 8.5},
      {"multi-link, outside its table", 38400,
       [this](char *t, int b) { return ReadRegisters(t, b); }, 11.5},
      {"FT1.2 variable, 9600", 9600, [this](char *t, int b) { return Ft12Variable(t, b); }, 7.2},
      {"FT1.2 link reply, 9600", 9600, [this](char *t, int b) { return Ft12LinkReply(t, b); }, 7.0},
      {"FT1.2 fixed, 9600 with extra", 9600,
       [this](char *t, int b) { return Ft12Fixed(t, b, 0.25); }, 7.25},
      {"FT1.2 fixed, 38400", 38400, [this](char *t, int b) { return Ft12Fixed(t, b); }, 6.3},
      {"FT1.2 link reply, outside its table", 250,
       [this](char *t, int b) { return Ft12LinkReply(t, b); }, 11.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StartModem({ModemConnect(c.baud)});
    char telefono[44] = "5551234";
    ASSERT_EQ(c.run(telefono, c.baud), 0);
    EXPECT_DOUBLE_EQ(PortTimeout(), c.seconds);
    EndModem();
  }
}

// The stored extra time is read by whichever engine first calls a number beginning with 6,
// and never again in the run.
TEST_F(ModemEngine, StoredExtraTimeoutIsReadOnceForEveryEngineAndOnlyForMobileNumbers) {
  Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", 3);
  StartModem({ModemConnect(kBaud)});

  char fixed[44] = "5551234";
  ASSERT_EQ(ReadRegisters(fixed), 0);
  EXPECT_EQ(extra_gsm_leido, 0) << "another number never reads the setting";
  EXPECT_DOUBLE_EQ(PortTimeout(), 1.0 + 1.0 + 5.0);

  char mobile[44] = "612345678";
  ASSERT_EQ(Ft12Variable(mobile), 0);
  EXPECT_EQ(modem_->Dials().back(), "ATD612345678");
  EXPECT_EQ(extra_gsm_leido, 1);
  EXPECT_FLOAT_EQ(extra_gsm, 5.0f);
  EXPECT_DOUBLE_EQ(PortTimeout(), 1.2 + 5.0 + 5.0);
  ExpectCallUp("612345678", kBaud);

  // Read once per run, whichever engine comes next.
  Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", 100);
  ASSERT_EQ(Ft12LinkReply(mobile), 0);
  EXPECT_DOUBLE_EQ(PortTimeout(), 1.0 + 5.0 + 5.0);
  ASSERT_EQ(ReadRegisters(mobile, kBaud, 1), 0);
  EXPECT_DOUBLE_EQ(PortTimeout(), 1.0 + 2.0 + 5.0 + 5.0);
  EXPECT_FLOAT_EQ(extra_gsm, 5.0f);
  EXPECT_EQ(modem_->Dials().size(), 2u);
  ExpectCallUp("612345678", kBaud);
}

}  // namespace
