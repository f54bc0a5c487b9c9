// The relay server out of descriptors while only the program's own event loop runs, as in
// the running program between its callbacks: it rests, tries again, logs the shortage once
// as it begins and once as it ends, and serves again once descriptors are back.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "link/relay/relay_log.h"
#include "link/relay/relay_server.h"
#include "link/relay/relay_text.h"
#include "platform/clock/clock.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "tests/link/loopback_sockets.h"
#include "tests/support/peers_link_fixture.h"

namespace {

// Long enough for several rests of the listener.
constexpr int kShortageMs = 6000;
// The server's own bound is a rest and one pass of its checks, a second each; the wait
// allows far more on a busy machine.
constexpr double kServedWithinSeconds = 15.0;

std::string ReadFile(const std::string &path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::size_t Occurrences(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The program's clock is the real one here: the server's rests end by it, and the event
// loop's checks run by real time.
class RelayAcceptPause : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    SetClock(nullptr);
    logPath_ = folder_ + "/relay.log";
    ASSERT_EQ(Quorin_Relay_Abrir_Log(logPath_.c_str()), 0);
    serverPort_ = loopback::FreePort();
    ASSERT_EQ(Quorin_Servidor_TCPIP_conectar(serverPort_), 0);
  }
  void TearDown() override {
    Quorin_Servidor_TCPIP_desconectar(serverPort_);
    Quorin_Relay_Cerrar_Log();
    SetClock(&time_.clock());
    LinkTest::TearDown();
  }

  std::string logPath_;
  int serverPort_ = 0;
};

// Runs the event loop as the program's main loop does, for ms.
void RunEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// The answer to what the client sent, while the program's events run (ProcessSystemEvents,
// as a wait of the program's does), or "" after the bound.
std::string AwaitAnswer(int client, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    ProcessSystemEvents();
    pollfd watch{client, POLLIN, 0};
    if (poll(&watch, 1, 0) <= 0) continue;
    char bytes[512];
    const ssize_t n = recv(client, bytes, sizeof bytes, 0);
    return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : std::string();
  }
  return "";
}

TEST_F(RelayAcceptPause, AShortageUnderTheEventLoopIsLoggedOnceAndEndsByItself) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' own checks open descriptors (a pipe to probe memory), so they fail
  // where the server is meant to find none.
  GTEST_SKIP() << "needs a build without the sanitizers";
#endif
  const int client = loopback::Connect(serverPort_);  // waits in the listener's queue
  ASSERT_GE(client, 0);
  {
    loopback::NoMoreDescriptors limit;
    RunEventLoop(kShortageMs);
  }
  const std::string request = "008-19200-00000000000000000000-006-017004050228000001";
  ASSERT_EQ(send(client, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  EXPECT_EQ(AwaitAnswer(client, kServedWithinSeconds), kRelayFailureAnswer)
      << "served once descriptors are back, by the event loop alone";
  close(client);

  const std::string log = ReadFile(logPath_);
  EXPECT_EQ(Occurrences(log,
                        "No se pueden aceptar clientes: Out of network resources. Se "
                        "reintenta cada 1 s. Hora: "),
            1u)
      << log;
  std::smatch ended;
  ASSERT_TRUE(std::regex_search(
      log, ended,
      std::regex("SERVIDOR: Se aceptan clientes de nuevo, tras (\\d+) pausas\\. Hora: ")))
      << log;
  EXPECT_EQ(Occurrences(log, "Se aceptan clientes de nuevo"), 1u) << log;
  // A rest lasts a second at least, and the loop tried again after each.
  const int pauses = std::stoi(ended[1]);
  EXPECT_GE(pauses, 2) << log;
  EXPECT_LE(pauses, kShortageMs / 1000 + 1) << log;
  EXPECT_LT(log.find("No se pueden aceptar"), log.find("Se aceptan clientes de nuevo"));
}

}  // namespace
