// The modem dialler, its hang-ups and the inactivity hang-up, against a scripted modem on
// the other side of a pseudo-terminal. The dialogue runs in virtual time: the modem answers
// whenever the dialler sleeps, at the virtual time its script gives.
#include "link/modem/modem.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/live/link_state.h"
#include "link/modem/dump_switches.h"
#include "link/tray/tray_icons.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "platform/tray/tray.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "tests/support/fake_modem.h"
#include "tests/support/kept_state.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/pseudo_terminal.h"

namespace {

constexpr int kModemPort = 41;
constexpr int kLivePort = 42;

// The tray icon's file name for the modem: the tests expect phone_b.ico while a call is up and
// phone_c.ico once it is hung up.
std::string ModemIcon() { return TrayIconState(icono_modem_barra_tareas).iconFile; }

// Runs `action` at the first operator wait at which `ready` holds.
void WhenReady(std::function<bool()> ready, std::function<void()> action) {
  // Each registered action is used by one operator wait, so while `ready` is false this
  // re-registers itself for the next wait. The lambdas are copied in because they run after
  // WhenReady has returned.
  UiTest_WhenWaiting([ready, action] {
    if (ready()) {
      action();
    } else {
      WhenReady(ready, action);
    }
  });
}

void PressCancel() {
  // The dial popup's one button cancels a dial or, during the failure display, closes that
  // display.
  const ModemDialPopup popup = ModemDialPopupNow();
  UiTest_Commit(popup.panel, popup.button);
}

// An engine's side of a modem call: stores the call, opens the port, dials.
class ModemCall : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tray icons are made once per run; a zero handle means they do not exist yet. Puerto is
    // saved and zeroed so that no live-link port is in play unless a test sets one, and queued UI
    // actions and the failed-call count are cleared so that ExpectPopupGone sees only this test's.
    if (icono_modem_barra_tareas == 0) Quorin_GEN_Presenta_iconos_comunicaciones();
    previousPuerto_ = Puerto;
    Puerto = 0;
    UiTest_ClearActions();
    UiTest_ResetFailedCalls();
  }

  void TearDown() override {
    // Leftover operator-wait actions are dropped first so none fires during the hang-up. The
    // hang-up runs while the modem's clock is still in place, and the clock is restored only if
    // StartModem swapped it. Both ports are closed and unbound before the modem that owns the
    // device goes.
    UiTest_ClearActions();
    Quorin_Colgar_Modem();
    if (clock_) SetClock(previousClock_);
    clock_.reset();
    for (int port : {kModemPort, kLivePort}) {
      if (ComIsOpen(port)) CloseCom(port);
      SetComPortDevice(port, "");
    }
    modem_.reset();
    Puerto = previousPuerto_;
  }

  // A modem with the given answers on kModemPort, opened as the engines open it.
  void StartModem(ModemScript atAnswer, ModemScript dialAnswer) {
    // The modem is made before the clock, which is built on it. SetClock hands back the clock it
    // replaced, kept for TearDown. The port is opened at 9600 baud, 8 data bits, 1 stop bit, with
    // 512-byte queues.
    modem_ = std::make_unique<FakeModem>(std::move(atAnswer),
                                         std::vector<ModemScript>{std::move(dialAnswer)});
    ASSERT_TRUE(modem_->Ok());
    clock_ = std::make_unique<ModemClock>(*modem_, kModemPort);
    previousClock_ = SetClock(clock_.get());
    ASSERT_EQ(SetComPortDevice(kModemPort, modem_->Device()), 0);
    ASSERT_EQ(OpenComConfig(kModemPort, "", 9600, 0, 8, 1, 512, 512), 0);
  }

  int Dial(const std::string &number) {
    // The call record is filled before dialling, as an engine does. A hang-up empties telefono,
    // which ExpectHungUp checks, and snprintf cuts a number longer than the record.
    std::snprintf(modem_ultima_conexion.telefono, sizeof modem_ultima_conexion.telefono, "%s",
                  number.c_str());
    modem_ultima_conexion.puerto = kModemPort;
    modem_ultima_conexion.velocidad = 9600;
    return Quorin_Conectar_con_modem(kModemPort, number.c_str());
  }

  void ExpectHungUp() {
    EXPECT_FALSE(ComIsOpen(kModemPort));
    EXPECT_EQ(modem_conectado, 0);
    EXPECT_EQ(ModemIcon(), "phone_c.ico");
    EXPECT_STREQ(modem_ultima_conexion.telefono, "");
  }

  void ExpectPopupGone() {
    EXPECT_EQ(ModemDialPopupNow().panel, 0);
    EXPECT_EQ(GetActivePopup(), 0);
    // A UI call that failed, such as one on a panel already gone, counts here; only the first
    // logged failure is printed.
    EXPECT_EQ(UiTest_FailedCalls(), 0)
        << (UiTest_FailedCallLog().empty() ? std::string() : UiTest_FailedCallLog().front());
  }

  std::unique_ptr<FakeModem> modem_;
  std::unique_ptr<ModemClock> clock_;
  Clock *previousClock_ = nullptr;
  int previousPuerto_ = 0;
  NumberedTexts texts_;
};

