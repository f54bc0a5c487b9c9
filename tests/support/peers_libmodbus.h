// A libmodbus server in a thread of the test: Modbus TCP, RTU frames over TCP, or RTU on
// a pseudo-terminal. Holding register i = 1000 + i, input register i = 2000 + i (i < 200),
// 100 coils, the same as the pymodbus server.
#pragma once

#include <atomic>
#include <string>
#include <thread>

enum class PeerFraming { kRtuSerial, kModbusTcp, kRtuOverTcp };

class LibmodbusServer {
 public:
  explicit LibmodbusServer(PeerFraming framing);
  LibmodbusServer(const LibmodbusServer &) = delete;
  LibmodbusServer &operator=(const LibmodbusServer &) = delete;
  ~LibmodbusServer();

  bool ok() const { return ok_; }
  int port() const { return port_; }                     // TCP framings
  const std::string &device() const { return device_; }  // the pseudo-terminal

 private:
  void Serve();
  bool ServeConnection(int fd);  // false when the server is stopping

  PeerFraming framing_;
  bool ok_ = false;
  int port_ = 0;
  std::string device_;
  int listenFd_ = -1;
  int masterFd_ = -1;
  int slaveFd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
