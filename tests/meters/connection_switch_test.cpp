// The main panel's link switch: both kinds of link opened and closed with the panel's
// values, the failure messages, and which controls are dimmed.
#include "meters/zorvek1/connection/connection_switch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "platform/serial/serial.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/pseudo_terminal.h"

namespace {

// With the COM link open only the TCP controls are dimmed. With the TCP link open only the COM
// controls are dimmed. With the switch off none is.
constexpr int kComControls[] = {PRINCIPAL_MODO, PRINCIPAL_VELOCIDAD, PRINCIPAL_PUERTO};
constexpr int kTcpControls[] = {PRINCIPAL_IP, PRINCIPAL_TCP_PUERTO};

class ConnectionSwitch : public ::testing::Test {
 protected:
  // Panel 1 of Zorvek1.uir is loaded and shown. kTestComPort is mapped to the pseudo-terminal's
  // device, so switching on with that port opens a real line.
  void SetUp() override {
    UiTest_ClearPopups();
    panel_ = LoadPanel(0, "Zorvek1.uir", 1);
    ASSERT_GT(panel_, 0);
    DisplayPanel(panel_);
    ASSERT_TRUE(line_.Ok());
    SetComPortDevice(kTestComPort, line_.Device());
  }
  // Closes whatever port the switch left in Puerto, discards the panel and unmaps the test port,
  // so later tests start with no device behind kTestComPort.
  void TearDown() override {
    Quorin_Cerrar_Puerto(Puerto);
    DiscardPanel(panel_);
    SetComPortDevice(kTestComPort, "");
    UiTest_ClearActions();
  }
  // The value is committed through UiTest_CommitValue, which must return 0, rather than set with
  // SetCtrlVal. In IdentityIsReadAtEveryUseOfTheSwitchOnly, Identidad changes only on a Switch
  // call.
  void Switch(int on) { ASSERT_EQ(UiTest_CommitValue(panel_, PRINCIPAL_SWITCH, on), 0); }
  // Starts at -1, so a control whose attribute can't be read counts as not dimmed.
  bool Dimmed(int control) {
    int dimmed = -1;
    GetCtrlAttribute(panel_, control, ATTR_DIMMED, &dimmed);
    return dimmed == 1;
  }
  void ExpectComSettingsDimmed(bool dimmed) {
    for (int c : kComControls) EXPECT_EQ(Dimmed(c), dimmed) << "control " << c;
  }
  void ExpectTcpSettingsDimmed(bool dimmed) {
    for (int c : kTcpControls) EXPECT_EQ(Dimmed(c), dimmed) << "control " << c;
  }
  // Only popups of kind "message" count. Any other kind recorded meanwhile is ignored.
  std::vector<RecordedPopup> Messages() {
    std::vector<RecordedPopup> messages;
    for (const auto &p : UiTest_Popups()) {
      if (p.kind == "message") messages.push_back(p);
    }
    return messages;
  }

