/*
 * Runs a libmodbus server on a background thread, either on a raw pseudo-terminal (RTU) or on a
 * loopback TCP listener. The constructor builds the transport, sets ok_ and starts Serve. Serve
 * hands the pty master, or each accepted client in turn, to ServeConnection, which answers
 * requests from a fresh mapping until stop_ is set or a TCP client goes away. The destructor sets
 * stop_ and joins before closing any descriptor, and the 100 ms timeouts let the thread notice
 * stop_ quickly.
 */
#include "tests/support/peers_libmodbus.h"

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kRegisters = 200;
constexpr int kCoils = 100;

// Each connection gets a mapping of its own, so one client's writes never reach the next; holding
// register 5 starts at 1005 and input register 5 at 2005.
modbus_mapping_t *NewMapping() {
  modbus_mapping_t *map = modbus_mapping_new(kCoils, kCoils, kRegisters, kRegisters);
  for (int i = 0; i < kRegisters; ++i) {
    map->tab_registers[i] = static_cast<uint16_t>(1000 + i);
    map->tab_input_registers[i] = static_cast<uint16_t>(2000 + i);
  }
  return map;
}

// Binding port 0 lets the kernel pick a free port, which getsockname reads back; on any failure it
// returns -1 with nothing left open.
int ListenOnLoopback(int *port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      listen(fd, 4) != 0 || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

// When the pty or the listener cannot be made, ok_ stays false and no thread starts.
LibmodbusServer::LibmodbusServer(PeerFraming framing) : framing_(framing) {
  if (framing_ == PeerFraming::kRtuSerial) {
    char name[128] = "";
    if (openpty(&masterFd_, &slaveFd_, name, nullptr, nullptr) != 0) return;
    // The slave end stays open here too, so the line never hangs up between the test's
    // opens and closes.
    termios raw{};
    // Raw mode keeps the line discipline from echoing or translating the binary RTU bytes.
    tcgetattr(slaveFd_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slaveFd_, TCSANOW, &raw);
    device_ = name;
  } else {
    listenFd_ = ListenOnLoopback(&port_);
    if (listenFd_ < 0) return;
  }
  ok_ = true;
  thread_ = std::thread([this] { Serve(); });
}

LibmodbusServer::~LibmodbusServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (int fd : {listenFd_, masterFd_, slaveFd_}) {
    if (fd >= 0) close(fd);
  }
}

bool LibmodbusServer::ServeConnection(int fd) {
  // The context never opens a connection itself, because modbus_set_socket installs fd;
  // kRtuOverTcp takes the RTU branch, so RTU frames are parsed on the TCP socket.
  modbus_t *ctx = framing_ == PeerFraming::kModbusTcp
                      ? modbus_new_tcp("127.0.0.1", port_)
                      : modbus_new_rtu("/dev/null", 19200, 'N', 8, 1);
  modbus_mapping_t *map = NewMapping();
  modbus_set_slave(ctx, 1);
  modbus_set_socket(ctx, fd);
  // The 100 ms indication timeout makes modbus_receive return regularly, so the loop rechecks
  // stop_.
  modbus_set_indication_timeout(ctx, 0, 100000);
  uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
  bool connected = true;
  while (!stop_ && connected) {
    int rc = modbus_receive(ctx, query);
    if (rc > 0) {
      modbus_reply(ctx, query, rc, map);
    } else if (rc < 0 && errno != ETIMEDOUT && framing_ != PeerFraming::kRtuSerial) {
      connected = false;  // the client went away
    }
  }
  modbus_mapping_free(map);
  modbus_free(ctx);  // the descriptor stays ours
  // False only when stopping, which also ends Serve's accept loop.
  return !stop_;
}

void LibmodbusServer::Serve() {
  if (framing_ == PeerFraming::kRtuSerial) {
    ServeConnection(masterFd_);
    return;
  }
  while (!stop_) {
    pollfd watch{listenFd_, POLLIN, 0};
    // Polling for 100 ms at a time lets the loop see stop_ while no client connects.
    if (poll(&watch, 1, 100) <= 0) continue;
    int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    bool goOn = ServeConnection(client);
    close(client);
    if (!goOn) break;
  }
}
