// The text relay: client and server in this test process, the server running requests on
// a pymodbus meter's pseudo-terminal; raw loopback clients for what a real client never
// sends; the log the two sides write.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/errors/error_popup.h"
#include "link/modem/modem.h"
#include "link/multilink/engine_commands.h"
#include "link/multilink/multilink_engine.h"
#include "link/relay/relay_bursts.h"
#include "link/relay/relay_client.h"
#include "link/relay/relay_log.h"
#include "link/relay/relay_server.h"
#include "link/relay/relay_text.h"
#include "link/tray/tray_icons.h"
#include "platform/serial/serial.h"
#include "platform/settings/settings_store.h"
#include "platform/sync/sync.h"
#include "platform/tcp/tcp.h"
#include "platform/tcp/tcp_connections.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/utils/registry_helpers.h"
#include "tests/link/loopback_sockets.h"
#include "tests/support/fake_modem.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/scripted_line.h"

namespace {

using loopback::FreePort;

constexpr char kRelayKey[] = "SOFTWARE\\Zorvek1\\Relay";

// Puts the relay's settings back as the test found them: the tests of one program share
// one settings file.
class RelaySettingsKept {
 public:
  RelaySettingsKept() {
    for (const char *name :
         {"AllowedPorts", "AllowedBauds", "AllowedClients", "BindAddress", "ClientWaitSeconds",
          "IdleSeconds", "LogMaxBytes", "AllowDialling", "AllowedNumbers"}) {
      Saved saved{name, Saved::kNone, "", 0};
      char text[kRegTextSize] = "";
      unsigned long number = 0;
      if (WT_RegReadString(REGKEY_HKLM, kRelayKey, name, text, sizeof text, nullptr) == REG_OK) {
        saved.text = text;
        saved.kind = Saved::kText;
      } else if (WT_RegReadULong(REGKEY_HKLM, kRelayKey, name, &number) == REG_OK) {
        saved.number = number;
        saved.kind = Saved::kNumber;
      }
      saved_.push_back(saved);
    }
  }
  ~RelaySettingsKept() {
    for (const Saved &saved : saved_) {
      if (saved.kind == Saved::kText) {
        WT_RegWriteString(REGKEY_HKLM, kRelayKey, saved.name, saved.text.c_str());
      } else if (saved.kind == Saved::kNumber) {
        WT_RegWriteULong(REGKEY_HKLM, kRelayKey, saved.name, saved.number);
      } else {
        WT_RegDeleteValue(REGKEY_HKLM, kRelayKey, saved.name);
      }
    }
  }

 private:
  struct Saved {
    const char *name;
    enum { kNone, kText, kNumber } kind = kNone;
    std::string text;
    unsigned long number = 0;
  };
  std::vector<Saved> saved_;
};

// A client that is not this program: connects, sends bytes, and collects the answer while
// the test lets the server run.
class RawClient {
 public:
  explicit RawClient(int port) : fd_(loopback::Connect(port)) {}
  ~RawClient() { close(fd_); }
  bool connected() const { return fd_ >= 0; }
  void Send(const std::string &bytes) {
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Processes the program's events until an answer or the end of the connection arrives
  // (at most 5 s). closed tells which.
  // Whether the server has closed the connection, without waiting and without taking any
  // answer.
  bool ClosedByServer() {
    pollfd watch{fd_, POLLIN, 0};
    char byte;
    return poll(&watch, 1, 0) > 0 && recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
  }
  std::string Await(bool *closed = nullptr) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      ProcessSystemEvents();
      pollfd watch{fd_, POLLIN, 0};
      if (poll(&watch, 1, 5) <= 0) continue;
      char bytes[512];
      ssize_t n = recv(fd_, bytes, sizeof bytes, 0);
      if (closed) *closed = n <= 0;
      return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : std::string();
    }
    return "(no answer)";
  }

 private:
  int fd_ = -1;
};

long FileSize(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

std::size_t Occurrences(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Runs the program's events, TCP included, until done() or (at most) 20 s have passed.
template <typename Done>
bool PumpUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ProcessSystemEvents();
    ProcessTCPEvents();
    WaitForTCPEvents(0.001);
  }
  return true;
}

std::string ReadFile(const std::string &path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class Relay : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    settings_ = std::make_unique<RelaySettingsKept>();
    ASSERT_TRUE(meter_.StartPython("engine_meter.py", {"--rtu-pty"}));
    SetComPortDevice(kTestComPort, meter_.rtuDevice);
    Quorin_GEN_Escribir_char_REG("Relay", "AllowedPorts", "7");
    logPath_ = folder_ + "/relay.log";
    ASSERT_EQ(Quorin_Relay_Abrir_Log(logPath_.c_str()), 0);
    serverPort_ = FreePort();
    ASSERT_EQ(Quorin_Servidor_TCPIP_conectar(serverPort_), 0);
  }
  void TearDown() override {
    modo_cliente_remoto = 0;
    if (Quorin_handle_tcpip) Quorin_Cliente_TCPIP_desconectar(Quorin_handle_tcpip);
    Quorin_Servidor_TCPIP_desconectar(serverPort_);
    Quorin_Relay_Cerrar_Log();
    SetComPortDevice(kTestComPort, "");
    settings_.reset();
    LinkTest::TearDown();
  }
  void ConnectClient() {
    ASSERT_GT(Quorin_Cliente_TCPIP_conectar(serverPort_, "127.0.0.1"), 0);
    modo_cliente_remoto = 1;
  }
  std::string Log() { return ReadFile(logPath_); }

  std::unique_ptr<RelaySettingsKept> settings_;
  PeerProcess meter_;
  std::string logPath_;
  int serverPort_ = 0;
  char telefono_[44] = "";
};