  int panel_ = 0;
  PseudoTerminal line_;  // the COM port the switch opens
  NumberedTexts texts_;
  VirtualTime time_;
};

// Mode 0 gives 8N1, mode 1 parity 1, mode 2 parity 2 and mode 3 two stop bits, always at 8 bits.
// TCP_Puerto at 0 and an empty IP show that the COM path was taken.
TEST_F(ConnectionSwitch, ComPortOpensWithTheModesLineSettingsAndCloses) {
  struct Mode {
    int mode, bits, parity, stops;
  };
  for (Mode m : {Mode{0, 8, 0, 1}, Mode{1, 8, 1, 1}, Mode{2, 8, 2, 1}, Mode{3, 8, 0, 2}}) {
    SCOPED_TRACE(m.mode);
    SetCtrlVal(panel_, PRINCIPAL_PUERTO, kTestComPort);
    SetCtrlVal(panel_, PRINCIPAL_VELOCIDAD, 19200);
    SetCtrlVal(panel_, PRINCIPAL_MODO, m.mode);
    Switch(1);
    EXPECT_EQ(ComIsOpen(kTestComPort), 1);
    EXPECT_EQ(Puerto, kTestComPort);
    EXPECT_EQ(Velocidad, 19200);
    EXPECT_EQ(Bits, m.bits);
    EXPECT_EQ(Paridad, m.parity);
    EXPECT_EQ(Stops, m.stops);
    EXPECT_EQ(TCP_Puerto, 0);
    EXPECT_STREQ(IP, "");
    ExpectComSettingsDimmed(false);
    ExpectTcpSettingsDimmed(true);
    Switch(0);
    EXPECT_EQ(ComIsOpen(kTestComPort), 0);
    ExpectComSettingsDimmed(false);
    ExpectTcpSettingsDimmed(false);
  }
  EXPECT_TRUE(Messages().empty());
}

// The mapped device doesn't exist, so the open fails. Exactly one message appears, with the serial
// layer's own text for RS232_ERR_OPEN_FAILED. The TCP controls stay dimmed as for an open COM
// link, and switching off adds no second message.
TEST_F(ConnectionSwitch, FailedComOpenShowsTheSerialErrorText) {
  SetComPortDevice(kTestComPort, "/nonexistent/ttyUSB9");
  SetCtrlVal(panel_, PRINCIPAL_PUERTO, kTestComPort);
  Switch(1);
  auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Apertura del Puerto");
  EXPECT_EQ(messages[0].text, GetRS232ErrorString(RS232_ERR_OPEN_FAILED));
  ExpectComSettingsDimmed(false);
  ExpectTcpSettingsDimmed(true);
  Switch(0);  // closes nothing, quietly
  EXPECT_EQ(Messages().size(), 1u);
}

// Port 99 sends the switch down the TCP path to the simulated meter's RTU-over-TCP port. A read of
// 60 registers from address 6 then has to succeed through the same globals the switch filled.
TEST_F(ConnectionSwitch, TcpLinkReachesTheMeterAndCloses) {
  PeerProcess meter;
  ASSERT_TRUE(StartSimulatedMeter(meter));
  SetCtrlVal(panel_, PRINCIPAL_PUERTO, 99);
  SetCtrlVal(panel_, PRINCIPAL_IP, "127.0.0.1");
  SetCtrlVal(panel_, PRINCIPAL_TCP_PUERTO, meter.rtuTcpPort);
  Switch(1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(TCPConnectionAlive(TCP_handle), 1);
  EXPECT_EQ(Contador_TCP, 1);
  EXPECT_STREQ(IP, "127.0.0.1");
  EXPECT_EQ(TCP_Puerto, meter.rtuTcpPort);
  ExpectComSettingsDimmed(true);
  ExpectTcpSettingsDimmed(false);

  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(Identidad & 0xFF, 4, 6, 60, request);
  EXPECT_EQ(Quorin_Transmitir_Modbus(Puerto, request, 6, reply, 0, 1, Telefono, TCP_Puerto, IP), 1);

  // The handle is copied before switching off, so the closed connection can still be checked
  // afterwards.
  unsigned int handle = TCP_handle;
  Switch(0);
  EXPECT_EQ(TCPConnectionAlive(handle), 0);
  ExpectComSettingsDimmed(false);
  ExpectTcpSettingsDimmed(false);
}

// An empty IP makes the connect fail with the "TCP Client" message. The switch still reads 1 and
// the panel is dimmed as for an open TCP link.
TEST_F(ConnectionSwitch, FailedConnectIsReportedAndTheSwitchStaysOn) {
  SetCtrlVal(panel_, PRINCIPAL_PUERTO, 99);
  SetCtrlVal(panel_, PRINCIPAL_IP, "");
  Switch(1);
  auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "TCP Client");
  EXPECT_EQ(messages[0].text, "Connection to server failed !");
  int on = 0;
  GetCtrlVal(panel_, PRINCIPAL_SWITCH, &on);
  EXPECT_EQ(on, 1);
  ExpectComSettingsDimmed(true);
  ExpectTcpSettingsDimmed(false);
}

// Identidad takes the panel's value when the switch is used, on and off. Changing the control in
// between leaves it at 5 until the switch is turned off.
TEST_F(ConnectionSwitch, IdentityIsReadAtEveryUseOfTheSwitchOnly) {
  SetCtrlVal(panel_, PRINCIPAL_PUERTO, kTestComPort);
  SetCtrlVal(panel_, PRINCIPAL_IDENTIDAD, 5);
  Switch(1);
  EXPECT_EQ(Identidad, 5);
  SetCtrlVal(panel_, PRINCIPAL_IDENTIDAD, 9);
  EXPECT_EQ(Identidad, 5);
  Switch(0);
  EXPECT_EQ(Identidad, 9);
}

}  // namespace
