/*
 * Support for tests that drive the live link. RAII guards swap in a numbered text table and a
 * virtual clock, and helpers open the link, exchange on it and close it through the program's
 * global port values. Other helpers read the tray light's history as letters, and a popup watcher
 * records the error popups. OpenLink sets Puerto, TCP_Puerto and IP, which Exchange and CloseLink
 * then read, so it must come first. LinkTest gives each test its own temporary folders and
 * afterwards restores the working directory and the project folder.
 */
#include "tests/support/peers_link_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/errors/comm_log.h"
#include "link/errors/error_popup.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "link/tray/tray_icons.h"
#include "platform/files/files.h"
#include "platform/serial/serial.h"
#include "platform/tray/tray.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"

NumberedTexts::NumberedTexts() : previous_(etiqueta) {
  // texts_ is filled completely before table_ takes pointers into it, so no later growth moves the
  // strings behind those pointers.
  for (int n = 0; n < kTextTableSize; ++n) texts_.push_back("T" + std::to_string(n));
  for (auto &text : texts_) table_.push_back(text.data());
  // The program's table points into this object until the destructor puts the previous one back.
  etiqueta = table_.data();
}

NumberedTexts::~NumberedTexts() { etiqueta = previous_; }

const char *WayName(Way way) {
  switch (way) {
    case Way::kComPort:
      return "ComPort";
    case Way::kModbusTcp:
      return "ModbusTcp";
    case Way::kRtuOverTcp:
      return "RtuOverTcp";
  }
  return "?";
}

void PrintTo(Way way, std::ostream *os) { *os << WayName(way); }

// For the COM port, the test port number is mapped to device and the TCP values are cleared. For
// TCP, port value 100 selects Modbus TCP and 99 selects RTU over TCP, and the serial settings are
// zero.
int OpenLink(Way way, const std::string &device, int tcpPort) {
  if (way == Way::kComPort) {
    SetComPortDevice(kTestComPort, device);
    Puerto = kTestComPort;
    TCP_Puerto = 0;
    IP[0] = '\0';
    return Quorin_Abrir_Puerto(Puerto, 19200, 8, 0, 1, 0, IP);
  }
  Puerto = way == Way::kModbusTcp ? 100 : 99;
  TCP_Puerto = tcpPort;
  std::snprintf(IP, sizeof IP, "127.0.0.1");
  return Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(tcpPort), IP);
}

void CloseLink() { Quorin_Cerrar_Puerto(Puerto); }

int Exchange(unsigned char *request, int length, unsigned char *reply, int expected,
             int showErrors) {
  return Quorin_Transmitir_Modbus(Puerto, request, length, reply, expected, showErrors, Telefono,
                                  TCP_Puerto, IP);
}

std::string LightSequence() {
  std::string letters;
  for (const auto &picture : TrayIconState(icono_comunicaciones_barra_tareas).history) {
    // "trffc_a.ico" .. "trffc_d.ico"
    letters += picture.size() > 6 ? picture[6] : '?';
  }
  return letters;
}

void ClearLight() { TrayClearHistory(icono_comunicaciones_barra_tareas); }

// Shared by the watcher and its queued callbacks. lastSeen keeps one popup from being recorded
// twice over several waits.
struct PopupWatcher::State {
  bool pressOk = false;
  std::vector<ShownPopup> shown;
  int lastSeen = 0;
};

namespace {

std::string Text(int panel, int control) {
  char text[1024] = "";
  GetCtrlVal(panel, control, text, sizeof text);
  return text;
}

void Watch(std::weak_ptr<PopupWatcher::State> weak);

// Scans controls 1 to 31 of the active popup. The last text message becomes the text, and the last
// command button is the one measured and pressed.
void Look(const std::shared_ptr<PopupWatcher::State> &state) {
  int popup = GetActivePopup();
  if (popup == 0 || popup == state->lastSeen) return;
  state->lastSeen = popup;
  ShownPopup seen;
  char title[512] = "";
  GetPanelAttribute(popup, ATTR_TITLE, title, sizeof title);
  seen.title = title;
  GetPanelAttribute(popup, ATTR_WIDTH, &seen.width);
  int button = 0;
  for (int control = 1; control < 32; ++control) {
    if (!IsCtrlPresent(popup, control)) continue;
    int kind = 0;
    GetCtrlAttribute(popup, control, ATTR_CTRL_KIND, &kind);
    if (kind == CTRL_TEXT_MSG) seen.text = Text(popup, control);
    if (kind == CTRL_COMMAND_BUTTON) button = control;
  }
  if (button) GetCtrlAttribute(popup, button, ATTR_LEFT, &seen.buttonLeft);
  state->shown.push_back(seen);
  // The button is pressed only when asked for and only when one was found.
  if (state->pressOk && button) UiTest_Commit(popup, button);
}

// Each callback queues the next one, so watching goes on. The weak pointer keeps the callbacks
// from holding the state alive after the watcher is destroyed, and then the chain stops.
void Watch(std::weak_ptr<PopupWatcher::State> weak) {
  UiTest_WhenWaiting([weak] {
    auto state = weak.lock();
    if (!state) return;
    Look(state);
    Watch(weak);
  });
}

}  // namespace

PopupWatcher::PopupWatcher(bool pressOk) : state_(std::make_shared<State>()) {
  state_->pressOk = pressOk;
  Watch(state_);
}

PopupWatcher::~PopupWatcher() = default;

const std::vector<ShownPopup> &PopupWatcher::shown() const { return state_->shown; }

void LinkTest::SetUp() {
  // The light's icons are installed only when absent, so later tests do not install them again.
  if (!TrayIconState(icono_comunicaciones_barra_tareas).installed) {
    Quorin_GEN_Presenta_iconos_comunicaciones_solo_semaforo();
  }
  ClearLight();
  QUORIN_Loggea_errores_comunicacion = 0;
  QUORIN_Visualiza_errores_comunicacion = 0;
  UiTest_ClearPopups();
  UiTest_ClearActions();
  // Folders of this test's own, as tests run side by side: the program's folder, and the
  // one it runs in, where "comm.log" is written.
  folder_ = std::filesystem::temp_directory_path() / ("zorvek1-link-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder_ + "/program");
  SetProjectDir(folder_ + "/program");
  // Saved before the change so TearDown can return to it.
  previousDirectory_ = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
}

void LinkTest::TearDown() {
  // The link is closed first, before the folders it may be writing into are removed.
  CloseLink();
  UiTest_ClearActions();
  QUORIN_Loggea_errores_comunicacion = 0;
  QUORIN_Visualiza_errores_comunicacion = 0;
  // The project folder goes back to the build folder, not to a saved value.
  SetProjectDir(ZORVEK_BIN_DIR);
  std::filesystem::current_path(previousDirectory_);
  std::filesystem::remove_all(folder_);
}

// Gives "" when no log was written.
std::string LinkTest::ReadCommLog() {
  std::ifstream file(CommLogPath());
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}