TEST_F(Relay, CommandsRunOnTheServersLine) {
  ConnectClient();
  char identity = 0;
  ASSERT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0), 0);
  EXPECT_EQ(identity, 0x11);
  // A write comes back as six bytes of 1: a success for the client's engine.
  ASSERT_EQ(Quorin_Escribir_Float(kTestComPort, 1, 19200, telefono_, 0x01, 0x00, 2.5f, 0, "", 0),
            0);
  float value = 0;
  ASSERT_EQ(Quorin_Leer_Float(kTestComPort, 1, 19200, telefono_, 0x01, 0x00, &value, 0, "", 0), 0);
  EXPECT_EQ(value, 2.5f);

  const std::string log = Log();
  EXPECT_NE(log.find("SERVIDOR CONECTADO. Hora: Thu Mar  5 "), std::string::npos) << log;
  EXPECT_NE(log.find("CLIENTE: Quorin_TransmitirDatos: 54 007-19200-00000000000000000000-006-"
                     "001004050228000001  Hora: "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Se han enviado al CLIENTE 18 DATOS: 001001001001001001 Longitud: 18"),
            std::string::npos)
      << log;
  // What the client sent, as it was sent: nothing of a good request is escaped.
  EXPECT_NE(log.find(": Recibidos: 54 Mensaje: 007-19200-00000000000000000000-006-"
                     "001004050228000001 Hora: "),
            std::string::npos)
      << log;
  struct stat info {};
  ASSERT_EQ(stat(logPath_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Relay, RefusedRequestsGetTheFailureAnswerAndRunNothing) {
  Quorin_GEN_Escribir_char_REG("Relay", "AllowedBauds", "9600");
  const std::string read = "017004050228000001";  // read register 0x32E4
  struct Case {
    const char *name;
    std::string request;
    const char *logged;
  };
  const Case cases[] = {
      {"not decimal", "007-09600-0000000000000000000x-006-" + read, "peticion mal formada"},
      {"length not matching", "007-09600-00000000000000000000-007-" + read, "longitud no coincide"},
      {"more bytes than a request holds", "007-09600-00000000000000000000-089-" + read,
       "peticion demasiado larga"},
      {"port not allowed", "008-09600-00000000000000000000-006-" + read, "puerto no permitido"},
      {"baud not allowed", "007-19200-00000000000000000000-006-" + read, "velocidad no permitida"},
      {"dialling off", "007-09600-00000000000612345678-006-" + read, "telefono no permitido"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(serverPort_);
    ASSERT_TRUE(client.connected());
    client.Send(c.request + std::string(1, '\0'));
    EXPECT_EQ(client.Await(), kRelayFailureAnswer);
    EXPECT_NE(Log().find(std::string("Peticion rechazada: ") + c.logged), std::string::npos);
  }
  // A zero-padded baud rate is decimal: 09600 is 9600, which the settings allow.
  RawClient client(serverPort_);
  client.Send("007-09600-00000000000000000000-006-" + read + std::string(1, '\0'));
  EXPECT_EQ(client.Await().substr(0, 15), "017004002000017");
}

TEST_F(Relay, RequestDuringARunningOneIsAnsweredAtOnce) {
  ASSERT_EQ(CmtGetLock(Quorin_Lock), 0);
  RawClient client(serverPort_);
  client.Send("007-19200-00000000000000000000-006-017004050228000001");
  EXPECT_EQ(client.Await(), kRelayFailureAnswer);
  EXPECT_NE(Log().find("otra peticion en curso"), std::string::npos) << Log();
  CmtReleaseLock(Quorin_Lock);
}

TEST_F(Relay, ClientsOffTheAllowListAreDroppedUnread) {
  Quorin_GEN_Escribir_char_REG("Relay", "AllowedClients", "10.1.2.3");
  RawClient client(serverPort_);
  bool closed = false;
  client.Send("007-19200-00000000000000000000-006-017004050228000001");
  EXPECT_EQ(client.Await(&closed), "");
  EXPECT_TRUE(closed);
  const std::string log = Log();
  EXPECT_NE(log.find("Cliente no permitido: 127.0.0.1"), std::string::npos) << log;
  EXPECT_EQ(log.find("Recibidos:"), std::string::npos) << log;
}

TEST_F(Relay, RefusedClientsAreLoggedOncePerBurstWithACount) {
  Quorin_GEN_Escribir_char_REG("Relay", "AllowedClients", "10.1.2.3");
  auto refuse = [this] {
    RawClient client(serverPort_);
    bool closed = false;
    client.Await(&closed);
    EXPECT_TRUE(closed);
  };
  for (int i = 0; i < 5; ++i) refuse();
  EXPECT_EQ(Occurrences(Log(), "Cliente no permitido"), 1u) << Log();
  time_.clock().Advance(kRelayBurstGapSeconds + 1);
  refuse();
  const std::string log = Log();
  EXPECT_EQ(Occurrences(log, "Cliente no permitido: 127.0.0.1"), 2u) << log;
  EXPECT_EQ(Occurrences(log, "SERVIDOR: 4 conexiones mas rechazadas de 127.0.0.1. Hora: "), 1u)
      << log;
}

// The i-th of many source addresses, 127.1.0.1 on.
std::string Source(int i) {
  const int n = i + 1;
  return "127.1." + std::to_string(n / 256) + "." + std::to_string(n % 256);
}

TEST_F(Relay, RefusedClientsFromMoreSourcesThanTheTableHoldsKeepTheLogBounded) {
  Quorin_GEN_Escribir_char_REG("Relay", "AllowedClients", "10.1.2.3");
  constexpr int kCap = static_cast<int>(RelayBursts::kMaxSources);
  constexpr int kRounds = 4;
  for (int sources : {kCap, kCap + 1, 1000}) {
    SCOPED_TRACE(sources);
    // A server and a log of its own for each case.
    Quorin_Servidor_TCPIP_desconectar(serverPort_);
    std::remove(logPath_.c_str());
    ASSERT_EQ(Quorin_Relay_Abrir_Log(logPath_.c_str()), 0);
    ASSERT_EQ(Quorin_Servidor_TCPIP_conectar(serverPort_), 0);
    // Every source comes back well within the gap, round after round.
    long firstRound = 0;
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < sources; ++i) {
        time_.clock().Advance(4.0 / sources);
        const int fd = loopback::ConnectFrom(serverPort_, Source(i).c_str());
        ASSERT_GE(fd, 0) << Source(i);
        char byte;
        ASSERT_TRUE(PumpUntil([&] {
          pollfd watch{fd, POLLIN, 0};
          return poll(&watch, 1, 0) > 0 && recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
        })) << "refused and closed";
        close(fd);
      }
      if (round == 0) firstRound = FileSize(logPath_);
      EXPECT_EQ(FileSize(logPath_), firstRound) << "round " << round << ": nothing more logged";
    }
    const int inTable = std::min(sources, kCap);
    EXPECT_EQ(Occurrences(Log(), "Cliente no permitido: "),
              static_cast<std::size_t>(inTable + (sources > kCap ? 1 : 0)));
    // The next refusal after the gap ends the bursts with their counts: each source of the
    // table its own, those the table had no room for in the shared burst.
    time_.clock().Advance(kRelayBurstGapSeconds + 1);
    const int fd = loopback::ConnectFrom(serverPort_, "127.2.0.1");
    ASSERT_TRUE(PumpUntil([&] { return Log().find("127.2.0.1") != std::string::npos; }));
    close(fd);
    const std::string log = Log();
    const std::string counted = std::to_string(kRounds - 1) + " conexiones mas rechazadas de ";
    EXPECT_EQ(Occurrences(log, counted + "127.1."), static_cast<std::size_t>(inTable))
        << log.substr(0, 600);
    EXPECT_EQ(Occurrences(log, counted + Source(0) + "."), 1u);
    EXPECT_EQ(Occurrences(log, counted + Source(inTable - 1) + "."), 1u);
    EXPECT_EQ(Occurrences(log, counted + Source(inTable) + "."), 0u)
        << "a source past the table counts in the shared burst";
    const std::string shared = std::to_string((sources - kCap) * kRounds - 1) +
                               " conexiones mas rechazadas de otras direcciones.";
    EXPECT_EQ(Occurrences(log, shared), sources > kCap ? 1u : 0u);
    EXPECT_EQ(Occurrences(log, "otras direcciones"), sources > kCap ? 1u : 0u);
  }
}

TEST_F(Relay, FailedExchangeOnTheServerIsAFailureOnTheClient) {
  QUORIN_Loggea_errores_comunicacion = 1;
  Quorin_GEN_Escribir_char_REG("Relay", "AllowedPorts", "7 9");
  SetComPortDevice(9, folder_ + "/no-such-device");
  ConnectClient();
  char identity = 0x55;
  EXPECT_EQ(Quorin_LeerIdentidad(9, 1, &identity, 19200, telefono_, "", 0), -1);
  EXPECT_EQ(identity, 0x55);
  EXPECT_NE(Log().find("DATOS: 000000000000000 Longitud: 15"), std::string::npos) << Log();
  EXPECT_NE(ReadCommLog().find("T24 (9119200)"), std::string::npos) << ReadCommLog();
  SetComPortDevice(9, "");
}

TEST_F(Relay, ClientRefusesWhatItCannotCarryAndBoundsItsWait) {
  ConnectClient();
  char identity = 0;
  for (const char *number : {"0612345678", "99999999999"}) {
    SCOPED_TRACE(number);
    char telefono[44];
    std::snprintf(telefono, sizeof telefono, "%s", number);
    EXPECT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono, "", 0), -1);
  }
  EXPECT_EQ(Log().find("CLIENTE: Quorin_TransmitirDatos"), std::string::npos) << "nothing was sent";

  // A server that takes the connection and never answers: the wait ends at its bound.
  Quorin_Cliente_TCPIP_desconectar(Quorin_handle_tcpip);
  int silent = 0;
  const int listener = loopback::Listen(1, &silent);
  Quorin_GEN_Escribir_int_REG("Relay", "ClientWaitSeconds", 1);
  ASSERT_GT(Quorin_Cliente_TCPIP_conectar(silent, "127.0.0.1"), 0);
  const double start = Timer();
  EXPECT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0), -1);
  EXPECT_GE(Timer() - start, 1.0);
  EXPECT_LT(Timer() - start, 5.0);
  close(listener);
}