// Names each case of a table after its description: letters and digits, the rest
// underscores.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case> &param) const {
    // For example, "OK then CONNECT 9600" becomes "OK_then_CONNECT_9600", since gtest takes only
    // letters, digits and underscores in case names.
    std::string name = param.param.name;
    for (char &c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
};

struct DialCase {
  const char *name;
  ModemScript atAnswer;
  ModemScript dialAnswer;
  // The rate the modem reported on CONNECT (0 when it gave none), or a negative failure code.
  int result;
  const char *status;  // the last status line shown
  std::string number = "5551234";
  // nullptr when no dial may reach the modem at all.
  const char *command = "ATDT5551234\r";
};
// Lets gtest show a failing case by its name instead of its bytes.
void PrintTo(const DialCase &c, std::ostream *os) { *os << c.name; }

std::vector<DialCase> DialCases() {
  // 300 characters of chatter before the BUSY word, to check that the word is still found after a
  // long answer.
  const std::string noise(300, '.');
  // Script times are virtual seconds. "OK" at 4.0 s falls within the fifth and last one-second
  // poll, while "OK" at 5.0 s misses it and gives -2 without a dial.
  return {
      {"OK then CONNECT 9600", kModemOk, {{0, "\r\nCONNECT 9600\r\n"}}, 9600, "T144 9600 bps"},
      {"mobile number",
       kModemOk,
       {{0, "\r\nCONNECT 9600\r\n"}},
       9600,
       "T144 9600 bps",
       "612345678",
       "ATD612345678\r"},
      {"dial modifiers",
       kModemOk,
       {{0, "\r\nCONNECT 2400\r\n"}},
       2400,
       "T144 2400 bps",
       "0W,*31#P555+1",
       "ATDT0W,*31#P555+1\r"},
      {"OK at the fifth poll",
       {{4.0, "\r\nOK\r\n"}},
       {{0, "\r\nCONNECT 9600\r\n"}},
       9600,
       "T144 9600 bps"},
      {"OK at the sixth poll", {{5.0, "\r\nOK\r\n"}}, {}, -2, "T140", "5551234", nullptr},
      {"silence after AT", {}, {}, -2, "T140", "5551234", nullptr},
      {"silence after the dial", kModemOk, {}, -3, "T139"},
      {"BUSY", kModemOk, {{2, "\r\nBUSY\r\n"}}, -4, "T145"},
      {"NO ANSWER", kModemOk, {{30, "\r\nNO ANSWER\r\n"}}, -5, "T146"},
      {"NO DIALTONE", kModemOk, {{0, "\r\nNO DIALTONE\r\n"}}, -6, "T147"},
      {"NO DIAL TONE", kModemOk, {{0, "\r\nNO DIAL TONE\r\n"}}, -6, "T147"},
      {"NO CARRIER", kModemOk, {{40, "\r\nNO CARRIER\r\n"}}, -7, "T148"},
      {"ERROR", kModemOk, {{0, "\r\nERROR\r\n"}}, -8, "T149"},
      {"BUSY beside CONNECT", kModemOk, {{0, "\r\nCONNECT 9600\r\nBUSY\r\n"}}, -4, "T145"},
      {"CONNECT split from its rate",
       kModemOk,
       {{0, "\r\nCONNECT"}, {0.3, " 9600\r\n"}},
       9600,
       "T144 9600 bps"},
      {"CONNECT split inside the word",
       kModemOk,
       {{0, "\r\nCONN"}, {2, "ECT 14400\r\n"}},
       14400,
       "T144 14400 bps"},
      {"CONNECT and a line end only", kModemOk, {{0, "\r\nCONNECT\r\n"}}, 0, "T144 0 bps"},
      {"CONNECT whose rate never comes", kModemOk, {{0, "\r\nCONNECT"}}, 0, "T144 0 bps"},
      {"rate with a protocol", kModemOk, {{0, "\r\nCONNECT 9600/ARQ\r\n"}}, 9600, "T144 9600 bps"},
      {"word after long chatter", kModemOk, {{0, noise}, {1, "\r\nBUSY\r\n"}}, -4, "T145"},
  };
}

