// The live link's TCP exchange against peers that talk out of turn: a few stale bytes
// before the request are dropped and the reply is taken, while a peer that never stops
// sending fails the exchange before anything is written to it. Between exchanges the
// link drops what comes within a bound per second; past it, the peer is not read until
// the next exchange.
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/live/link_backend.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "platform/tcp/tcp.h"
#include "platform/tcp/tcp_watch.h"
#include "platform/ui/ui.h"
#include "tests/link/loopback_sockets.h"
#include "tests/support/peers_link_fixture.h"

namespace {

constexpr int kRequestFrame = 8;  // a read request with its CRC
// A peer that floods "for ever" stops after this long, so that a link without a bound
// still ends its test.
constexpr double kFloodBoundSeconds = 10.0;
constexpr double kUntilStopped = -1;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Accepts the live link and sends `before` at once. Then it sends without pause for
// floodSeconds, or until stopped (kUntilStopped), when it answers nothing; otherwise it
// answers the first request after the flood with `reply`. It counts the request bytes it
// gets (after the flood, for one that ends).
class TalkingPeer {
 public:
  TalkingPeer(std::string before, std::string reply, double floodSeconds = 0)
      : before_(std::move(before)), reply_(std::move(reply)), floodSeconds_(floodSeconds) {
    listener_ = loopback::Listen(1, &port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~TalkingPeer() { Stop(); }
  int port() const { return port_; }
  // Whether a flood of its own length is over.
  bool flooded() const { return flooded_; }
  // The bytes of the flood that have reached the link's side (sent and no longer in this
  // side's queue); a little short while a send is under way.
  std::int64_t Delivered() const {
    const std::int64_t sent = sent_;
    return sent - Unsent();
  }
  // The bytes still in this side's send queue.
  int Unsent() const {
    int unsent = 0;
    if (fd_ >= 0) ioctl(fd_, SIOCOUTQ, &unsent);
    return unsent;
  }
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
  void Flood(int fd) {
    timeval slice{0, 20 * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
    const std::vector<char> bytes(65536, 0x55);
    const double length = floodSeconds_ < 0 ? kFloodBoundSeconds : floodSeconds_;
    for (const auto start = std::chrono::steady_clock::now();
         !stop_ && SecondsSince(start) < length;) {
      const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n > 0) sent_ += n;
      Take(fd);
    }
    // What a flood that ends drowned is not answered.
    if (floodSeconds_ > 0) received_ = 0;
    flooded_ = true;
  }
  void Run() {
    while (!stop_ && !Readable(listener_, 20)) {
    }
    if (stop_) return;
    const int fd = accept(listener_, nullptr, nullptr);
    fd_ = fd;
    send(fd, before_.data(), before_.size(), MSG_NOSIGNAL);
    if (floodSeconds_ != 0) Flood(fd);
    if (floodSeconds_ >= 0) {
      while (!stop_ && received_ < kRequestFrame) {
        if (Readable(fd, 20)) Take(fd);
      }
      send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    }
    while (!stop_) {
      if (Readable(fd, 20)) Take(fd);
    }
    fd_ = -1;
    close(fd);
  }

  std::string before_, reply_;
  double floodSeconds_;
  int listener_ = -1, port_ = 0;
  std::atomic<int> fd_{-1};
  std::atomic<bool> stop_{false}, flooded_{false};
  std::atomic<int> received_{0};
  std::atomic<std::int64_t> sent_{0};
  std::thread thread_;
};

std::string RtuReply(std::vector<unsigned char> bytes) {
  const std::uint16_t crc = ModbusCrc16(bytes.data(), static_cast<int>(bytes.size()));
  bytes.push_back(static_cast<unsigned char>(crc & 0xFF));
  bytes.push_back(static_cast<unsigned char>(crc >> 8));
  return std::string(bytes.begin(), bytes.end());
}

// The meter's answer to the tests' read request: register value 0x012A.
const std::string kReply = RtuReply({1, 4, 2, 0x01, 0x2A});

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
  // The next exchange writes its request and takes kReply, as ever.
  void ExpectTheReplyTaken(TalkingPeer &peer) {
    ClearLight();
    EXPECT_EQ(Exchange(request_, 6, reply_, 0, 0), 1);
    EXPECT_EQ(reply_[3], 0x01);
    EXPECT_EQ(reply_[4], 0x2A);
    EXPECT_EQ(LightSequence(), "acba");
    EXPECT_EQ(peer.Stop(), kRequestFrame);
  }
};

TEST_F(TcpStaleBytes, AFewStaleBytesAreDroppedAndTheReplyTaken) {
  TalkingPeer peer("\x55\x55\x55\x55\x55\x55\x55", kReply);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", peer.port()), 0);
  ASSERT_TRUE(Queued(7));
  ExpectTheReplyTaken(peer);
}

TEST_F(TcpStaleBytes, APeerThatNeverStopsSendingFailsTheExchangeUnasked) {
  TalkingPeer peer("", "", kUntilStopped);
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
  TalkingPeer peer(std::string(static_cast<std::size_t>(burst.bytes), '\x55'), kReply);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", peer.port()), 0);
  ASSERT_TRUE(Queued(burst.bytes));
  ClearLight();
  EXPECT_EQ(RunEventsUntilQuiet(), burst.events);
  EXPECT_EQ(LightSequence(), burst.light);
  EXPECT_EQ(ClientTCPQueued(TCP_handle), burst.bytes - std::min(burst.bytes, burst.events * 255));

  ExpectTheReplyTaken(peer);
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

// The link's bytes read from the peer so far: what reached its side less what still waits
// there.
std::int64_t ReadByTheLink(const TalkingPeer &peer) {
  return peer.Delivered() - ClientTCPQueued(TCP_handle);
}

// Runs the program's event loop, the program's clock keeping pace with the real one, until
// done() (at most 20 s); refresh(seconds run) every 0.5 s when it is given, as the
// live-readings panel goes on refreshing after a failure.
template <typename Done>
bool RunLoopUntil(VirtualClock &clock, Done done, const std::function<void(double)> &refresh = {}) {
  const auto start = std::chrono::steady_clock::now();
  double seen = 0, refreshed = 0;
  while (!done()) {
    if (SecondsSince(start) > 20) return false;
    ProcessSystemEvents();
    const double now = SecondsSince(start);
    clock.Advance(now - seen);
    seen = now;
    if (refresh && now - refreshed >= 0.5) {
      refresh(now);
      refreshed = now;
    }
  }
  return true;
}

// A peer that never stops sending beside an idle link: the link reads a second's bound
// of it, shows the failure light once and reads no more, whatever runs its events. Each
// exchange then finds it still talking and fails as a flood, writing nothing to it, after
// reading at most the bound of a backlog; and the peer is held again soon after.
TEST_F(TcpStaleBytes, APeerThatFloodsAnIdleLinkIsHeldUntilTheNextExchange) {
  TalkingPeer peer("", "", kUntilStopped);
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

  // The peer's figures are read while it sends: a send under way, a block queued between
  // the two counters' reads, and bytes both unacknowledged there and queued here each make
  // the figure before the exchange short by up to a block. A megabyte covers them and still
  // tells a bound that is off by any real factor.
  constexpr std::int64_t kSlack = 1 << 20;
  for (int exchange = 0; exchange < 2; ++exchange) {
    SCOPED_TRACE(exchange);
    const std::int64_t readBefore = ReadByTheLink(peer);
    ClearLight();
    EXPECT_EQ(Exchange(request_, 6, reply_, 0, 0), TCP_ERR_FLOOD);
    EXPECT_EQ(LightSequence(), "ada");
    EXPECT_LE(ReadByTheLink(peer) - readBefore,
              static_cast<std::int64_t>(kTcpBacklogMax) + 16 * 1024 + kSlack);
    // A second's bound again, in reads that may be short while the queue refills.
    ClearLight();
    constexpr int kEventsCap = 2000;
    EXPECT_LT(RunEventsUntilQuiet(kEventsCap), kEventsCap);
    EXPECT_EQ(LightSequence(), "da");
    EXPECT_FALSE(TcpWatching(TCP_handle));
    EXPECT_EQ(ProcessTCPEvents(), 0);
  }
  EXPECT_EQ(peer.Stop(), 0) << "nothing is written to a peer that talks over the exchange";
}

struct Flood {
  const char *name;
  double seconds;
  bool refreshed;  // a panel's exchanges meanwhile, each failing as a flood
};

void PrintTo(const Flood &f, std::ostream *os) { *os << f.name; }

class FloodThatStops : public TcpStaleBytes, public ::testing::WithParamInterface<Flood> {};

// A peer floods the link while the program's event loop runs, then stops. By then its
// bytes fill both sides' queues, the link's (which has grown while exchanges read it) and
// the peer's own send queue; the next exchange drops all of them and takes its reply.
TEST_P(FloodThatStops, TheNextExchangeTakesItsReply) {
  const Flood flood = GetParam();
  TalkingPeer peer("", kReply, flood.seconds);
  ASSERT_EQ(OpenLink(Way::kRtuOverTcp, "", peer.port()), 0);
  int refreshes = 0;
  auto refresh = [&](double seconds) {
    // None runs into the flood's end, where the next exchange is the one to look at.
    if (seconds > flood.seconds - 0.5) return;
    EXPECT_EQ(Exchange(request_, 6, reply_, 0, 0), TCP_ERR_FLOOD);
    ++refreshes;
  };
  ASSERT_TRUE(RunLoopUntil(
      time_.clock(), [&] { return peer.flooded(); },
      flood.refreshed ? std::function<void(double)>(refresh) : std::function<void(double)>()));
  if (flood.refreshed) {
    EXPECT_GE(refreshes, 2);
  } else {
    EXPECT_FALSE(TcpWatching(TCP_handle)) << "held, as the idle link holds a flooding peer";
  }
  EXPECT_GT(ClientTCPQueued(TCP_handle), 0);
  EXPECT_GT(peer.Unsent(), 0) << "part of the backlog is still on the peer's side";

  ExpectTheReplyTaken(peer);
}

INSTANTIATE_TEST_SUITE_P(Floods, FloodThatStops,
                         ::testing::Values(Flood{"short", 0.3, false}, Flood{"long", 3.0, false},
                                           Flood{"refreshed", 3.0, true}),
                         [](const auto &param) { return std::string(param.param.name); });

}  // namespace