TEST_F(Relay, ListensOnTheAddressItsSettingNames) {
  EXPECT_EQ(loopback::ListeningAddress(serverPort_), "127.0.0.1") << "the default";
  Quorin_GEN_Escribir_char_REG("Relay", "BindAddress", "127.0.0.2");
  const int other = FreePort();
  ASSERT_EQ(Quorin_Servidor_TCPIP_conectar(other), 0);
  EXPECT_EQ(loopback::ListeningAddress(other), "127.0.0.2");
  Quorin_Servidor_TCPIP_desconectar(other);
}

TEST_F(Relay, ClientsThatComeAndGoLeaveNoDescriptorBehind) {
  const int open = loopback::OpenDescriptors();
  for (int i = 0; i < 5; ++i) {
    const int fd = loopback::Connect(serverPort_);
    ASSERT_GE(fd, 0);
    close(fd);
    for (int pass = 0; pass < 20; ++pass) ProcessSystemEvents();
  }
  PumpUntil([&] { return loopback::OpenDescriptors() <= open; });
  EXPECT_EQ(loopback::OpenDescriptors(), open);
}

// Looks at every pass of the program's waits: how many popups are up at once (panels beyond
// those loaded when it began), the text each popup showed last, and the descriptors the
// server holds beyond those of `base`.
class WaitSampler {
 public:
  // whenShown, if given, runs at the first pass that a popup is up.
  explicit WaitSampler(int base, std::function<void()> whenShown = nullptr)
      : state_(std::make_shared<State>()) {
    state_->base = base;
    state_->panels = CountLoadedPanels();
    state_->whenShown = std::move(whenShown);
    Queue(state_);
  }
  int maxPopups() const { return state_->maxPopups; }
  int maxHeld() const { return state_->maxHeld; }
  // At the last pass that the first popup was up.
  int heldAtFirstPopupsEnd() const { return state_->heldAtFirstPopupsEnd; }
  // The popups in the order they showed, each with the last text it showed.
  const std::vector<std::pair<int, std::string>> &popups() const { return state_->popups; }