// Each answer in a call of its own: a fresh fixture, so no case sees what an earlier one left.
class ModemAnswer : public ModemCall, public ::testing::WithParamInterface<DialCase> {};

TEST_P(ModemAnswer, GivesTheRateOrItsFailure) {
  const DialCase &c = GetParam();
  StartModem(c.atAnswer, c.dialAnswer);

  const int result = Dial(c.number);

  EXPECT_EQ(result, c.result);
  ASSERT_FALSE(clock_->Statuses().empty());
  // Every dial shows T141 first, whatever follows.
  EXPECT_EQ(clock_->Statuses().front(), "T141");
  EXPECT_EQ(clock_->Statuses().back(), c.status);
  if (c.command != nullptr) {
    // The dial has to follow the "AT" line directly, with nothing sent between them.
    EXPECT_NE(modem_->Received().find(std::string("\rAT\r") + c.command), std::string::npos)
        << modem_->Received();
  } else {
    EXPECT_EQ(modem_->Received().find("ATD"), std::string::npos);
  }
  // A result of 0 (CONNECT without a rate) still counts as a call that is up.
  if (result >= 0) {
    EXPECT_TRUE(ComIsOpen(kModemPort));
    EXPECT_EQ(modem_conectado, 1);
    EXPECT_EQ(ModemIcon(), "phone_b.ico");
  } else {
    ExpectHungUp();
  }
  ExpectPopupGone();
}

INSTANTIATE_TEST_SUITE_P(Dials, ModemAnswer, ::testing::ValuesIn(DialCases()), CaseName());

TEST_F(ModemCall, FailureStatusStaysUpForFiveSeconds) {
  StartModem({}, {});
  const int result = Dial("5551234");
  EXPECT_EQ(result, -2);
  // Four set-up pauses (0.5 s), five polls for "OK", the failure display, the hang-up.
  EXPECT_GE(clock_->Now(), 0.5 + 5.0 + 5.0);
  EXPECT_LE(clock_->Now(), 0.5 + 5.0 + 5.0 + 0.5);
}

struct DumpCase {
  const char *name;
  int decimal;
  int hexadecimal;
  bool printed;
};
void PrintTo(const DumpCase &c, std::ostream *os) { *os << c.name; }

class ModemDump : public ModemCall, public ::testing::WithParamInterface<DumpCase> {
 protected:
  // The dump switches are process-wide, so they are restored for the run's other tests.
  KeptValue<int> keptDecimal_{volcado_decimal};
  KeptValue<int> keptHexadecimal_{volcado_hexadecimal};
};

// Either dump switch prints the modem's answers to standard output, neither prints nothing.
TEST_P(ModemDump, SwitchesPrintTheModemsAnswers) {
  const DumpCase &c = GetParam();
  StartModem(kModemOk, {{0, "\r\nCONNECT 9600\r\n"}});
  volcado_decimal = c.decimal;
  volcado_hexadecimal = c.hexadecimal;
  ::testing::internal::CaptureStdout();
  const int result = Dial("5551234");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, 9600);
  // Each switch prints the command's echo followed by the modem's answer, under a heading for the
  // initialisation and another for the dial.
  EXPECT_EQ(printed, c.printed ? "Respuesta inicialización del módem : AT\r\r\nOK\r\n\n"
                                 "Respuesta módem : ATDT5551234\r\r\nCONNECT 9600\r\n\n"
                               : "");
}

