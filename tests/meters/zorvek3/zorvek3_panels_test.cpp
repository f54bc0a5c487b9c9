// The Zorvek3 library's user-interface helpers on the real panels of "Zorvek3.uir", under a
// run time that counts every failed call: the label setters (with a text table whose entry
// n reads "T<n>", so every caption shows which text reached it), the link switch of the
// main panel, and the about box.
#include "meters/zorvek3/zorvek3_panels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "link/live/link_state.h"
#include "meters/common/build_texts.h"
#include "meters/zorvek3/about/about_box.h"
#include "meters/zorvek3/commands/zorvek3_commands.h"
#include "meters/zorvek3/connection/connection_switch.h"
#include "meters/zorvek3/labels/label_setters.h"
#include "platform/serial/serial.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"
#include "tests/support/panel_texts.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/register_map_view.h"

namespace {

// One entry of a ring control as RingItems reads it: the caption and the integer value attached to
// it.
struct Item {
  std::string label;
  int value;
};

// Walks the ring by index from 0 to the item count, reading each caption and value. If the count
// call fails, the count stays 0 and the list is empty. A caption or value call that fails leaves
// "" or -1 in that entry, so the comparison with the expected items shows it.
std::vector<Item> RingItems(int panel, int control) {
  int count = 0;
  GetNumListItems(panel, control, &count);
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) {
    char label[128] = "";
    int value = -1;
    GetLabelFromIndex(panel, control, i, label, sizeof label);
    GetValueFromIndex(panel, control, i, &value);
    items.push_back({label, value});
  }
  return items;
}

// Field-by-field equality and a "label=value" printer, found by argument lookup, so EXPECT_EQ can
// compare and print whole vectors of Item.
bool operator==(const Item &a, const Item &b) { return a.label == b.label && a.value == b.value; }
void PrintTo(const Item &i, std::ostream *os) { *os << i.label << "=" << i.value; }

// Each test starts with no recorded popups and a zero failed-call count. Every panel loaded
// through Load is discarded at the end, and FailedCalls turns the run time's failure log into one
// line per call for assertion messages.
class PanelesZorvek3 : public ::testing::Test {
 protected:
  void SetUp() override {
    // Popups and failures left by an earlier test would otherwise count against this one.
    UiTest_ClearPopups();
    UiTest_ResetFailedCalls();
  }
  void TearDown() override {
    for (int p : loaded_) DiscardPanel(p);
  }
  // Loads panel `number` of the Zorvek3 file as a top-level panel (parent 0). Only positive
  // handles are kept for TearDown, so a failed load goes back to the caller to assert on and is
  // never discarded.
  int Load(int number) {
    const int panel = LoadPanel(0, kPanelFileZorvek3, number);
    if (panel > 0) loaded_.push_back(panel);
    return panel;
  }
  std::string FailedCalls() {
    std::string all;
    for (const auto &call : UiTest_FailedCallLog()) all += call + "\n";
    return all;
  }

  NumberedTexts texts_;
  std::vector<int> loaded_;
};

