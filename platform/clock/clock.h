// The program's one clock. Waits sleep (never spin); tests replace the clock so that long
// fixed waits run in virtual time.
#pragma once

#include <ctime>
#include <functional>
#include <string>

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary origin, monotonic.
  virtual double Now() = 0;
  virtual void Sleep(double seconds) = 0;
  // The wall-clock time used for date and time texts.
  virtual std::time_t WallTime() = 0;
  // A wait for events of at most `seconds` by this clock. `block(limit)` blocks for at most
  // `limit` real seconds, running whatever event comes and returning once one has. The real
  // clock blocks for the whole of `seconds`.
  virtual void AwaitEvents(double seconds, const std::function<void(double)> &block) {
    block(seconds);
  }
};

// A clock that advances only when something sleeps on it (or a test moves it).
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::time_t wallStart = 1583402400 /* 5 March 2020 10:00 UTC */);
  double Now() override;
  void Sleep(double seconds) override;
  std::time_t WallTime() override;
  // Events from outside (a peer's bytes) come in real time, which this clock does not
  // follow: each wait for events glances at them for a real moment, then sleeps one step
  // of its own time, so a long wait costs no real time and a peer still gets its turn.
  void AwaitEvents(double seconds, const std::function<void(double)> &block) override;
  static constexpr double kEventGlanceSeconds = 0.003;
  static constexpr double kEventStepSeconds = 0.05;
  void Advance(double seconds);
  double TotalSlept() const { return slept_; }

 private:
  double now_ = 0.0;
  double slept_ = 0.0;
  std::time_t wallStart_;
};

// Replaces the clock; nullptr restores the real one. Returns the previous clock.
Clock *SetClock(Clock *clock);
Clock &CurrentClock();

void Delay(double seconds);
double Timer();
// Current local date as mm-dd-yyyy and time as hh:mm:ss.
std::string DateStr();
std::string TimeStr();
