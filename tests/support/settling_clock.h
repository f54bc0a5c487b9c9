// Virtual time for a scripted line: every wait also lets the line's side take what was
// written, because a pseudo-terminal keeps written bytes until its far side reads them, so
// a flush before the next command would otherwise drop what a real line had already sent.
#pragma once

#include <chrono>
#include <thread>

#include "platform/clock/clock.h"

class LineSettlingClock : public VirtualClock {
 public:
  void Sleep(double seconds) override {
    VirtualClock::Sleep(seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
};
