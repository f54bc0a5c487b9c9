// A Hayes modem and the meter behind it, on the far side of a pseudo-terminal.
//
// In command mode the modem echoes each command, answers "OK" to the set-up commands and
// answers "AT" and each dial command from its scripts. That dialogue runs in virtual time:
// the modem acts whenever the program sleeps on a ModemClock, at the virtual time its
// script gives.
//
// A dial answer that holds "CONNECT" puts the modem on line: from then on every byte goes
// to the meter, whose answers a thread sends back at once (the engines wait for replies
// inside the serial layer, in real time, not on the clock). The call ends when the program
// hangs up: it drops DTR by closing the port (the dialler sends no escape sequence, and a
// pseudo-terminal has no DTR line, so the modem sees the port close). The modem is then
// back in command mode, ready for the next dial.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "tests/support/line_server.h"
#include "tests/support/pseudo_terminal.h"

// Part of an answer, sent `after` virtual seconds after the command that asks for it.
struct ModemPiece {
  double after;
  std::string text;
};
using ModemScript = std::vector<ModemPiece>;

extern const ModemScript kModemOk;
// "CONNECT <rate>" at once.
ModemScript ModemConnect(int rate);

class FakeModem {
 public:
  // dialAnswers answer the dial commands in turn; the last one answers every later dial.
  // Without a meter, nothing that arrives on line is ever answered.
  FakeModem(ModemScript atAnswer, std::vector<ModemScript> dialAnswers,
            LineServer::Answerer meter = {});
  ~FakeModem();
  FakeModem(const FakeModem &) = delete;
  FakeModem &operator=(const FakeModem &) = delete;

  const std::string &Device() const { return pty_.Device(); }
  bool Ok() const { return pty_.Ok(); }
  // Everything the modem received in command mode, as bytes.
  const std::string &Received() const { return received_; }
  // The dial commands received, each without its carriage return.
  const std::vector<std::string> &Dials() const { return dials_; }
  // Virtual time at which the last dial command arrived, or -1.
  double DialSeenAt() const { return dialSeenAt_; }
  // Calls that went on line, and those of them the program has hung up.
  int Calls() const { return calls_; }
  int HangUps() const { return hangUps_; }
  bool OnLine() const { return meterLine_ != nullptr; }
  // Each group of bytes the meter answered, over all calls, in order.
  std::vector<std::string> MeterRequests() const;
  // The number of commands the dialler sends before it waits on its own (the four set-up
  // commands and "AT"); 0 when it must never reach the modem.
  void ExpectOpeningCommands(int count) { expected_ = count; }

  // Called whenever the program sleeps: notices a hang-up, takes in the commands it wrote,
  // then sends what is due.
  void Step(double now, int port);

 private:
  static constexpr int kOpeningCommands = 5;

  struct Due {
    double at;
    std::string text;
  };

  void TakeCommands(double now, bool waitForOne);
  bool SplitCommands(double now);
  void Answer(const std::string &command, double now);
  void SendDue(double now, int port);
  void GoOnLine();
  void LineDropped();

  PseudoTerminal pty_;
  ModemScript atAnswer_;
  std::vector<ModemScript> dialAnswers_;
  LineServer::Answerer meter_;
  std::string received_;
  std::size_t consumed_ = 0;
  std::vector<Due> due_;
  std::vector<std::string> dials_;
  std::vector<std::string> earlierRequests_;
  std::unique_ptr<LineServer> meterLine_;  // while on line
  double okAt_ = -1;
  double connectAt_ = -1;
  double dialSeenAt_ = -1;
  int expected_ = kOpeningCommands;
  int calls_ = 0;
  int hangUps_ = 0;
  bool portSeenOpen_ = false;
};

// Virtual time that lets the fake modem act at every sleep, and notes each status line the
// dial popup shows.
class ModemClock : public VirtualClock {
 public:
  ModemClock(FakeModem &modem, int port) : modem_(modem), port_(port) {}
  void Sleep(double seconds) override;
  const std::vector<std::string> &Statuses() const { return statuses_; }

 private:
  void NoteStatus();

  FakeModem &modem_;
  int port_;
  std::vector<std::string> statuses_;
};
