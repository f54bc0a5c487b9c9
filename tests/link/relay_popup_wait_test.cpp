// The relay's popups and waits under events that keep coming: clients that come and go while
// the server's popup shows, and a relay client that is answered while a popup waits.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/errors/error_popup.h"
#include "link/multilink/engine_commands.h"
#include "link/relay/relay_client.h"
#include "link/relay/relay_server.h"
#include "link/relay/relay_text.h"
#include "link/tray/tray_icons.h"
#include "platform/clock/clock.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/utils/registry_helpers.h"
#include "tests/link/loopback_sockets.h"
#include "tests/support/peers_link_fixture.h"

namespace {

using RelayPopupWait = LinkTest;

constexpr char kRelayKey[] = "SOFTWARE\\Zorvek1\\Relay";
constexpr char kWaitSetting[] = "ClientWaitSeconds";

// The text message of the popup on top ("" when none is up).
std::string TextOfActivePopup() {
  const int popup = GetActivePopup();
  char text[256] = "";
  // Each replaced text is a control of its own.
  for (int control = 1; popup != 0 && control < 4096; ++control) {
    int kind = 0;
    if (IsCtrlPresent(popup, control) &&
        GetCtrlAttribute(popup, control, ATTR_CTRL_KIND, &kind) == 0 && kind == CTRL_TEXT_MSG) {
      GetCtrlVal(popup, control, text, sizeof text);
    }
  }
  return text;
}

// Clients that connect and close, one at every tick of a timer of the program's event loop,
// until stopped (or a bound of count). A tick wakes the popup's wait, so clients come all
// through a popup's 2 s however fast the virtual clock runs them.
class ComingAndGoing {
 public:
  explicit ComingAndGoing(int port) : port_(port) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Next(); });
    timer_.start(1);
  }
  // One client comes and goes. The connect waits at most a moment, so that a full listener
  // queue never holds the program's loop up: such a client is dropped.
  void Next() {
    if (stop_ || cycles_ >= kMaxCycles) return;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_in address = loopback::Address(port_);
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
      pollfd done{fd, POLLOUT, 0};
      poll(&done, 1, kConnectMs);
    }
    close(fd);
    ++cycles_;
  }
  void Stop() { stop_ = true; }
  int cycles() const { return cycles_; }

 private:
  static constexpr int kMaxCycles = 5000;
  static constexpr int kConnectMs = 100;
  int port_;
  QTimer timer_;
  bool stop_ = false;
  int cycles_ = 0;
};

// What a popup's passes saw of it, by the program's clock.
struct PopupLife {
  double shown = -1, gone = -1;
  int cyclesShown = 0, cyclesGone = 0;  // the clients' count as it showed and went
  std::set<std::string> texts;
};

TEST_F(RelayPopupWait, ARelayPopupUnderClientsThatKeepComingGoesTwoSecondsAfterItShowed) {
  const int port = loopback::FreePort();
  ASSERT_EQ(Quorin_Servidor_TCPIP_conectar(port), 0);
  const int panelsBefore = CountLoadedPanels();
  ComingAndGoing clients(port);

  // At every pass of a wait: which popup is up, its text, how many panels are loaded. Once
  // three popups have come and gone, or one has shown inside another, the clients stop and
  // the program's loop is ended.
  std::map<int, PopupLife> lives;
  std::vector<int> order;
  int current = 0, maxPanels = 0;
  bool ended = false;
  std::function<void()> look = [&] {
    const int popup = GetActivePopup();
    maxPanels = std::max(maxPanels, CountLoadedPanels());
    if (popup != current) {
      if (current != 0) {
        lives[current].gone = Timer();
        lives[current].cyclesGone = clients.cycles();
      }
      if (popup != 0) {
        lives[popup].shown = Timer();
        lives[popup].cyclesShown = clients.cycles();
        order.push_back(popup);
      }
      current = popup;
    }
    if (popup != 0) lives[popup].texts.insert(TextOfActivePopup());
    if (!ended && (order.size() > 3 || maxPanels > panelsBefore + 1)) {
      ended = true;
      clients.Stop();
      QuitUserInterface(0);
      return;
    }
    UiTest_WhenWaiting(look);
  };
  UiTest_WhenWaiting(look);
  RunUserInterface();
  clients.Stop();
  UiTest_ClearActions();
  for (int pass = 0; pass < 200 && GetActivePopup() == 0; ++pass) ProcessSystemEvents();

  ASSERT_TRUE(ended) << "clients seen: " << clients.cycles();
  EXPECT_EQ(maxPanels, panelsBefore + 1) << "one popup at a time, never one inside another";
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    const PopupLife &life = lives[order[i]];
    SCOPED_TRACE(i);
    EXPECT_GE(life.gone - life.shown, 2.0) << "not ended early";
    EXPECT_LE(life.gone - life.shown, 2.0 + VirtualClock::kEventStepSeconds)
        << "not held up by the clients that replaced its text";
    // Clients came and went while it was up, and their texts were what it showed. A coming
    // and a going handled in one pass leave only the going's text to be seen, so a pass
    // need not see both.
    EXPECT_GE(life.cyclesGone - life.cyclesShown, 2) << "texts kept arriving while it was up";
    EXPECT_FALSE(life.texts.empty());
    for (const std::string &text : life.texts)
      EXPECT_TRUE(text == "T274" || text == "T275") << text;
  }
  Quorin_Servidor_TCPIP_desconectar(port);
}