// One case per label setter: the trace name, the setter, the panel number in the file and the
// captions it must leave. An expected text such as "T403 (%)" is entry 403 followed by fixed text,
// "T253 T394" is two entries joined by a space, and a text with no T-number, as the XK1 title, is
// a fixed caption. The list is built once, on the first call.
const std::vector<SetterCase> &Setters() {
  using R = Read;
  static const std::vector<SetterCase> cases = {
      {"PRINCIPAL",
       Zorvek3_Poner_Etiquetas_PRINCIPAL,
       ZK3_PANEL_PRINCIPAL,
       {{R::kLabel, 2, "T17"},
        {R::kLabel, 3, "T7"},
        {R::kLabel, 4, "T280"},
        {R::kLabel, 5, "T393"},
        {R::kLabel, 7, "T1"},
        {R::kLabel, 8, "T2"},
        {R::kLabel, 9, "T319"},
        {R::kLabel, 10, "T250"},
        {R::kLabel, 11, "T402"},
        {R::kLabel, 12, "T403"},
        {R::kLabel, 13, "T15"},
        {R::kLabel, 14, "T404"},
        {R::kLabel, 15, "T405"},
        {R::kLabel, 16, "T225"},
        {R::kLabel, 17, "T406"},
        {R::kLabel, 18, "T300"},
        {R::kMenu, 2, "T341"},
        {R::kMenu, 8, "T18"}}},
      {"CALIDAD",
       Zorvek3_Poner_Etiquetas_CALIDAD,
       ZK3_PANEL_CALIDAD,
       {{R::kTitle, 0, "T402"},
        {R::kValue, 17, "T407"},
        {R::kValue, 16, "T408"},
        {R::kValue, 19, "T409"}}},
      {"CONFIGURACION",
       Zorvek3_Poner_Etiquetas_CONFIGURACION,
       ZK3_PANEL_CONFIGURACION,
       {{R::kTitle, 0, "T1"}}},
      {"Config_RELES",
       Zorvek3_Poner_Etiquetas_Config_RELES,
       ZK3_PANEL_RELES,
       {{R::kTitle, 0, "T1"}}},
      {"DEMANDA",
       Zorvek3_Poner_Etiquetas_DEMANDA,
       ZK3_PANEL_DEMANDA,
       {{R::kTitle, 0, "T319"},
        {R::kValue, 21, "T258"},
        {R::kValue, 22, "T320"},
        {R::kValue, 27, "T252"},
        {R::kLabel, 28, "T406"}}},
      {"ENERGIAS",
       Zorvek3_Poner_Etiquetas_ENERGIAS,
       ZK3_PANEL_ENERGIAS,
       {{R::kTitle, 0, "T15"},
        {R::kValue, 32, "T400"},
        {R::kValue, 34, "T410"},
        {R::kLabel, 2, "T253 T394"},
        {R::kLabel, 3, "T253 T15"},
        {R::kLabel, 30, "T92"}}},
      {"Energias_TARIFAS",
       Zorvek3_Poner_Etiquetas_Energias_TARIFAS,
       ZK3_PANEL_TARIFAS,
       {{R::kTitle, 0, "T92"}, {R::kLabel, 5, "T15 (T92)"}}},
      {"Energia_COSTES",
       Zorvek3_Poner_Etiquetas_Energia_COSTES,
       ZK3_PANEL_COSTES,
       {{R::kTitle, 0, "T15"}}},
      {"Energias_CO2",
       Zorvek3_Poner_Etiquetas_Energias_CO2,
       ZK3_PANEL_CO2,
       {{R::kTitle, 0, "T15"}}},
      {"HARMONICOS",
       Zorvek3_Poner_Etiquetas_HARMONICOS,
       ZK3_PANEL_HARMONICOS,
       {{R::kTitle, 0, "T403"}, {R::kLabel, 5, "T403 (%)"}}},
      {"Harmonicos_HARMGRAPH",
       Zorvek3_Poner_Etiquetas_Harmonicos_HARMGRAPH,
       ZK3_PANEL_HARMGRAPH,
       {{R::kTitle, 0, "T403"}}},
      {"MAXMIN", Zorvek3_Poner_Etiquetas_MAXMIN, ZK3_PANEL_MAXMIN, {{R::kTitle, 0, "T250"}}},
      {"MODULOS", Zorvek3_Poner_Etiquetas_MODULOS, ZK3_PANEL_MODULOS, {{R::kTitle, 0, "T404"}}},
      {"TOMADATOS",
       Zorvek3_Poner_Etiquetas_TOMADATOS,
       ZK3_PANEL_TOMADATOS,
       {{R::kTitle, 0, "T2"},
        {R::kValue, 5, "T12 (V)"},
        {R::kValue, 20, "T13 (A)"},
        {R::kValue, 19, "T166"}}},
      {"VERSION", Zorvek3_Poner_Etiquetas_VERSION, ZK3_PANEL_VERSION, {{R::kTitle, 0, "T405"}}},
      {"XK1",
       Zorvek3_Poner_Etiquetas_XK1,
       ZK3_PANEL_XK1,
       {{R::kTitle, 0, "Logger module XK1"},
        {R::kValue, 11, "T45"},
        {R::kValue, 15, "T46"},
        {R::kLabel, 16, "T237 (min)"}}},
      {"XK5",
       Zorvek3_Poner_Etiquetas_XK5,
       ZK3_PANEL_XK5,
       {{R::kLabel, 11, "T406"}, {R::kLabel, 5, "T406"}}},
      {"XK6",
       Zorvek3_Poner_Etiquetas_XK6,
       ZK3_PANEL_XK6,
       {{R::kLabel, 12, "T72"}, {R::kLabel, 11, "T72"}, {R::kLabel, 25, "T72"}}},
      {"XK7",
       Zorvek3_Poner_Etiquetas_XK7,
       ZK3_PANEL_XK7,
       {{R::kLabel, 13, "T72"},
        {R::kLabel, 10, "T72"},
        {R::kLabel, 7, "T72"},
        {R::kLabel, 4, "T72"},
        {R::kLabel, 12, "T300"},
        {R::kLabel, 9, "T300"},
        {R::kLabel, 6, "T300"},
        {R::kLabel, 3, "T300"},
        {R::kLabel, 15, "T72"}}},
      {"XK9", Zorvek3_Poner_Etiquetas_XK9, ZK3_PANEL_XK9, {{R::kLabel, 6, "T300"}}},
      {"XK11",
       Zorvek3_Poner_Etiquetas_XK11,
       ZK3_PANEL_XK11,
       {{R::kLabel, 29, "T381"},
        {R::kOnText, 29, "T277"},
        {R::kOffText, 29, "T282"},
        {R::kLabel, 5, "T393"},
        {R::kLabel, 27, "IP T412"},
        {R::kLabel, 23, "IP T411"},
        {R::kLabel, 19, "T413"}}},
      {"XK12",
       Zorvek3_Poner_Etiquetas_XK12,
       ZK3_PANEL_XK12,
       {{R::kLabel, 13, "T381"},
        {R::kOnText, 13, "T277"},
        {R::kOffText, 13, "T282"},
        {R::kLabel, 5, "T393"},
        {R::kLabel, 17, "T406"},
        {R::kLabel, 16, "T406 IO1"},
        {R::kLabel, 15, "T417"}}},
      {"XK13",
       Zorvek3_Poner_Etiquetas_XK13,
       ZK3_PANEL_XK13,
       {{R::kLabel, 10, "T381"},
        {R::kOnText, 10, "T277"},
        {R::kOffText, 10, "T282"},
        {R::kLabel, 5, "T393"},
        {R::kLabel, 7, "GPRS. T406"},
        {R::kLabel, 8, "GPRS. T381"},
        {R::kLabel, 22, "T418"},
        {R::kLabel, 21, "T419"},
        {R::kLabel, 13, "T420 #1"},
        {R::kLabel, 12, "T420 #2"},
        {R::kLabel, 11, "T420 #3"},
        {R::kLabel, 23, "T421"},
        {R::kLabel, 20, "T422"},
        {R::kLabel, 19, "T423"},
        {R::kLabel, 18, "T424"},
        {R::kLabel, 17, "T425"},
        {R::kLabel, 16, "T426"},
        {R::kLabel, 15, "T427"},
        {R::kLabel, 14, "T211"}}},
  };
  return cases;
}

