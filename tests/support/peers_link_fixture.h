// What the link tests share: a text table whose entries are told apart, virtual time,
// the live link opened on a peer, the traffic light as letters, and a watcher of the
// error popups.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock/clock.h"

// Entry n of the text table reads "T<n>" while this lives.
class NumberedTexts {
 public:
  NumberedTexts();
  ~NumberedTexts();

 private:
  char **previous_;
  std::vector<std::string> texts_;
  std::vector<char *> table_;
};

// The program's clock is a VirtualClock while this lives.
class VirtualTime {
 public:
  VirtualTime() : previous_(SetClock(&clock_)) {}
  ~VirtualTime() { SetClock(previous_); }
  VirtualClock &clock() { return clock_; }

 private:
  VirtualClock clock_;
  Clock *previous_;
};

// The three ways to the meter, as the tests name them.
enum class Way { kComPort, kModbusTcp, kRtuOverTcp };
const char *WayName(Way way);
// Names the framing in test names and messages.
void PrintTo(Way way, std::ostream *os);

// A COM port number the tests map to pseudo-terminals.
inline constexpr int kTestComPort = 7;

// Opens the live link as the connection switch would: COM port kTestComPort on device, or
// the TCP link to 127.0.0.1:tcpPort (Modbus TCP through the port value 100). Returns
// Quorin_Abrir_Puerto's status. Sets Puerto, TCP_Puerto and IP.
int OpenLink(Way way, const std::string &device, int tcpPort);
void CloseLink();
// Quorin_Transmitir_Modbus with the link values OpenLink set.
int Exchange(unsigned char *request, int length, unsigned char *reply, int expected,
             int showErrors);

// The traffic light's pictures since the last clear, one letter each ("acba").
std::string LightSequence();
void ClearLight();

struct ShownPopup {
  std::string title;
  std::string text;
  int width = 0;
  int buttonLeft = 0;
};

// Records every run-time built popup (the link error popups) while it shows; pressOk
// presses its button as soon as it is seen.
class PopupWatcher {
 public:
  explicit PopupWatcher(bool pressOk = false);
  ~PopupWatcher();
  const std::vector<ShownPopup> &shown() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// A fixture for exchange tests: numbered texts, virtual time, the traffic light installed
// and cleared, both error switches at 0, popups and log cleared; the link closed after.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string ReadCommLog();

  NumberedTexts texts_;
  VirtualTime time_;
  std::string folder_;
  std::string previousDirectory_;
};
