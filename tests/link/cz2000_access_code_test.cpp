// The CZ2000 access code leaves no copy behind once a dialogue is over: not in the
// buffers the frames were built in, not in the ones the code was read into. What a call
// leaves is looked for in the stack it used, which the next call's frames take over.
#include <alloca.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/cz2000/cz2000.h"
#include "platform/serial/serial.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/scripted_line.h"
#include "tests/support/settling_clock.h"

namespace {

constexpr int kPort = 2;
constexpr std::size_t kStackScanned = 96 * 1024;

// Whether the stack below the caller's frame still holds `needle`: the bytes of an area
// as deep as the calls before reached, never written here.
__attribute__((noinline)) bool StackBelowHolds(const std::string &needle) {
  auto *area = static_cast<unsigned char *>(alloca(kStackScanned));
  asm volatile("" : : "r"(area) : "memory");
  return std::search(area, area + kStackScanned, needle.begin(), needle.end()) !=
         area + kStackScanned;
}

// The frame that opens a dialogue with `code`, as it travels; built on the heap, so that
// the only copies on the stack are the reader's.
std::string OpeningFrame(const std::string &code) {
  std::vector<char> text(64);
  std::snprintf(text.data(), text.size(), "FB%s", code.c_str());
  CZ_CalculoCRC(text.data());
  return "\x02" + std::string(text.data()) + "\x04";
}

class Cz2000AccessCode : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    previous_ = SetClock(&clock_);
    // FB gets the token reply unless the bus is to be silent, every page an empty one.
    line_ = std::make_unique<ScriptedLine>(
        [this](const std::string &pending) -> std::optional<std::string> {
          if (pending.empty() || pending.back() != 0x04) return std::nullopt;
          if (pending.compare(1, 2, "?;") == 0 && answersOpening_) {
            return std::string("\x02HDR001AB12C\x04");
          }
          return std::string("\x04");
        });
    ASSERT_TRUE(line_->Ok());
    SetComPortDevice(kPort, line_->Device());
  }
  void TearDown() override {
    SetClock(previous_);
    SetComPortDevice(kPort, "");
    LinkTest::TearDown();
  }

  LineSettlingClock clock_;
  Clock *previous_ = nullptr;
  std::atomic<bool> answersOpening_{true};
  std::unique_ptr<ScriptedLine> line_;
};

TEST_F(Cz2000AccessCode, NoCopyOutlivesTheDialogue) {
  // The code the reader uses when none is set (the settings layer holds a set one in its
  // file, which is none of the reader's copies). It is the same on the wire: no A to F.
  const std::string code = "5QRWZ7160";
  const std::string frame = OpeningFrame(code);
  // Whether or not the bus answers the opening (without an answer no page request follows
  // it), and whether one meter or the whole bus is read.
  for (const bool answered : {true, false}) {
    for (const bool wholeBus : {false, true}) {
      SCOPED_TRACE(std::string(answered ? "answered" : "silent") + (wholeBus ? ", bus" : ""));
      answersOpening_ = answered;
      if (wholeBus) {
        std::vector<int> serials(kCzBusEntries), values(kCzBusEntries);
        EXPECT_EQ(CZ_CZ2000_LeerBUS(kPort, serials.data(), values.data()), -1);
      } else {
        int value = -1;
        EXPECT_EQ(CZ_CZ2000_LeerContadorCont(kPort, 0, 12345678, &value), -1);
      }
      // Later, shorter frames built in the same buffer cover its start: every part of it
      // from any character of the code on counts.
      std::vector<std::string> left;
      if (StackBelowHolds(code)) left.push_back(code);
      for (std::size_t from = 3; from < 3 + code.size(); ++from) {
        if (StackBelowHolds(frame.substr(from))) left.push_back(frame.substr(from));
      }
      const auto requests = line_->Requests();
      ASSERT_NE(std::find(requests.begin(), requests.end(), frame), requests.end())
          << "the code was sent";
      EXPECT_TRUE(left.empty()) << left.size() << " copies, the longest " << left.front();
    }
  }
}

}  // namespace