// Each setter runs on a freshly loaded copy of its panel. The failed-call count is reset after the
// load, so only the setter's own calls are counted. An ASSERT ends the whole loop at the first
// panel that fails to load.
TEST_F(PanelesZorvek3, EverySetterPutsItsTextsOnItsPanel) {
  for (const SetterCase &c : Setters()) {
    SCOPED_TRACE(c.name);
    const int panel = Load(c.panel);
    ASSERT_GT(panel, 0);
    UiTest_ResetFailedCalls();
    c.setter(panel, etiqueta);
    EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();
    for (const Caption &caption : c.captions)
      EXPECT_EQ(ReadText(panel, caption.what, caption.control), caption.text)
          << "control " << caption.control;
  }
}

// Each case names the rings of one panel that must hold exactly the listed items, in order, after
// its setter runs. XK6 and XK7 share the five input modes, and failed calls are checked once,
// after every case.
TEST_F(PanelesZorvek3, RingsCarryTheirModesAndValues) {
  const std::vector<Item> inputModes = {
      {"T300", 0}, {"T72", 1}, {"T410", 2}, {"T92", 3}, {"T319", 4}};
  struct Rings {
    int panel;
    void (*setter)(int, char **);
    std::vector<int> rings;
    std::vector<Item> items;
  };
  const Rings cases[] = {
      {ZK3_PANEL_XK6, Zorvek3_Poner_Etiquetas_XK6, {4, 3}, inputModes},
      {ZK3_PANEL_XK7, Zorvek3_Poner_Etiquetas_XK7, {14, 11, 8, 5}, inputModes},
      // Two of the modes, keeping their values: item 1 is mode 2.
      {ZK3_PANEL_XK9, Zorvek3_Poner_Etiquetas_XK9, {4}, {{"T300", 0}, {"T410", 2}}},
      {ZK3_PANEL_XK12, Zorvek3_Poner_Etiquetas_XK12, {17}, {{"T414", 0}, {"T415", 1}, {"T416", 2}}},
  };
  for (const Rings &r : cases) {
    const int panel = Load(r.panel);
    ASSERT_GT(panel, 0);
    r.setter(panel, etiqueta);
    for (int ring : r.rings)
      EXPECT_EQ(RingItems(panel, ring), r.items) << "panel " << r.panel << " ring " << ring;
  }
  EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();
}