 private:
  struct State {
    int base = 0, panels = 0, maxPopups = 0, maxHeld = 0, heldAtFirstPopupsEnd = -1;
    std::vector<std::pair<int, std::string>> popups;
    std::function<void()> whenShown;
    void Look() {
      if (whenShown && GetActivePopup() != 0) {
        std::exchange(whenShown, nullptr)();
        base = loopback::OpenDescriptors();
      }
      const int held = loopback::OpenDescriptors() - base;
      maxHeld = std::max(maxHeld, held);
      maxPopups = std::max(maxPopups, CountLoadedPanels() - panels);
      const int popup = GetActivePopup();
      if (popup == 0) return;
      if (popups.empty() || popups.back().first != popup) popups.emplace_back(popup, "");
      if (popups.size() == 1) heldAtFirstPopupsEnd = held;
      for (int control = 1; control < 32; ++control) {
        int kind = 0;
        char text[256] = "";
        if (IsCtrlPresent(popup, control) &&
            GetCtrlAttribute(popup, control, ATTR_CTRL_KIND, &kind) == 0 && kind == CTRL_TEXT_MSG &&
            GetCtrlVal(popup, control, text, sizeof text) == 0) {
          popups.back().second = text;
        }
      }
    }
  };
  static void Queue(std::weak_ptr<State> weak) {
    UiTest_WhenWaiting([weak] {
      if (auto state = weak.lock()) {
        state->Look();
        Queue(weak);
      }
    });
  }
  std::shared_ptr<State> state_;
};