INSTANTIATE_TEST_SUITE_P(Switches, ModemDump,
                         ::testing::Values(DumpCase{"decimal", 1, 0, true},
                                           DumpCase{"hexadecimal", 0, 1, true},
                                           DumpCase{"neither", 0, 0, false}),
                         CaseName());

struct NumberCase {
  const char *name;
  std::string number;
};
void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }

class ModemNumber : public ModemCall, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ModemNumber, ThatCouldCarryACommandNeverReachesTheModem) {
  StartModem(kModemOk, {{0, "\r\nCONNECT 9600\r\n"}});
  // The modem is told to expect no opening commands: a refused number is turned away before even
  // "AT" is sent.
  modem_->ExpectOpeningCommands(0);

  // A refused number gives the same result (-8) and status (T149) as an ERROR answer.
  EXPECT_EQ(Dial(GetParam().number), -8);

  EXPECT_EQ(modem_->Received(), "");
  ASSERT_FALSE(clock_->Statuses().empty());
  EXPECT_EQ(clock_->Statuses().back(), "T149");
  ExpectHungUp();
  ExpectPopupGone();
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ModemNumber,
    ::testing::Values(NumberCase{"a carriage return and a command", "555\rATH"},
                      NumberCase{"a semicolon", "5551234;"},
                      NumberCase{"a semicolon and a command", "555;ATZ"},
                      NumberCase{"a blank", "555 1234"}, NumberCase{"empty", ""},
                      // one more digit than a call record holds
                      NumberCase{"too long", std::string(kModemNumberSize, '5')},
                      NumberCase{"a letter", "555A"}, NumberCase{"a line feed", "555\n"}),
    CaseName());

TEST_F(ModemCall, CancelWhileTheModemIsSilentReturnsWithinAPoll) {
  StartModem({}, {});
  // The first wait comes right after "AT", and is left alone so that Cancel lands on the first
  // poll.
  UiTest_WhenWaiting([] {});        // the wait right after "AT"
  UiTest_WhenWaiting(PressCancel);  // the first poll

  EXPECT_EQ(Dial("5551234"), -1);

  // Set-up pauses (0.5 s), one poll, the hang-up's pause.
  EXPECT_LE(clock_->Now(), 0.5 + 1.0 + 0.1 + 1e-6);
  ExpectHungUp();
  ExpectPopupGone();
}

TEST_F(ModemCall, CancelWhileWaitingForTheCallReturns) {
  StartModem(kModemOk, {{100, "\r\nCONNECT 9600\r\n"}});
  // Raw pointers are captured so that the queued lambdas reach the modem and clock without going
  // through the fixture.
  FakeModem *modem = modem_.get();
  ModemClock *clock = clock_.get();
  // Cancel is pressed 3 s after the dial, while CONNECT is still 97 s away, and the dial must
  // return within the following 2 s.
  WhenReady([modem,
             clock] { return modem->DialSeenAt() >= 0 && clock->Now() >= modem->DialSeenAt() + 3; },
            PressCancel);

  EXPECT_EQ(Dial("5551234"), -1);

  EXPECT_LT(clock_->Now(), modem_->DialSeenAt() + 5);
  ExpectHungUp();
  ExpectPopupGone();
}

TEST_F(ModemCall, ClosingTheFailureDisplayEndsItAtOnce) {
  StartModem(kModemOk, {{0, "\r\nBUSY\r\n"}});
  std::string buttonLabel;
  WhenReady(
      [] {
        const ModemDialPopup popup = ModemDialPopupNow();
        char line[64] = "";
        GetCtrlVal(popup.panel, popup.status, line, sizeof line);
        // The failure display has begun once the status line reads T145.
        return std::string(line) == "T145";
      },
      [&buttonLabel] {
        const ModemDialPopup popup = ModemDialPopupNow();
        char label[64] = "";
        GetCtrlAttribute(popup.panel, popup.button, ATTR_LABEL_TEXT, label, sizeof label);
        buttonLabel = label;
        PressCancel();
      });

  EXPECT_EQ(Dial("5551234"), -4);

  // During the failure display the button carries T5, and pressing it ends the display at once,
  // well before the five seconds it would otherwise stay up.
  EXPECT_EQ(buttonLabel, "T5");
  EXPECT_LT(clock_->Now() - modem_->DialSeenAt(), 1.0 + 0.5);
  ExpectHungUp();
  ExpectPopupGone();
}