// Builds a table of kTextTableSize entries, all "x" except entry 403, and passes pointers into the
// strings' own buffers. Storage is not resized afterwards, so those pointers stay valid while the
// setter runs.
TEST_F(PanelesZorvek3, HarmonicsCaptionIsItsTextAndFourCharacters) {
  std::vector<std::string> storage(kTextTableSize, "x");
  storage[403] = "Armónicos";
  std::vector<char *> table;
  for (auto &s : storage) table.push_back(s.data());
  const int panel = Load(ZK3_PANEL_HARMONICOS);
  Zorvek3_Poner_Etiquetas_HARMONICOS(panel, table.data());
  const std::string label = ReadText(panel, Read::kLabel, 5);
  EXPECT_EQ(label, "Armónicos (%)");
  // std::string::size counts bytes, so this holds only if the four bytes of " (%)" are added and
  // no byte of the non-ASCII caption is lost or doubled.
  EXPECT_EQ(label.size(), storage[403].size() + 4);
  EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();
}

// The about box is shown over the displayed main panel. While it is up it is the active popup and
// the only loaded panel of its number, and the main panel takes no input. Ending it removes the
// popup, gives input back to the main panel and leaves no panel of that number loaded.
TEST_F(PanelesZorvek3, AboutBoxIsPanel23ShownOverItsParent) {
  const int main = Load(ZK3_PANEL_PRINCIPAL);
  DisplayPanel(main);
  Zorvek3_Visualiza_Pantalla_AcercaDe(0, main);
  const int box = GetActivePopup();
  ASSERT_GT(box, 0);
  EXPECT_EQ(UiTest_PanelsWithNumber(ZK3_PANEL_ACERCADE), std::vector<int>{box});
  EXPECT_EQ(ReadText(box, Read::kTitle, 0), "T18");
  EXPECT_EQ(ReadText(box, Read::kValue, 4), nombre_programa);
  EXPECT_EQ(ReadText(box, Read::kValue, 3), kMakerCompanyName);
  EXPECT_EQ(ReadText(box, Read::kValue, 5), kMakerShortLine);
  EXPECT_FALSE(UiTest_TakesInput(main));
  Zorvek3_Terminar_Visualizar_AcercaDe();
  EXPECT_EQ(GetActivePopup(), 0);
  EXPECT_TRUE(UiTest_TakesInput(main));
  EXPECT_TRUE(UiTest_PanelsWithNumber(ZK3_PANEL_ACERCADE).empty()) << "each showing loads its own";
  EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();
}