TEST_F(Relay, ABurstOfClientsShowsOnePopupAndHoldsNoSocketTheyClosed) {
  // Clients that connect and close before the server looks, as a health check or a scan
  // does: as many as the listener queues.
  constexpr int kClients = 8;
  for (int i = 0; i < kClients; ++i) {
    const int fd = loopback::Connect(serverPort_);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  WaitSampler sampler(loopback::OpenDescriptors());
  ASSERT_TRUE(PumpUntil([&] { return !sampler.popups().empty() && GetActivePopup() == 0; }));
  for (int pass = 0; pass < 20; ++pass) ProcessSystemEvents();
  EXPECT_EQ(sampler.maxPopups(), 1) << "popups do not nest";
  // The first popup shows while the others come and go; the close of the client whose
  // connect it shows is told once that connect is done.
  EXPECT_LE(sampler.popups().size(), 2u);
  EXPECT_LE(sampler.maxHeld(), 2);
  EXPECT_EQ(sampler.heldAtFirstPopupsEnd(), 0)
      << "the socket of the client whose connect shows the popup went with its close";
}

TEST_F(Relay, ClientsThatComeAndGoWhileAPopupShowsReplaceItsText) {
  RawClient first(serverPort_);
  const int port = serverPort_;
  WaitSampler sampler(0, [port] {
    for (int i = 0; i < 8; ++i) close(loopback::Connect(port));
  });
  ASSERT_TRUE(PumpUntil([&] { return !sampler.popups().empty() && GetActivePopup() == 0; }));
  for (int pass = 0; pass < 20; ++pass) ProcessSystemEvents();
  ASSERT_EQ(sampler.popups().size(), 1u) << "all of them came and went while the first showed";
  EXPECT_EQ(sampler.popups()[0].second, "T275") << "the latest message replaces the text shown";
  EXPECT_EQ(sampler.maxPopups(), 1);
  EXPECT_EQ(sampler.heldAtFirstPopupsEnd(), 0);
}

TEST_F(Relay, AClientsComingAndGoingShowTheirTextsForTwoSecondsEach) {
  PopupWatcher popups;
  const double start = Timer();
  auto client = std::make_unique<RawClient>(serverPort_);
  ASSERT_TRUE(PumpUntil([&] { return popups.shown().size() == 1 && GetActivePopup() == 0; }));
  const double connected = Timer();
  client.reset();
  ASSERT_TRUE(PumpUntil([&] { return popups.shown().size() == 2 && GetActivePopup() == 0; }));
  EXPECT_GE(connected - start, 2.0);
  EXPECT_GE(Timer() - connected, 2.0);
  EXPECT_EQ(popups.shown()[0].text, "T274");
  EXPECT_EQ(popups.shown()[1].text, "T275");
  EXPECT_EQ(popups.shown()[1].title, "TCP/IP");
}

TEST_F(Relay, ClientsThatStaySilentAreClosedAfterTheIdleTime) {
  Quorin_Servidor_TCPIP_desconectar(serverPort_);
  Quorin_GEN_Escribir_int_REG("Relay", "IdleSeconds", 30);
  ASSERT_EQ(Quorin_Servidor_TCPIP_conectar(serverPort_), 0);
  // The clients come long after the clock began, so that a client's idle time counted from
  // anything but its connect would close it at once.
  time_.clock().Advance(100000);
  const std::string refused = "008-19200-00000000000000000000-006-017004050228000001";
  RawClient silent(serverPort_), talking(serverPort_);
  talking.Send(refused);
  ASSERT_EQ(talking.Await(), kRelayFailureAnswer);
  time_.clock().Advance(20);
  talking.Send(refused);
  ASSERT_EQ(talking.Await(), kRelayFailureAnswer);
  ProcessTCPEvents();
  EXPECT_FALSE(silent.ClosedByServer()) << "silent for about 20 s since its connect: it stays";
  time_.clock().Advance(15);  // silent for more than 30 s now, talking for 15 s
  ProcessTCPEvents();
  bool closed = false;
  EXPECT_EQ(silent.Await(&closed), "");
  EXPECT_TRUE(closed);
  talking.Send(refused);
  EXPECT_EQ(talking.Await(), kRelayFailureAnswer) << "a client that talks stays";
  EXPECT_EQ(Occurrences(Log(), "Cliente inactivo desconectado"), 1u) << Log();
}

// Requests the server runs through a modem that takes longer to connect than a client may
// stay silent: the server's own work on the meter side runs long (in virtual time), and
// processes the program's events while it waits, as every dial does.
class RelayDial : public Relay {
 protected:
  static constexpr int kModemPort = 41;
  static constexpr double kDialSeconds = 45;
  // Read input register 0x32E4 of meter 1, dialled on the modem's port.
  static std::string Request() {
    return std::string("041-09600-00000000000005551234-006-001004050228000001") + '\0';
  }
  void SetUp() override {
    if (icono_modem_barra_tareas == 0) Quorin_GEN_Presenta_iconos_comunicaciones();
    Relay::SetUp();
    Quorin_GEN_Escribir_char_REG("Relay", "AllowedPorts", "41");
    Quorin_GEN_Escribir_int_REG("Relay", "AllowDialling", 1);
    Quorin_GEN_Escribir_char_REG("Relay", "AllowedNumbers", "5551234");
    modem_conectado = 0;
    modem_ultima_conexion = {"", 0, 0};
    const ModemScript connect = {{kDialSeconds, "\r\nCONNECT 9600\r\n"}};
    // The meter behind it answers every read with the value 0x0011.
    modem_ =
        std::make_unique<FakeModem>(kModemOk, std::vector<ModemScript>{connect},
                                    [](const std::string &pending) -> std::optional<std::string> {
                                      if (pending.size() < 8) return std::nullopt;
                                      return WithCrc(Bytes({1, 4, 2, 0x00, 0x11}));
                                    });
    ASSERT_TRUE(modem_->Ok());
    clock_ = std::make_unique<ModemClock>(*modem_, kModemPort);
    SetClock(clock_.get());
    ASSERT_EQ(SetComPortDevice(kModemPort, modem_->Device()), 0);
  }
  void TearDown() override {
    Quorin_Colgar_Modem();
    if (ComIsOpen(kModemPort)) CloseCom(kModemPort);
    SetClock(&time_.clock());
    SetComPortDevice(kModemPort, "");
    modem_ultima_conexion = {"", 0, 0};
    Relay::TearDown();
    clock_.reset();
    modem_.reset();
  }
  std::unique_ptr<FakeModem> modem_;
  std::unique_ptr<ModemClock> clock_;
};

// The check for idle clients that the user-interface loop's timer runs once a second, run at
// every wait of the program instead, since virtual seconds pass faster than real ones; it
// notes the checks made while the dial was up and the time since `since` exceeded `seconds`.
class IdleChecks {
 public:
  IdleChecks(double since, double seconds) : state_(std::make_shared<State>()) {
    state_->since = since;
    state_->seconds = seconds;
    Queue(state_);
  }
  int lateChecksDuringTheDial() const { return state_->late; }

 private:
  struct State {
    double since = 0, seconds = 0;
    int late = 0;
  };
  static void Queue(std::weak_ptr<State> weak) {
    UiTest_WhenWaiting([weak] {
      auto state = weak.lock();
      if (!state) return;
      if (ModemDialPopupNow().panel > 0 && Timer() - state->since > state->seconds) ++state->late;
      TcpServerCloseIdle();
      Queue(weak);
    });
  }
  std::shared_ptr<State> state_;
};

TEST_F(RelayDial, AClientIsNotIdleWhileItsRequestRunsButIsOnceSilentAfterItsAnswer) {
  constexpr int kIdleSeconds = 30;
  static_assert(kDialSeconds > kIdleSeconds);
  Quorin_Servidor_TCPIP_desconectar(serverPort_);
  Quorin_GEN_Escribir_int_REG("Relay", "IdleSeconds", kIdleSeconds);
  ASSERT_EQ(Quorin_Servidor_TCPIP_conectar(serverPort_), 0);
  RawClient client(serverPort_);
  const double sent = Timer();
  IdleChecks checks(sent, kIdleSeconds);
  client.Send(Request());
  bool closed = false;
  EXPECT_EQ(client.Await(&closed).substr(0, 15), "001004002000017");
  ASSERT_FALSE(closed) << "closed as idle while the server dialled for it";
  EXPECT_EQ(modem_->Dials().size(), 1u);
  EXPECT_GE(Timer() - sent, kDialSeconds);
  EXPECT_GT(checks.lateChecksDuringTheDial(), 0) << "idle checks ran past the idle time";

  ProcessTCPEvents();
  EXPECT_FALSE(client.ClosedByServer()) << "its silence begins with its answer";
  clock_->Advance(kIdleSeconds - 5);
  ProcessTCPEvents();
  EXPECT_FALSE(client.ClosedByServer());
  clock_->Advance(10);
  ProcessTCPEvents();
  EXPECT_TRUE(PumpUntil([&] { return client.ClosedByServer(); }))
      << "silent for longer than the idle time since its answer";
  EXPECT_EQ(Occurrences(Log(), "Cliente inactivo desconectado"), 1u) << Log();
}

TEST_F(RelayDial, AClientThatClosesDuringItsRequestIsLoggedAndShownAsAClose) {
  PopupWatcher popups;
  const int fd = loopback::Connect(serverPort_);
  ASSERT_GE(fd, 0);
  const std::string request = Request();
  ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  close(fd);
  auto shown275 = [&] {
    for (const ShownPopup &popup : popups.shown()) {
      if (popup.text == "T275") return true;
    }
    return false;
  };
  const bool ended = PumpUntil([&] {
    return Log().find("Se han enviado al CLIENTE") != std::string::npos && shown275() &&
           GetActivePopup() == 0;
  });
  std::string texts;
  for (const ShownPopup &popup : popups.shown()) texts += " " + popup.text;
  ASSERT_TRUE(ended) << "popups shown:" << texts << "\n" << Log();
  EXPECT_EQ(modem_->Dials().size(), 1u) << "the request ran, and the close came during it";
  const std::string log = Log();
  EXPECT_EQ(Occurrences(log, "no toma sus respuestas"), 0u) << log;
  EXPECT_EQ(Occurrences(log, ": Cliente desconectado. Hora: "), 1u) << log;
  EXPECT_NE(log.find("Se han enviado al CLIENTE -16 DATOS: "), std::string::npos) << log;
}

TEST_F(Relay, WithoutDescriptorsTheServerRestsAndThenServesAgain) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' own checks open descriptors (a pipe to probe memory), so they fail
  // where the server is meant to find none.
  GTEST_SKIP() << "needs a build without the sanitizers";
#endif
  RawClient client(serverPort_);  // waits in the listener's queue
  ASSERT_TRUE(client.connected());
  {
    loopback::NoMoreDescriptors limit;
    for (int pass = 0; pass < 50; ++pass) {
      ProcessSystemEvents();
      ProcessTCPEvents();
    }
    EXPECT_EQ(WaitForTCPEvents(0.01), 0) << "a resting listener is not watched";
  }
  EXPECT_EQ(Occurrences(Log(), "No se pueden aceptar clientes"), 1u) << Log();
  time_.clock().Advance(kTcpAcceptPauseSeconds);
  ProcessTCPEvents();
  client.Send("008-19200-00000000000000000000-006-017004050228000001");
  EXPECT_EQ(client.Await(), kRelayFailureAnswer) << "served once the rest is over";
}

