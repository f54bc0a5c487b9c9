// A scripted Modbus TCP peer on loopback for the Zorvek1 command tests: it answers each
// request with exactly the bytes a test gives it, so replies that a meter should never
// send, and failures at a chosen register, can be shown. The link runs on it with Modbus
// TCP framing and the fixed waits in virtual time.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "link/live/link_state.h"
#include "meters/common/big_endian.h"
#include "platform/clock/clock.h"

namespace zorvek1_test {

using Bytes = std::vector<unsigned char>;
// Gets a request in RTU shape without CRC (address, function, fields) and returns the
// reply in the same shape.
using Guion = std::function<Bytes(const Bytes &peticion)>;

// One connection at a time; every call is bounded by short poll time-outs.
class PeerGuionado {
 public:
  explicit PeerGuionado(Guion guion) : guion_(std::move(guion)) {
    escucha_ = socket(AF_INET, SOCK_STREAM, 0);
    int uno = 1;
    setsockopt(escucha_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(escucha_, reinterpret_cast<sockaddr *>(&dir), sizeof dir);
    listen(escucha_, 1);
    socklen_t largo = sizeof dir;
    getsockname(escucha_, reinterpret_cast<sockaddr *>(&dir), &largo);
    puerto_ = ntohs(dir.sin_port);
    hilo_ = std::thread([this] { Servir(); });
  }
  ~PeerGuionado() {
    parar_ = true;
    hilo_.join();
    close(escucha_);
  }
  int Puerto() const { return puerto_; }
  int Peticiones() const { return peticiones_; }

 private:
  bool Esperar(int fd) {
    while (!parar_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }
  bool LeerTodo(int fd, unsigned char *b, std::size_t n) {
    while (n > 0) {
      if (!Esperar(fd)) return false;
      const ssize_t r = read(fd, b, n);
      if (r <= 0) return false;
      b += r;
      n -= static_cast<std::size_t>(r);
    }
    return true;
  }
  void Servir() {
    while (!parar_) {
      if (!Esperar(escucha_)) return;
      const int fd = accept(escucha_, nullptr, nullptr);
      if (fd < 0) continue;
      unsigned char cabecera[6];
      while (LeerTodo(fd, cabecera, sizeof cabecera)) {
        Bytes peticion(meter_bytes::U16(cabecera + 4));
        if (!LeerTodo(fd, peticion.data(), peticion.size())) break;
        ++peticiones_;
        const Bytes respuesta = guion_(peticion);
        Bytes trama(cabecera, cabecera + 4);
        trama.resize(6);
        meter_bytes::PutU16(trama.data() + 4, static_cast<std::uint16_t>(respuesta.size()));
        trama.insert(trama.end(), respuesta.begin(), respuesta.end());
        if (send(fd, trama.data(), trama.size(), MSG_NOSIGNAL) < 0) break;
      }
      close(fd);
    }
  }

  Guion guion_;
  int escucha_ = -1;
  int puerto_ = 0;
  std::atomic<bool> parar_{false};
  std::atomic<int> peticiones_{0};
  std::thread hilo_;
};

inline int Primero(const Bytes &p) { return meter_bytes::U16(p.data() + 2); }
inline int Cuenta(const Bytes &p) { return meter_bytes::U16(p.data() + 4); }

// The proper answer to a register read: `valor(register)` for each register asked.
inline Bytes Lectura(const Bytes &p, const std::function<std::uint16_t(int)> &valor) {
  Bytes r{p[0], p[1], static_cast<unsigned char>(2 * Cuenta(p))};
  for (int i = 0; i < Cuenta(p); ++i) {
    r.resize(r.size() + 2);
    meter_bytes::PutU16(r.data() + r.size() - 2, valor(Primero(p) + i));
  }
  return r;
}

inline Bytes Excepcion(const Bytes &p) {
  return {p[0], static_cast<unsigned char>(p[1] | 0x80), 0x02};
}

// The link on the scripted peer, Modbus TCP framing, with the fixed waits in virtual time.
class EnlaceGuionado : public ::testing::Test {
 protected:
  void Conectar(Guion guion) {
    peer_ = std::make_unique<PeerGuionado>(std::move(guion));
    anterior_ = SetClock(&reloj_);
    Puerto = 100;
    Identidad = 1;
    TCP_Puerto = peer_->Puerto();
    std::strcpy(IP, "127.0.0.1");
    ASSERT_EQ(Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(TCP_Puerto), IP),
              0);
  }
  void TearDown() override {
    Quorin_Cerrar_Puerto(Puerto);
    SetClock(anterior_);
    peer_.reset();
  }
  template <typename Comando, typename... Args>
  int Ejecutar(Comando comando, Args... args) {
    return comando(Puerto, Identidad, args..., Telefono, TCP_Puerto, IP);
  }

  VirtualClock reloj_;
  Clock *anterior_ = nullptr;
  std::unique_ptr<PeerGuionado> peer_;
};

inline std::uint16_t Patron(int registro) { return static_cast<std::uint16_t>(0x4100 + registro); }

}  // namespace zorvek1_test