// SetUp loads and shows the main panel and maps kTestComPort to the pseudo terminal's device, so
// opening that COM port opens the pseudo terminal. TearDown closes Puerto before removing the
// mapping, checks that no run-time call failed during the test, and then discards the panels.
class ConmutadorZorvek3 : public PanelesZorvek3 {
 protected:
  void SetUp() override {
    PanelesZorvek3::SetUp();
    panel_ = Load(ZK3_PANEL_PRINCIPAL);
    // A fatal failure here returns from SetUp, and gtest then skips the test body.
    ASSERT_GT(panel_, 0);
    DisplayPanel(panel_);
    ASSERT_TRUE(line_.Ok());
    SetComPortDevice(kTestComPort, line_.Device());
  }
  void TearDown() override {
    Quorin_Cerrar_Puerto(Puerto);
    SetComPortDevice(kTestComPort, "");
    EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();
    PanelesZorvek3::TearDown();
  }
  // The control is set first, so the handler finds the new position when it runs.
  void Switch(int on) {
    SetCtrlVal(panel_, ZK3_PRINCIPAL_SWITCH, on);
    Zorvek3_Comunicaciones_On_Off(panel_);
  }
  // Returns the connection controls whose ATTR_DIMMED is set, in the fixed order of the list, so
  // tests can compare the result with a vector literal.
  std::vector<int> Dimmed() {
    std::vector<int> dimmed;
    for (int c : {ZK3_PRINCIPAL_MODO, ZK3_PRINCIPAL_VELOCIDAD, ZK3_PRINCIPAL_PUERTO,
                  ZK3_PRINCIPAL_IP, ZK3_PRINCIPAL_TCP_PUERTO}) {
      int d = 0;
      GetCtrlAttribute(panel_, c, ATTR_DIMMED, &d);
      if (d) dimmed.push_back(c);
    }
    return dimmed;
  }
  // Only popups of kind "message" are kept; confirmations and other kinds recorded by the run time
  // are left out.
  std::vector<RecordedPopup> Messages() {
    std::vector<RecordedPopup> messages;
    for (const auto &p : UiTest_Popups())
      if (p.kind == "message") messages.push_back(p);
    return messages;
  }

  int panel_ = 0;
  PseudoTerminal line_;  // the COM port the switch opens
  VirtualTime time_;
};