// A client that sends text without pause, either reading what it is answered or never
// reading it (with a small window, as a client that means to stall the server offers).
class Flooder {
 public:
  Flooder(int port, bool reads) : reads_(reads) {
    fd_ = loopback::Connect(port, reads ? 0 : 4096);
    thread_ = std::thread([this] { Run(); });
  }
  ~Flooder() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  bool done() const { return done_; }
  bool dropped() const { return dropped_; }

 private:
  void Run() {
    timeval slice{0, 20 * 1000};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
    const std::string text(4096, '7');
    // One that reads goes on for a while; one that does not, until it is dropped.
    for (long sent = 0; !stop_ && (!reads_ || sent < kReadingBytes);) {
      const ssize_t n = send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
      if (n < 0 && errno != EAGAIN) {
        dropped_ = true;
        break;
      }
      if (n > 0) sent += n;
      char sink[4096];
      while (reads_ && recv(fd_, sink, sizeof sink, MSG_DONTWAIT) > 0) {
      }
    }
    done_ = true;
    char sink[4096];
    while (reads_ && !stop_) {
      if (recv(fd_, sink, sizeof sink, MSG_DONTWAIT) <= 0) usleep(1000);
    }
  }

  static constexpr long kReadingBytes = 4 * 1024 * 1024;
  bool reads_;
  int fd_ = -1;
  std::atomic<bool> stop_{false}, done_{false}, dropped_{false};
  std::thread thread_;
};

TEST_F(Relay, FloodingClientsLeaveTheOthersServedAndTheLogShort) {
  ConnectClient();
  Flooder reading(serverPort_, true), unread(serverPort_, false);
  for (int i = 0; i < 4; ++i) {
    char identity = 0;
    ASSERT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0), 0);
    EXPECT_EQ(identity, 0x11);
  }
  EXPECT_TRUE(PumpUntil([&] { return reading.done() && unread.done(); }))
      << "a client that does not take its answers is dropped";
  EXPECT_TRUE(unread.dropped());
  EXPECT_FALSE(reading.dropped());
  char identity = 0;
  EXPECT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0), 0);
  EXPECT_EQ(identity, 0x11);

  const std::string log = Log();
  // One burst of refusals each: the first logged, the rest counted.
  EXPECT_LE(Occurrences(log, "Peticion rechazada"), 2u) << log.substr(0, 4000);
  EXPECT_GE(Occurrences(log, "Peticion rechazada"), 1u);
  EXPECT_EQ(Occurrences(log, "no toma sus respuestas"), 1u);
  EXPECT_NE(log.find("peticiones rechazadas mas"), std::string::npos);
}

TEST_F(Relay, AClientThatNeverReadsIsDroppedByTheUnreadAnswerBound) {
  // One request at a time, each taken by the server before the next goes, on a small
  // window: the answers fill the window and then lie in the server's queue, which is far
  // from full, so no answer write has to wait and only the bound can tell.
  const int fd = loopback::Connect(serverPort_, 4096);
  ASSERT_GE(fd, 0);
  const std::string refused = "008-19200-00000000000000000000-006-017004050228000001";
  int sent = 0;
  bool dropped = false;
  for (; sent < 20000 && !dropped; ++sent) {
    if (send(fd, refused.c_str(), refused.size() + 1, MSG_NOSIGNAL) < 0) break;
    for (int i = 0; i < 500 && ProcessTCPEvents() == 0; ++i) WaitForTCPEvents(0.01);
    dropped = Log().find("no toma sus respuestas") != std::string::npos;
  }
  close(fd);
  EXPECT_TRUE(dropped) << "still served after " << sent << " requests whose answers lie unread";
}