TEST_F(ModemCall, InactivityTickDuringADialLeavesTheCallAlone) {
  StartModem(kModemOk, {{200, "\r\nCONNECT 9600\r\n"}});
  FakeModem *modem = modem_.get();
  ModemClock *clock = clock_.get();
  int fired = 0;
  WhenReady(
      [modem, clock] {
        // The tick is fired after a full inactivity interval of dialling, still before the CONNECT
        // scripted at 200 s.
        return modem->DialSeenAt() >= 0 &&
               clock->Now() >= modem->DialSeenAt() + kModemInactivitySeconds;
      },
      [&fired] {
        fired = UiTest_FireTimer(ModemInactivityTimerPanel(), ModemInactivityTimerControl());
      });

  EXPECT_EQ(Dial("5551234"), 9600);

  // The timer handler ran (1), yet the dial still completed and the call stayed up.
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(ComIsOpen(kModemPort));
  EXPECT_EQ(modem_conectado, 1);
  EXPECT_EQ(ModemIcon(), "phone_b.ico");
}

TEST_F(ModemCall, InactivityTickHangsUpOnceThenStaysOff) {
  StartModem(kModemOk, {{0, "\r\nCONNECT 9600\r\n"}});
  ASSERT_EQ(Dial("5551234"), 9600);
  const int panel = ModemInactivityTimerPanel();
  const int timer = ModemInactivityTimerControl();
  int enabled = 0;
  double interval = 0;
  GetCtrlAttribute(panel, timer, ATTR_ENABLED, &enabled);
  GetCtrlAttribute(panel, timer, ATTR_INTERVAL, &interval);
  // A connected call switches the inactivity timer on, with its interval set to
  // kModemInactivitySeconds, on a panel that stays hidden.
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(interval, kModemInactivitySeconds);
  EXPECT_FALSE(IsPanelVisible(panel));

  EXPECT_EQ(UiTest_FireTimer(panel, timer), 1);
  ExpectHungUp();
  GetCtrlAttribute(panel, timer, ATTR_ENABLED, &enabled);
  EXPECT_EQ(enabled, 0);
  // Once hung up the timer is off, so a second firing does nothing and returns 0.
  EXPECT_EQ(UiTest_FireTimer(panel, timer), 0);

  // Resetting inactivity switches the same timer back on, on the same panel.
  Resetea_inactividad_modem();
  GetCtrlAttribute(panel, timer, ATTR_ENABLED, &enabled);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(ModemInactivityTimerPanel(), panel) << "the timer is built once";
}

TEST_F(ModemCall, TrayHangUpClosesOnlyThePortOfAModemCall) {
  StartModem(kModemOk, {{0, "\r\nCONNECT 9600\r\n"}});
  ASSERT_EQ(Dial("5551234"), 9600);

  // Clicks and the menu's first item change nothing.
  TraySimulateEvent(icono_modem_barra_tareas, EVENT_TRAY_LEFT_CLICK, 0);
  // A left click and menu item 1 leave the call as it is; only item 3 hangs up.
  TraySimulateEvent(icono_modem_barra_tareas, EVENT_TRAY_MENU_ITEM, 1);
  EXPECT_TRUE(ComIsOpen(kModemPort));
  EXPECT_EQ(modem_conectado, 1);

  TraySimulateEvent(icono_modem_barra_tareas, EVENT_TRAY_MENU_ITEM, 3);
  ExpectHungUp();
}

