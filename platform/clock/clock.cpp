/*
 * Keeps one current clock behind a pointer that Delay, Timer and the date and time texts all go
 * through, so SetClock swaps it for every caller at once. The real clock reads steady_clock for
 * intervals and the system time for dates. VirtualClock keeps its own seconds, which move only
 * through Sleep or Advance.
 */
#include "platform/clock/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

class RealClock : public Clock {
 public:
  double Now() override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  void Sleep(double seconds) override {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  std::time_t WallTime() override { return std::time(nullptr); }
};

RealClock realClock;
Clock *current = &realClock;

// Builds local calendar fields from the current clock's wall time, so a VirtualClock gives dates
// counted from its own start.
std::tm LocalNow() {
  std::time_t t = current->WallTime();
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

}  // namespace

VirtualClock::VirtualClock(std::time_t wallStart) : wallStart_(wallStart) {}
double VirtualClock::Now() { return now_; }
void VirtualClock::Sleep(double seconds) {
  if (seconds <= 0) return;
  now_ += seconds;
  slept_ += seconds;
}
void VirtualClock::AwaitEvents(double seconds, const std::function<void(double)> &block) {
  if (seconds <= 0) return;
  // One call moves virtual time by at most 0.05 s, so a 10 s wait advances now_ by only 0.05.
  block(std::min(seconds, kEventGlanceSeconds));
  // Through Sleep, so that a clock built on this one sees the wait as it sees any other.
  Sleep(std::min(seconds, kEventStepSeconds));
}
// Adds whole seconds only: now_ = 2.7 adds 2.
std::time_t VirtualClock::WallTime() { return wallStart_ + static_cast<std::time_t>(now_); }
// Unlike Sleep, Advance is not counted in TotalSlept.
void VirtualClock::Advance(double seconds) { now_ += seconds; }

Clock *SetClock(Clock *clock) {
  Clock *previous = current;
  current = clock ? clock : &realClock;
  return previous;
}

Clock &CurrentClock() { return *current; }

void Delay(double seconds) { current->Sleep(seconds); }
double Timer() { return current->Now(); }

std::string DateStr() {
  std::tm t = LocalNow();
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  return text;
}

std::string TimeStr() {
  std::tm t = LocalNow();
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}