TEST_F(Relay, TheLogIsSetAsideAtTheSizeItsSettingNames) {
  Quorin_GEN_Escribir_int_REG("Relay", "LogMaxBytes", 1500);
  ASSERT_EQ(Quorin_Relay_Abrir_Log(logPath_.c_str()), 0);
  for (int i = 0; i < 8; ++i) {
    RawClient client(serverPort_);
    client.Send("008-19200-00000000000000000000-006-01700405022800000" + std::to_string(i));
    ASSERT_EQ(client.Await(), kRelayFailureAnswer);
  }
  EXPECT_LE(FileSize(logPath_), 1500);
  EXPECT_GT(FileSize(logPath_ + ".1"), 750);
  EXPECT_LE(FileSize(logPath_ + ".1"), 1500);
  // The newest lines are kept, in the order they came, whichever file the last set-aside
  // left them in.
  const std::string kept = ReadFile(logPath_ + ".1") + Log();
  ASSERT_NE(kept.find("017004050228000007 Hora: "), std::string::npos) << kept;
  EXPECT_LT(kept.find("017004050228000006 Hora: "), kept.find("017004050228000007 Hora: "));
}

TEST_F(Relay, ReceivedTextIsLoggedWithItsControlCharactersEscaped) {
  RawClient client(serverPort_);
  client.Send("007-19200-\r\nSERVIDOR 99: Recibidos: 1 Mensaje: x\t\x01\x7f\\\xc3");
  EXPECT_EQ(client.Await(), kRelayFailureAnswer);
  const std::string log = Log();
  EXPECT_NE(log.find("Mensaje: 007-19200-\\r\\nSERVIDOR 99: Recibidos: 1 Mensaje: "
                     "x\\t\\x01\\x7F\\\\\\xC3 Hora: "),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("\nSERVIDOR 99"), std::string::npos) << log;
}

// A relay server of the test's own: for each request (a text up to its terminating zero)
// it takes the next step: an answer, sent once released (when held) and after a pause, or
// the end of the connection.
struct Step {
  std::string answer;
  bool held = false;
  bool close = false;
  int pauseMs = 0;
};

class ScriptedServer {
 public:
  explicit ScriptedServer(std::vector<Step> steps) : steps_(std::move(steps)) {
    listener_ = loopback::Listen(1, &port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~ScriptedServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  int port() const { return port_; }
  void Release() { released_ = true; }

 private:
  bool Readable(int fd) {
    pollfd watch{fd, POLLIN, 0};
    return poll(&watch, 1, 20) > 0;
  }
  void Run() {
    while (!stop_ && !Readable(listener_)) {
    }
    if (stop_) return;
    const int fd = accept(listener_, nullptr, nullptr);
    for (const Step &step : steps_) {
      for (char c = 1; !stop_ && c != '\0';) {
        if (Readable(fd) && recv(fd, &c, 1, 0) <= 0) break;
      }
      if (step.close) {
        close(fd);
        return;
      }
      while (step.held && !released_ && !stop_) usleep(1000);
      usleep(static_cast<useconds_t>(step.pauseMs) * 1000);
      send(fd, step.answer.data(), step.answer.size(), MSG_NOSIGNAL);
    }
    while (!stop_) usleep(1000);
    close(fd);
  }

  std::vector<Step> steps_;
  int listener_ = -1, port_ = 0;
  std::atomic<bool> stop_{false}, released_{false};
  std::thread thread_;
};

// The answer text of a reply to the identity read: the identity in its register.
std::string IdentityAnswer(unsigned char identity) {
  unsigned char reply[7] = {1, 4, 2, 0, identity, 0, 0};
  const std::uint16_t crc = ModbusCrc16(reply, 5);
  reply[5] = static_cast<unsigned char>(crc & 0xFF);
  reply[6] = static_cast<unsigned char>(crc >> 8);
  return convierte_mensaje_a_texto(reply, 7);
}

TEST_F(Relay, ClientTakesNoLateAnswerForItsNextRequest) {
  // The second answer comes a moment after its request, so a client that took whatever
  // comes first would take the late one.
  ScriptedServer server({{IdentityAnswer(0x22), true}, {IdentityAnswer(0x33), false, false, 100}});
  Quorin_GEN_Escribir_int_REG("Relay", "ClientWaitSeconds", 1);
  ASSERT_GT(Quorin_Cliente_TCPIP_conectar(server.port(), "127.0.0.1"), 0);
  modo_cliente_remoto = 1;
  char identity = 0;
  EXPECT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0), -1);
  // The first answer comes after the wait gave up on it, and is still queued when the next
  // request goes out.
  server.Release();
  for (int i = 0; i < 2000 && ClientTCPQueued(Quorin_handle_tcpip) < 21; ++i) usleep(1000);
  ASSERT_EQ(ClientTCPQueued(Quorin_handle_tcpip), 21);
  Quorin_GEN_Escribir_int_REG("Relay", "ClientWaitSeconds", 3600);
  ASSERT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0), 0);
  EXPECT_EQ(identity, 0x33);
}

TEST_F(Relay, ClientLogsTheServersAnswerEscaped) {
  ScriptedServer server({{"017\r\nCLIENTE 99. Recibidos 3 bytes. Datos: 017\x01"}});
  ASSERT_GT(Quorin_Cliente_TCPIP_conectar(server.port(), "127.0.0.1"), 0);
  modo_cliente_remoto = 1;
  char identity = 0;
  Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0);
  const std::string log = Log();
  EXPECT_NE(log.find("Datos: 017\\r\\nCLIENTE 99. Recibidos 3 bytes. Datos: 017\\x01 Hora: "),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("\nCLIENTE 99"), std::string::npos) << log;
}

