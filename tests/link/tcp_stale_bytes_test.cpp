// The live link's TCP exchange against peers that talk out of turn: a few stale bytes
// before the request are dropped and the reply is taken, while a peer that never stops
// sending fails the exchange before anything is written to it. Between exchanges the
// link drops what comes within a bound per second; past it, the peer is not read until
// the next exchange.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "platform/tcp/tcp.h"
#include "platform/tcp/tcp_watch.h"
#include "tests/link/loopback_sockets.h"
#include "tests/support/peers_link_fixture.h"

namespace {

constexpr int kRequestFrame = 8;  // a read request with its CRC
// Long enough for the exchange to see the flood, short enough that a link without a
// bound still ends its test.
constexpr double kFloodSeconds = 3.0;

// Accepts the live link, sends `before` at once, then either sends without pause or
// answers the first request with `reply`; counts the request bytes it gets.
class TalkingPeer {
 public:
  TalkingPeer(std::string before, std::string reply, bool flood)
      : before_(std::move(before)), reply_(std::move(reply)), flood_(flood) {
    listener_ = loopback::Listen(1, &port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~TalkingPeer() { Stop(); }
  int port() const { return port_; }
  // Ends the peer; returns the request bytes it got.
  int Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
    return received_;
  }

 private:
  bool Readable(int fd, int ms) {
    pollfd watch{fd, POLLIN, 0};
    return poll(&watch, 1, ms) > 0;
  }
  void Take(int fd) {
    char bytes[512];
    const ssize_t n = recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (n > 0) received_ += static_cast<int>(n);
  }
  void Run() {
    while (!stop_ && !Readable(listener_, 20)) {
    }
    if (stop_) return;
    const int fd = accept(listener_, nullptr, nullptr);
    send(fd, before_.data(), before_.size(), MSG_NOSIGNAL);
    if (flood_) {
      timeval slice{0, 20 * 1000};
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
      const std::vector<char> bytes(65536, 0x55);
      for (int i = 0; !stop_ && i < kFloodSeconds * 50; ++i) {
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        Take(fd);
      }
    } else {
      while (!stop_ && received_ < kRequestFrame) {
        if (Readable(fd, 20)) Take(fd);
      }
      send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    }
    while (!stop_) {
      if (Readable(fd, 20)) Take(fd);
    }
    close(fd);
  }

  std::string before_, reply_;
  bool flood_;
  int listener_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> received_{0};
  std::thread thread_;
};

std::string RtuReply(std::vector<unsigned char> bytes) {
  const std::uint16_t crc = ModbusCrc16(bytes.data(), static_cast<int>(bytes.size()));
  bytes.push_back(static_cast<unsigned char>(crc & 0xFF));
  bytes.push_back(static_cast<unsigned char>(crc >> 8));
  return std::string(bytes.begin(), bytes.end());
}

// Waits (bounded) until the link has at least n bytes queued from the peer. A sleep, not a
// wait for TCP events: those end at once while any byte is queued.
bool Queued(int n) {
  for (int i = 0; i < 500; ++i) {
    if (ClientTCPQueued(TCP_handle) >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Runs the link's TCP events, as an engine's wait would, until none is left to run or the
// cap is reached; returns the callbacks run.
int RunEventsUntilQuiet(int cap = 2000) {
  int total = 0;
  for (int i = 0; i < cap; ++i) {
    const int n = ProcessTCPEvents();
    if (n == 0) break;
    total += n;
  }
  return total;
}

// Callbacks of 255 bytes each that a burst of n bytes takes to read whole.
constexpr int EventsFor(int n) { return (n + 254) / 255; }
// The most the link reads between exchanges within one second: 16 KiB, in reads of 255.
constexpr int kIdleEventsMax = 16 * 1024 / 255 + 1;

class TcpStaleBytes : public LinkTest {
 protected:
  unsigned char request_[8] = {};
  unsigned char reply_[kReplyBufferSize] = {};
  void SetUp() override {
    LinkTest::SetUp();
    Quorin_Comando_Lectura(1, 4, 0x32E4, 1, request_);
  }
};

TEST_F(TcpStaleBytes, AFewStaleBytesAreDroppedAndTheReplyTaken) {
  TalkingPeer peer("\x55\x55\x55\x55\x55\x55\x55", RtuReply({1, 4, 2, 0x01, 0x2A}), false);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", peer.port()), 0);
  ASSERT_TRUE(Queued(7));
  ASSERT_EQ(Exchange(request_, 6, reply_, 0, 0), 1);
  EXPECT_EQ(reply_[3], 0x01);
  EXPECT_EQ(reply_[4], 0x2A);
  EXPECT_EQ(peer.Stop(), kRequestFrame);
}

TEST_F(TcpStaleBytes, APeerThatNeverStopsSendingFailsTheExchangeUnasked) {
  TalkingPeer peer("", "", true);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", peer.port()), 0);
  ASSERT_TRUE(Queued(64 * 1024));
  ClearLight();
  EXPECT_EQ(Exchange(request_, 6, reply_, 0, 0), TCP_ERR_FLOOD);
  EXPECT_EQ(LightSequence(), "ada");
  EXPECT_EQ(peer.Stop(), 0) << "nothing is written to a peer that talks over the exchange";
}

struct Burst {
  const char *name;
  int bytes;
  int events;         // callbacks that run for it with no exchange waiting
  const char *light;  // the traffic light meanwhile
};

void PrintTo(const Burst &b, std::ostream *os) { *os << b.name; }

class UnaskedBurst : public TcpStaleBytes, public ::testing::WithParamInterface<Burst> {};

// A burst while no exchange waits is read and dropped up to the bound; one past it shows
// the failure light and its rest stays queued for the next exchange to drop, which then
// takes its reply as ever.
TEST_P(UnaskedBurst, IsDroppedWithinTheBoundAndTheNextExchangeWorks) {
  const Burst burst = GetParam();
  TalkingPeer peer(std::string(static_cast<std::size_t>(burst.bytes), '\x55'),
                   RtuReply({1, 4, 2, 0x01, 0x2A}), false);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", peer.port()), 0);
  ASSERT_TRUE(Queued(burst.bytes));
  ClearLight();
  EXPECT_EQ(RunEventsUntilQuiet(), burst.events);
  EXPECT_EQ(LightSequence(), burst.light);
  EXPECT_EQ(ClientTCPQueued(TCP_handle), burst.bytes - std::min(burst.bytes, burst.events * 255));

  ClearLight();
  ASSERT_EQ(Exchange(request_, 6, reply_, 0, 0), 1);
  EXPECT_EQ(reply_[3], 0x01);
  EXPECT_EQ(reply_[4], 0x2A);
  EXPECT_EQ(LightSequence(), "acba");
  EXPECT_EQ(peer.Stop(), kRequestFrame);
}

INSTANTIATE_TEST_SUITE_P(Bursts, UnaskedBurst,
                         ::testing::Values(Burst{"late_reply", 7, 1, ""},
                                           Burst{"below_bound", 9000, EventsFor(9000), ""},
                                           Burst{"past_bound", 30000, kIdleEventsMax, "da"}),
                         [](const auto &param) { return std::string(param.param.name); });

// The bound is for each second of the program's clock: a peer that sends a little now
// and then is never held, however long the link stays idle.
TEST_F(TcpStaleBytes, TheBoundIsASecondsWorth) {
  time_.clock().Advance(100000);
  int port = 0;
  const int listener = loopback::Listen(1, &port);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", port), 0);
  const int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  constexpr int kPiece = 12 * 1024;  // below the bound alone, past it twice
  const std::string piece(kPiece, '\x55');
  ClearLight();
  for (int second = 0; second < 3; ++second) {
    ASSERT_EQ(send(peer, piece.data(), piece.size(), MSG_NOSIGNAL), kPiece);
    ASSERT_TRUE(Queued(kPiece));
    EXPECT_EQ(RunEventsUntilQuiet(), EventsFor(kPiece)) << second;
    time_.clock().Advance(1.0);
  }
  EXPECT_EQ(LightSequence(), "");
  // Twice as much within one second passes the bound.
  for (int half = 0; half < 2; ++half) {
    ASSERT_EQ(send(peer, piece.data(), piece.size(), MSG_NOSIGNAL), kPiece);
  }
  ASSERT_TRUE(Queued(2 * kPiece));
  EXPECT_EQ(RunEventsUntilQuiet(), kIdleEventsMax);
  EXPECT_EQ(LightSequence(), "da");
  close(peer);
  close(listener);
}

// A peer that never stops sending beside an idle link: the link reads a second's bound
// of it, shows the failure light once and reads no more, whatever runs its events; the
// next exchange finds it still talking and fails as a flood, writing nothing to it.
TEST_F(TcpStaleBytes, APeerThatFloodsAnIdleLinkIsHeldUntilTheNextExchange) {
  TalkingPeer peer("", "", true);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", peer.port()), 0);
  ASSERT_TRUE(Queued(64 * 1024));
  ClearLight();
  EXPECT_EQ(RunEventsUntilQuiet(), kIdleEventsMax);
  EXPECT_EQ(LightSequence(), "da");
  EXPECT_FALSE(TcpWatching(TCP_handle)) << "the event loop's notifier would fire without end";
  for (int i = 0; i < 200; ++i) {
    WaitForTCPEvents(0.001);
    ASSERT_EQ(ProcessTCPEvents(), 0) << "held: no callback runs for it";
  }
  EXPECT_GT(ClientTCPQueued(TCP_handle), 0) << "what it sends stays in the socket";

  ClearLight();
  EXPECT_EQ(Exchange(request_, 6, reply_, 0, 0), TCP_ERR_FLOOD);
  EXPECT_EQ(LightSequence(), "ada");
  EXPECT_EQ(peer.Stop(), 0) << "nothing is written to a peer that talks over the exchange";
}

}  // namespace