TEST_F(ModemCall, HangUpsWithoutACallTouchNoPort) {
  // The live link holds a COM port that an earlier modem call also used.
  PseudoTerminal live;
  ASSERT_TRUE(live.Ok());
  // The live link holds port 42, and both Puerto and the call record point at it, so a hang-up
  // that closed the port of the last call would close the live link's.
  ASSERT_EQ(SetComPortDevice(kLivePort, live.Device()), 0);
  ASSERT_EQ(OpenComConfig(kLivePort, "", 9600, 0, 8, 1, 512, 512), 0);
  Puerto = kLivePort;
  modem_ultima_conexion.puerto = kLivePort;
  VirtualClock clock;
  Clock *previous = SetClock(&clock);

  struct Case {
    const char *name;
    std::function<void()> hangUp;
  };
  const Case cases[] = {
      {"engine", [] { Quorin_Colgar_Modem(); }},
      {"tray", [] { TraySimulateEvent(icono_modem_barra_tareas, EVENT_TRAY_MENU_ITEM, 3); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A number is written into the record before each case, so that each hang-up has a call record
    // to clear.
    std::snprintf(modem_ultima_conexion.telefono, sizeof modem_ultima_conexion.telefono, "555");
    const double before = clock.TotalSlept();
    c.hangUp();
    EXPECT_TRUE(ComIsOpen(kLivePort));
    // Each hang-up sleeps exactly 0.1 s of virtual time, even with no call to end.
    EXPECT_EQ(clock.TotalSlept() - before, 0.1);
    EXPECT_EQ(ModemIcon(), "phone_c.ico");
    EXPECT_STREQ(modem_ultima_conexion.telefono, "");
    EXPECT_EQ(modem_conectado, 0);
  }
  SetClock(previous);
}

TEST_F(ModemCall, TrayHangUpLeavesAPortTheLiveLinkHasTakenOver) {
  StartModem(kModemOk, {{0, "\r\nCONNECT 9600\r\n"}});
  ASSERT_EQ(Dial("5551234"), 9600);
  // The connection switch opens the same port for the live link, which reopens it.
  Puerto = kModemPort;
  // Quorin_Abrir_Puerto reopens port 41 at 19200 baud for the live link, after the call has opened
  // it.
  ASSERT_EQ(Quorin_Abrir_Puerto(kModemPort, 19200, 8, 0, 1, 0, ""), 0);

  TraySimulateEvent(icono_modem_barra_tareas, EVENT_TRAY_MENU_ITEM, 3);

  // The port stays open for the live link, but the call is counted as ended.
  EXPECT_TRUE(ComIsOpen(kModemPort));
  EXPECT_EQ(modem_conectado, 0);
  EXPECT_EQ(ModemIcon(), "phone_c.ico");
  Quorin_Cerrar_Puerto(kModemPort);
}

TEST_F(ModemCall, TrayHangUpEndsACallOnAPortTheLiveLinkUsedBefore) {
  StartModem(kModemOk, {{0, "\r\nCONNECT 9600\r\n"}});
  // The live link ran on this port and was switched off; its port number stays.
  Puerto = kModemPort;
  // The live link opens and closes the port before the call opens it again, so Puerto still names
  // it while no live link holds it.
  ASSERT_EQ(Quorin_Abrir_Puerto(kModemPort, 19200, 8, 0, 1, 0, ""), 0);
  Quorin_Cerrar_Puerto(kModemPort);
  ASSERT_EQ(OpenComConfig(kModemPort, "", 9600, 0, 8, 1, 512, 512), 0);
  ASSERT_EQ(Dial("5551234"), 9600);

  TraySimulateEvent(icono_modem_barra_tareas, EVENT_TRAY_MENU_ITEM, 3);

  // With the live link closed, a tray hang-up closes the call's port.
  ExpectHungUp();
}

TEST_F(ModemCall, ACallThatReopensTheLiveLinksPortIsHungUpFromTheTray) {
  StartModem(kModemOk, {{0, "\r\nCONNECT 9600\r\n"}});
  Puerto = kModemPort;
  ASSERT_EQ(Quorin_Abrir_Puerto(kModemPort, 19200, 8, 0, 1, 0, ""), 0);
  // The call opens the port again after the live link: it is the call's now.
  ASSERT_EQ(OpenComConfig(kModemPort, "", 9600, 0, 8, 1, 512, 512), 0);
  ASSERT_EQ(Dial("5551234"), 9600);

  TraySimulateEvent(icono_modem_barra_tareas, EVENT_TRAY_MENU_ITEM, 3);

  ExpectHungUp();
}

}  // namespace