TEST_F(Relay, ClientWaitEndsWhenTheServerDropsTheConnection) {
  ScriptedServer server({{"", false, true}});
  ASSERT_GT(Quorin_Cliente_TCPIP_conectar(server.port(), "127.0.0.1"), 0);
  modo_cliente_remoto = 1;
  char identity = 0x55;
  const double start = Timer();
  EXPECT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0), -1);
  EXPECT_LT(Timer() - start, 10.0) << "virtual seconds: the wait ends with the connection, "
                                      "long before its bound of 360 s";
  EXPECT_EQ(identity, 0x55);
}

TEST(RelayText, FieldsAndConversionsAtTheirPlaces) {
  std::string text;
  const unsigned char request[] = {17, 4, 0, 0, 0, 2};
  ASSERT_TRUE(RelayBuildRequest(3, 9600, "", request, 6, &text));
  EXPECT_EQ(text, "003-09600-00000000000000000000-006-017004000000000002");
  EXPECT_EQ(text.size() + 1, 54u);
  RelayRequest parsed{};
  ASSERT_EQ(RelayParseRequest(text.c_str(), text.size() + 1, &parsed), RELAY_REQUEST_OK);
  EXPECT_EQ(parsed.port, 3);
  EXPECT_EQ(parsed.baud, 9600);
  EXPECT_STREQ(parsed.telefono, "");
  EXPECT_EQ(parsed.length, 6);
  ASSERT_TRUE(RelayBuildRequest(3, 9600, "612345678", request, 6, &text));
  ASSERT_EQ(RelayParseRequest(text.c_str(), text.size(), &parsed), RELAY_REQUEST_OK);
  EXPECT_STREQ(parsed.telefono, "612345678");
  EXPECT_FALSE(RelayBuildRequest(1000, 9600, "", request, 6, &text));
  EXPECT_FALSE(RelayBuildRequest(3, 100000, "", request, 6, &text));
  unsigned char many[89] = {};
  EXPECT_FALSE(RelayBuildRequest(3, 9600, "", many, 89, &text));

  const unsigned char *bytes = texto_a_mensaje("0172");
  EXPECT_EQ(bytes[0], 17);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_STREQ(convierte_mensaje_a_texto(request, 3), "017004000");
  EXPECT_STREQ(convierte_mensaje_a_texto(request, 0), "");
}

// The burst table alone, on the virtual clock: refusals from many sources, each source
// back within the gap, round after round; what opened a burst and what the ends report.
class BurstTable : public ::testing::Test {
 protected:
  BurstTable() { reports().clear(); }
  static std::map<std::string, int> &reports() {
    static std::map<std::string, int> counts;
    return counts;
  }
  static void Report(const std::string &source, int unlogged) { reports()[source] += unlogged; }
  // Rounds of one refusal per source, each round within the gap; returns the refusals that
  // opened a burst after each round.
  std::vector<int> Rounds(RelayBursts &bursts, int sources, int rounds, int first = 0) {
    std::vector<int> opened;
    int count = 0;
    for (int round = 0; round < rounds; ++round) {
      for (int i = first; i < first + sources; ++i) {
        time_.clock().Advance(4.0 / sources);
        if (bursts.Opens(Source(i))) ++count;
      }
      opened.push_back(count);
    }
    return opened;
  }
  VirtualTime time_;
};

TEST_F(BurstTable, ManySourcesOpenAtMostOneBurstBeyondTheTableAndKeepTheirCounts) {
  constexpr int kCap = static_cast<int>(RelayBursts::kMaxSources);
  constexpr int kRounds = 4;
  for (int sources : {1, kCap - 1, kCap, kCap + 1, kCap + 2, 1000}) {
    SCOPED_TRACE(sources);
    reports().clear();
    RelayBursts bursts(Report, "others");
    const int inTable = std::min(sources, kCap);
    const int bursting = inTable + (sources > kCap ? 1 : 0);
    EXPECT_EQ(Rounds(bursts, sources, kRounds), std::vector<int>(kRounds, bursting))
        << "one burst per source the table holds, one for all the rest, and no more";
    // Over: the next refusal ends them all.
    time_.clock().Advance(kRelayBurstGapSeconds + 1);
    EXPECT_TRUE(bursts.Opens("fresh"));
    ASSERT_EQ(reports().size(), static_cast<std::size_t>(bursting));
    for (int i = 0; i < inTable; ++i) EXPECT_EQ(reports()[Source(i)], kRounds - 1) << Source(i);
    if (sources > kCap) {
      EXPECT_EQ(reports()["others"], (sources - kCap) * kRounds - 1);
    }

    // Room again: later sources get bursts of their own.
    reports().clear();
    EXPECT_EQ(Rounds(bursts, 10, 2, sources), (std::vector<int>{10, 10}));
    bursts.EndAll();
    EXPECT_EQ(reports().size(), 10u);
    EXPECT_EQ(reports()[Source(sources)], 1);
  }
}

TEST(ProcessLock, TakenOnceAtATime) {
  int lock = 0;
  ASSERT_EQ(CmtNewLock("test", 0, &lock), 0);
  ASSERT_EQ(CmtGetLock(lock), 0);
  EXPECT_EQ(CmtGetLock(lock), CMT_ERR_HELD_BY_CALLER);
  int obtained = 1;
  EXPECT_EQ(CmtTryToGetLock(lock, &obtained), 0);
  EXPECT_EQ(obtained, 0);
  EXPECT_EQ(CmtReleaseLock(lock), 0);
  EXPECT_EQ(CmtReleaseLock(lock), CMT_ERR_NOT_HELD);
  EXPECT_EQ(CmtTryToGetLock(lock, &obtained), 0);
  EXPECT_EQ(obtained, 1);
  CmtDiscardLock(lock);
}

}  // namespace
