// The text relay: client and server in this test process, the server running requests on
// a pymodbus meter's pseudo-terminal; raw loopback clients for what a real client never
// sends; the log the two sides write.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "link/errors/error_popup.h"
#include "link/multilink/engine_commands.h"
#include "link/multilink/multilink_engine.h"
#include "link/relay/relay_client.h"
#include "link/relay/relay_log.h"
#include "link/relay/relay_server.h"
#include "link/relay/relay_text.h"
#include "link/tray/tray_icons.h"
#include "platform/serial/serial.h"
#include "platform/sync/sync.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "services/utils/registry_helpers.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"

namespace {

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// A client that is not this program: connects, sends bytes, and collects the answer while
// the test lets the server run.
class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(fd_); }
  bool connected() const { return connected_; }
  void Send(const std::string &bytes) {
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Processes the program's events until an answer or the end of the connection arrives
  // (at most 5 s). closed tells which.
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
  bool connected_ = false;
};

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
    LinkTest::TearDown();
  }
  void ConnectClient() {
    ASSERT_GT(Quorin_Cliente_TCPIP_conectar(serverPort_, "127.0.0.1"), 0);
    modo_cliente_remoto = 1;
  }
  std::string Log() { return ReadFile(logPath_); }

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
  const int silent = FreePort();
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(silent));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  listen(listener, 1);
  Quorin_GEN_Escribir_int_REG("Relay", "ClientWaitSeconds", 1);
  ASSERT_GT(Quorin_Cliente_TCPIP_conectar(silent, "127.0.0.1"), 0);
  const double start = Timer();
  EXPECT_EQ(Quorin_LeerIdentidad(kTestComPort, 1, &identity, 19200, telefono_, "", 0), -1);
  EXPECT_GE(Timer() - start, 1.0);
  EXPECT_LT(Timer() - start, 5.0);
  close(listener);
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