// The program runs on the real clock while this lives.
class RealClockWhileAlive {
 public:
  RealClockWhileAlive() : previous_(SetClock(nullptr)) {}
  ~RealClockWhileAlive() { SetClock(previous_); }

 private:
  Clock *previous_;
};

// Puts the relay client's wait setting back as the test found it.
class WaitSettingKept {
 public:
  WaitSettingKept() {
    had_ = WT_RegReadULong(REGKEY_HKLM, kRelayKey, kWaitSetting, &value_) == REG_OK;
  }
  ~WaitSettingKept() {
    if (had_) {
      WT_RegWriteULong(REGKEY_HKLM, kRelayKey, kWaitSetting, value_);
    } else {
      WT_RegDeleteValue(REGKEY_HKLM, kRelayKey, kWaitSetting);
    }
  }

 private:
  bool had_ = false;
  unsigned long value_ = 0;
};

// A relay server of its own that answers the one request it gets with the identity 0x44,
// a moment after it came.
class LateAnswerServer {
 public:
  LateAnswerServer() : listener_(loopback::Listen(1, &port_)) {
    thread_ = std::thread([this] {
      pollfd watch{listener_, POLLIN, 0};
      if (poll(&watch, 1, 20000) <= 0) return;
      const int client = accept(listener_, nullptr, nullptr);
      std::string request;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      // The request ends with its terminating zero.
      while (request.find('\0') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd data{client, POLLIN, 0};
        if (poll(&data, 1, 100) <= 0) continue;
        char bytes[512];
        const ssize_t n = recv(client, bytes, sizeof bytes, 0);
        if (n <= 0) break;
        request.append(bytes, static_cast<std::size_t>(n));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      unsigned char reply[7] = {1, 4, 2, 0, 0x44, 0, 0};
      const std::uint16_t crc = ModbusCrc16(reply, 5);
      reply[5] = static_cast<unsigned char>(crc & 0xFF);
      reply[6] = static_cast<unsigned char>(crc >> 8);
      const std::string answer = convierte_mensaje_a_texto(reply, 7);
      send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      // Held open until the client has read it.
      pollfd closed{client, POLLIN, 0};
      poll(&closed, 1, 20000);
      close(client);
    });
  }
  ~LateAnswerServer() {
    thread_.join();
    close(listener_);
  }
  int port() const { return port_; }

 private:
  int port_ = 0;
  int listener_;
  std::thread thread_;
};

TEST_F(RelayPopupWait, ARelayClientAnsweredWhileAPopupWaitsTakesItsAnswerAtOnce) {
  // On the real clock, with a wait bound far beyond the answer's moment: a wait that slept
  // through the answer's event would end at its bound without it.
  RealClockWhileAlive realClock;
  WaitSettingKept kept;
  Quorin_GEN_Escribir_int_REG("Relay", kWaitSetting, 30);
  LateAnswerServer server;
  ASSERT_GT(Quorin_Cliente_TCPIP_conectar(server.port(), "127.0.0.1"), 0);
  modo_cliente_remoto = 1;

  int result = 99;
  char identity = 0;
  char telefono[44] = "";
  bool underThePopup = false;
  // Once the popup is up, a callback inside its wait asks the relay.
  std::function<void()> ask = [&] {
    if (GetActivePopup() == 0) return UiTest_WhenWaiting(ask);
    underThePopup = true;
    result = Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono, "", 0);
  };
  UiTest_WhenWaiting(ask);
  Quorin_Visualiza_mensaje_de_error("T21 - Zorvek1", "T21\n(:3)");

  modo_cliente_remoto = 0;
  Quorin_Cliente_TCPIP_desconectar(Quorin_handle_tcpip);
  EXPECT_TRUE(underThePopup);
  EXPECT_EQ(result, 0) << "the answer came within the wait";
  EXPECT_EQ(identity, 0x44);
  EXPECT_EQ(GetActivePopup(), 0);
}

}  // namespace
