// What the link benchmarks share: the libmodbus calls they compare against, a libmodbus
// server in a thread on loopback TCP or on a pseudo-terminal, and the processor time of the
// calling thread.
#pragma once

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace linkbench {

// The libmodbus calls the benchmarks make.
struct Libmodbus {
  decltype(&modbus_new_tcp) new_tcp = nullptr;
  decltype(&modbus_new_rtu) new_rtu = nullptr;
  decltype(&modbus_connect) connect = nullptr;
  decltype(&modbus_close) close = nullptr;
  decltype(&modbus_free) free = nullptr;
  decltype(&modbus_set_slave) set_slave = nullptr;
  decltype(&modbus_set_socket) set_socket = nullptr;
  decltype(&modbus_set_indication_timeout) set_indication_timeout = nullptr;
  decltype(&modbus_read_input_registers) read_input_registers = nullptr;
  decltype(&modbus_receive) receive = nullptr;
  decltype(&modbus_reply) reply = nullptr;
  decltype(&modbus_mapping_new) mapping_new = nullptr;
  decltype(&modbus_mapping_free) mapping_free = nullptr;
  bool ok = false;
};

inline const Libmodbus &Modbus() {
  static const Libmodbus lib{&modbus_new_tcp,
                             &modbus_new_rtu,
                             &modbus_connect,
                             &modbus_close,
                             &modbus_free,
                             &modbus_set_slave,
                             &modbus_set_socket,
                             &modbus_set_indication_timeout,
                             &modbus_read_input_registers,
                             &modbus_receive,
                             &modbus_reply,
                             &modbus_mapping_new,
                             &modbus_mapping_free,
                             true};
  return lib;
}

enum class Transport { kModbusTcp, kRtuSerial };

// A libmodbus server with 100 input registers in a thread of its own.
class Server {
 public:
  explicit Server(Transport transport) : transport_(transport) {
    if (!Modbus().ok) return;
    if (transport_ == Transport::kRtuSerial) {
      char name[128];
      if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
      termios raw{};
      tcgetattr(slave_, &raw);
      cfmakeraw(&raw);
      tcsetattr(slave_, TCSANOW, &raw);
      device_ = name;
    } else {
      listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t length = sizeof address;
      if (bind(listen_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
          listen(listen_, 4) != 0 ||
          getsockname(listen_, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        return;
      }
      port_ = ntohs(address.sin_port);
    }
    ok_ = true;
    thread_ = std::thread([this] { Run(); });
  }
  ~Server() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : {listen_, master_, slave_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  bool ok() const { return ok_; }
  int port() const { return port_; }
  const std::string &device() const { return device_; }

 private:
  void Serve(int fd) {
    const Libmodbus &m = Modbus();
    modbus_t *ctx = transport_ == Transport::kModbusTcp ? m.new_tcp("127.0.0.1", port_)
                                                        : m.new_rtu("/dev/null", 115200, 'N', 8, 1);
    modbus_mapping_t *map = m.mapping_new(0, 0, 0, 100);
    for (int i = 0; i < 100; ++i) map->tab_input_registers[i] = static_cast<uint16_t>(i);
    m.set_slave(ctx, 1);
    m.set_socket(ctx, fd);
    m.set_indication_timeout(ctx, 0, 100000);
    uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    while (!stop_) {
      int rc = m.receive(ctx, query);
      if (rc > 0) {
        m.reply(ctx, query, rc, map);
      } else if (rc < 0 && errno != ETIMEDOUT && transport_ == Transport::kModbusTcp) {
        break;
      }
    }
    m.mapping_free(map);
    m.free(ctx);
  }
  void Run() {
    if (transport_ == Transport::kRtuSerial) {
      Serve(master_);
      return;
    }
    while (!stop_) {
      pollfd watch{listen_, POLLIN, 0};
      if (poll(&watch, 1, 100) <= 0) continue;
      int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Serve(client);
      ::close(client);
    }
  }

  Transport transport_;
  bool ok_ = false;
  int port_ = 0;
  std::string device_;
  int listen_ = -1, master_ = -1, slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace linkbench