// Serial path. After switching on, the port is open, and the globals hold the identity and speed
// from the controls, with 8 bits, parity 0 and 2 stops for mode 3. Only the TCP controls are
// dimmed. Switching off closes the port and undims every control without any message.
TEST_F(ConmutadorZorvek3, ComPortOpensFromTheZorvek3ControlsAndSwitchingOffUndimsAll) {
  SetCtrlVal(panel_, ZK3_PRINCIPAL_PUERTO, kTestComPort);
  SetCtrlVal(panel_, ZK3_PRINCIPAL_VELOCIDAD, 38400);
  SetCtrlVal(panel_, ZK3_PRINCIPAL_MODO, 3);
  SetCtrlVal(panel_, ZK3_PRINCIPAL_IDENTIDAD, 7);
  Switch(1);
  EXPECT_EQ(ComIsOpen(kTestComPort), 1);
  EXPECT_EQ(Identidad, 7);
  EXPECT_EQ(Velocidad, 38400);
  EXPECT_EQ(Bits, 8);
  EXPECT_EQ(Paridad, 0);
  EXPECT_EQ(Stops, 2);
  EXPECT_EQ(Zorvek3_UltimaApertura().status, 0);
  EXPECT_EQ(Dimmed(), (std::vector<int>{ZK3_PRINCIPAL_IP, ZK3_PRINCIPAL_TCP_PUERTO}));
  Switch(0);
  EXPECT_EQ(ComIsOpen(kTestComPort), 0) << "the link of Puerto is closed";
  EXPECT_TRUE(Dimmed().empty());
  EXPECT_TRUE(Messages().empty());
}

// The open failure of a missing device is reported in one message and kept in
// Zorvek3_UltimaApertura. Port 99 then takes the TCP path, as the "TCP Client" message shows: an
// empty IP gives a negative status with an empty error text, and the serial controls stay dimmed.
// The popup log is not cleared in between, so the count goes from 1 to 2.
TEST_F(ConmutadorZorvek3, FailedOpensAreReportedAndKept) {
  SetComPortDevice(kTestComPort, "/nonexistent/ttyUSB9");
  SetCtrlVal(panel_, ZK3_PRINCIPAL_PUERTO, kTestComPort);
  Switch(1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "Apertura del Puerto");
  EXPECT_EQ(Messages()[0].text, GetRS232ErrorString(RS232_ERR_OPEN_FAILED));
  EXPECT_EQ(Zorvek3_UltimaApertura().status, RS232_ERR_OPEN_FAILED);
  EXPECT_STREQ(Zorvek3_UltimaApertura().error, GetRS232ErrorString(RS232_ERR_OPEN_FAILED));
  Switch(0);

  SetCtrlVal(panel_, ZK3_PRINCIPAL_PUERTO, 99);
  SetCtrlVal(panel_, ZK3_PRINCIPAL_IP, "");
  Switch(1);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].title, "TCP Client");
  EXPECT_EQ(Messages()[1].text, "Connection to server failed !");
  EXPECT_LT(Zorvek3_UltimaApertura().status, 0);
  EXPECT_STREQ(Zorvek3_UltimaApertura().error, "");
  EXPECT_EQ(Dimmed(),
            (std::vector<int>{ZK3_PRINCIPAL_MODO, ZK3_PRINCIPAL_VELOCIDAD, ZK3_PRINCIPAL_PUERTO}));
}

// A simulated meter runs as a separate process, and the switch connects to its TCP port on the
// loopback address. A real command then reads the XK7 setup over that link. The handle is copied
// before switching off, so the last check looks at the connection that was open, whatever
// TCP_handle holds afterwards.
TEST_F(ConmutadorZorvek3, TcpLinkReachesAZorvek3) {
  PeerProcess meter;
  ASSERT_TRUE(StartSimulatedMeterOfModel(meter, "zorvek3"));
  SetCtrlVal(panel_, ZK3_PRINCIPAL_PUERTO, 99);
  SetCtrlVal(panel_, ZK3_PRINCIPAL_IP, "127.0.0.1");
  SetCtrlVal(panel_, ZK3_PRINCIPAL_TCP_PUERTO, meter.rtuTcpPort);
  Switch(1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(TCPConnectionAlive(TCP_handle), 1);
  ModuloXK7 xk7{};
  EXPECT_EQ(
      Quorin_Zorvek3_LeerConfigModuloXK7_X4(Puerto, Identidad, &xk7, Telefono, TCP_Puerto, IP), 1);
  const unsigned int handle = TCP_handle;
  Switch(0);
  EXPECT_EQ(TCPConnectionAlive(handle), 0);
  EXPECT_TRUE(Dimmed().empty());
}

}  // namespace
