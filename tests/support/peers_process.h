// A peer process started by a test: a Python server from tests/peers/, talked to through
// its standard input and output. It ends with the test (its input closes).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PeerProcess {
 public:
  PeerProcess() = default;
  PeerProcess(const PeerProcess &) = delete;
  PeerProcess &operator=(const PeerProcess &) = delete;
  ~PeerProcess();

  // Starts tests/peers/<script> under the Debian Python with these arguments and waits
  // (at most 20 s) for its "READY" line, reading the "RTU", "TCP" and "RTUTCP" lines
  // before it. Returns false when the peer did not come up.
  bool StartPython(const std::string &script, const std::vector<std::string> &arguments);
  // Sends one control line and returns the peer's one-line answer ("" after 10 s).
  std::string Command(const std::string &line);
  void Stop();

  std::string rtuDevice;  // "RTU <device>"
  int tcpPort = 0;        // "TCP <port>"
  int rtuTcpPort = 0;     // "RTUTCP <port>"

 private:
  std::string ReadLine(double seconds);

  pid_t pid_ = -1;
  int toPeer_ = -1;
  int fromPeer_ = -1;
  std::string pending_;
};

// The simulated Zorvek1 meter on every transport it offers.
bool StartSimulatedMeter(PeerProcess &meter, const std::vector<std::string> &extra = {});
// The pymodbus server: holding register i = 1000 + i, input register i = 2000 + i
// (i < 200), 100 coils.
bool StartPymodbusServer(PeerProcess &server);
