// The TCP client layer on loopback: bounded connects, writes to a closed peer, and the
// events delivered both by ProcessTCPEvents and by the user-interface loop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "tests/link/loopback_sockets.h"

namespace {

using loopback::Listen;

struct Events {
  std::vector<int> seen;
  int nestedDeliveries = 0;
  bool nestInCallback = false;
  bool inCallback = false;
};
Events events;

int Record(unsigned int handle, int event, int, void *) {
  if (events.inCallback) ++events.nestedDeliveries;
  events.seen.push_back(event);
  if (event == TCP_DATAREADY) {
    char sink[64];
    ClientTCPRead(handle, sink, sizeof sink, 0);
  }
  if (events.nestInCallback) {
    // A callback that waits on the event loop (as a message popup does) is not entered
    // again for the same connection.
    events.inCallback = true;
    for (int i = 0; i < 5; ++i) ProcessSystemEvents();
    events.inCallback = false;
  }
  return 0;
}

class TcpLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    events = Events{};
    listener_ = Listen(4, &port_);
    ASSERT_EQ(ConnectToTCPServer(&handle_, static_cast<unsigned>(port_), "127.0.0.1", Record,
                                 nullptr, 1000),
              TCP_OK);
    peer_ = accept(listener_, nullptr, nullptr);
    ASSERT_GE(peer_, 0);
  }
  void TearDown() override {
    DisconnectFromTCPServer(handle_);
    if (peer_ >= 0) close(peer_);
    close(listener_);
  }
  // Runs the UI loop until n events have been delivered (bounded).
  void LoopUntil(std::size_t n) {
    for (int i = 0; i < 500 && events.seen.size() < n; ++i) ProcessSystemEvents();
  }

  int listener_ = -1, port_ = 0, peer_ = -1;
  unsigned int handle_ = 0;
};

TEST_F(TcpLayer, UiLoopDeliversDataAndOneDisconnect) {
  events.nestInCallback = true;
  ASSERT_EQ(send(peer_, "abc", 3, 0), 3);
  LoopUntil(1);
  ASSERT_EQ(events.seen, std::vector<int>{TCP_DATAREADY});
  const int open = loopback::OpenDescriptors();
  close(peer_);
  peer_ = -1;
  LoopUntil(2);
  for (int i = 0; i < 20; ++i) ProcessSystemEvents();
  EXPECT_EQ(events.seen, (std::vector<int>{TCP_DATAREADY, TCP_DISCONNECT}));
  EXPECT_EQ(events.nestedDeliveries, 0);
  EXPECT_EQ(ProcessTCPEvents(), 0) << "a closed connection signals nothing more";
  EXPECT_EQ(TCPConnectionAlive(handle_), 0);
  // The socket is released with the close; the handle stays until it is disconnected.
  EXPECT_EQ(loopback::OpenDescriptors(), open - 2) << "the peer's socket and this side's";
  char sink[8];
  EXPECT_EQ(ClientTCPRead(handle_, sink, sizeof sink, 10), TCP_ERR_DISCONNECTED);
  EXPECT_EQ(ClientTCPWrite(handle_, "x", 1, 10), TCP_ERR_DISCONNECTED);
}

TEST_F(TcpLayer, WritesToAClosedPeerFailWithoutASignal) {
  close(peer_);
  peer_ = -1;
  char bytes[4096] = {};
  int result = 0;
  // The first writes may still be taken by the kernel; a broken pipe must come back as a
  // code, never as SIGPIPE.
  for (int i = 0; i < 50 && result >= 0; ++i) {
    result = ClientTCPWrite(handle_, bytes, sizeof bytes, 200);
    usleep(1000);
  }
  EXPECT_LT(result, 0);
  EXPECT_STRNE(GetTCPErrorString(result), GetTCPErrorString(-1000));
}

TEST_F(TcpLayer, StaleBytesAreDiscardedUpToTheirBound) {
  ASSERT_EQ(send(peer_, "stale", 5, 0), 5);
  while (ClientTCPQueued(handle_) < 5) WaitForTCPEvents(0.01);
  EXPECT_EQ(ClientTCPDiscard(handle_, 5, 1000), 5);
  EXPECT_EQ(ProcessTCPEvents(), 0);
  EXPECT_TRUE(events.seen.empty());
  // One byte more than the bound: the peer is still talking.
  ASSERT_EQ(send(peer_, "staler", 6, 0), 6);
  while (ClientTCPQueued(handle_) < 6) WaitForTCPEvents(0.01);
  EXPECT_EQ(ClientTCPDiscard(handle_, 5, 1000), TCP_ERR_FLOOD);
  EXPECT_STREQ(GetTCPErrorString(TCP_ERR_FLOOD), "The peer keeps sending without pause");
}

// A discard that waits for quiet takes what the peer's side still held when it began, in
// pieces that come a little apart, and gives up on a peer that never falls quiet.
TEST_F(TcpLayer, AQuietDiscardTakesTheWholeBacklogUpToItsBounds) {
  constexpr std::size_t kBound = 64 * 1024 * 1024;
  constexpr unsigned int kQuietMs = 200;
  const std::string piece(20000, 'x');
  ASSERT_EQ(send(peer_, piece.data(), piece.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(piece.size()));
  std::thread later([&] {
    usleep(20 * 1000);
    send(peer_, piece.data(), piece.size(), MSG_NOSIGNAL);
  });
  while (ClientTCPQueued(handle_) < static_cast<int>(piece.size())) WaitForTCPEvents(0.01);
  EXPECT_EQ(ClientTCPDiscard(handle_, kBound, 5000, kQuietMs),
            static_cast<std::int64_t>(2 * piece.size()));
  later.join();

  // Both sides' queues full: more than the bound is a peer still talking.
  fcntl(peer_, F_SETFL, fcntl(peer_, F_GETFL) | O_NONBLOCK);
  std::int64_t queued = 0;
  for (ssize_t n; (n = send(peer_, piece.data(), piece.size(), MSG_NOSIGNAL)) > 0;) queued += n;
  int unsent = 0;
  ioctl(peer_, SIOCOUTQ, &unsent);
  EXPECT_GT(unsent, 0) << "part of it still on the peer's side";
  EXPECT_EQ(ClientTCPDiscard(handle_, static_cast<std::size_t>(queued / 2), 5000, kQuietMs),
            TCP_ERR_FLOOD);
  EXPECT_GT(ClientTCPDiscard(handle_, kBound, 5000, kQuietMs), 0);

  // A byte every millisecond never leaves it quiet: the time bound ends it.
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int i = 0; !stop && i < 10000; ++i) {
      send(peer_, "x", 1, MSG_NOSIGNAL);
      usleep(1000);
    }
  });
  while (ClientTCPQueued(handle_) < 1) WaitForTCPEvents(0.01);
  EXPECT_EQ(ClientTCPDiscard(handle_, kBound, 3 * kQuietMs, kQuietMs), TCP_ERR_FLOOD);
  stop = true;
  trickle.join();
}

// A server whose connect callback waits on the event loop, as a popup does, until the
// accepted socket is gone (or for a bounded number of passes).
struct WaitingServer {
  int base = 0;  // the descriptors open while no accepted socket exists
  bool released = false;
  bool closeDuringConnect = false;
  bool inConnect = false;
  std::vector<int> seen;
};
WaitingServer waitingServer;

int WaitInConnect(unsigned int, int event, int, void *) {
  waitingServer.seen.push_back(event);
  if (event == TCP_DISCONNECT) waitingServer.closeDuringConnect = waitingServer.inConnect;
  if (event != TCP_CONNECT) return 0;
  waitingServer.inConnect = true;
  for (int i = 0; i < 200 && !waitingServer.released; ++i) {
    ProcessSystemEvents();
    waitingServer.released = loopback::OpenDescriptors() <= waitingServer.base;
  }
  waitingServer.inConnect = false;
  return 0;
}

TEST(TcpServerCallbacks, ACloseIsSeenWhileTheConnectionsOwnCallbackWaits) {
  waitingServer = WaitingServer{};
  const int port = loopback::FreePort();
  ASSERT_EQ(RegisterTCPServer(static_cast<unsigned>(port), WaitInConnect, nullptr), TCP_OK);
  close(loopback::Connect(port));  // gone before the server looks
  waitingServer.base = loopback::OpenDescriptors();
  for (int i = 0; i < 500 && waitingServer.seen.size() < 2; ++i) ProcessSystemEvents();
  EXPECT_TRUE(waitingServer.released) << "the socket went while the connect callback waited";
  EXPECT_EQ(waitingServer.seen, (std::vector<int>{TCP_CONNECT, TCP_DISCONNECT}));
  EXPECT_FALSE(waitingServer.closeDuringConnect) << "the close is told once the connect is done";
  UnregisterTCPServer(static_cast<unsigned>(port));
}

int connectsSeen = 0;
int CountConnects(unsigned int, int event, int, void *) {
  connectsSeen += event == TCP_CONNECT;
  return 0;
}

TEST(TcpServerCallbacks, ClientsQueuedTogetherAreTakenTogether) {
  connectsSeen = 0;
  const int port = loopback::FreePort();
  ASSERT_EQ(RegisterTCPServer(static_cast<unsigned>(port), CountConnects, nullptr), TCP_OK);
  std::vector<int> clients;
  for (int i = 0; i < 6; ++i) clients.push_back(loopback::Connect(port));
  EXPECT_EQ(ProcessTCPEvents(), 6);
  EXPECT_EQ(connectsSeen, 6) << "one event of the listener takes the whole queue";
  for (int fd : clients) close(fd);
  UnregisterTCPServer(static_cast<unsigned>(port));
}

TEST(TcpConnect, RefusedAndUnansweredConnectsEndWithinTheirTimeOut) {
  int port = 0;
  int closed = Listen(1, &port);
  close(closed);  // nothing listens there now
  unsigned int handle = 99;
  EXPECT_EQ(
      ConnectToTCPServer(&handle, static_cast<unsigned>(port), "127.0.0.1", Record, nullptr, 1000),
      TCP_ERR_CONNECT_FAILED);
  EXPECT_EQ(handle, 0u);

  // A listener that never accepts and whose queue is full drops further handshakes,
  // like an unreachable host: the connect ends at its time-out.
  int full = Listen(0, &port);
  std::vector<int> waiting;
  int result = TCP_OK;
  for (int i = 0; i < 8 && result == TCP_OK; ++i) {
    result =
        ConnectToTCPServer(&handle, static_cast<unsigned>(port), "127.0.0.1", Record, nullptr, 300);
    if (result == TCP_OK) waiting.push_back(static_cast<int>(handle));
  }
  EXPECT_EQ(result, TCP_ERR_TIMEOUT);
  for (int h : waiting) DisconnectFromTCPServer(static_cast<unsigned>(h));
  close(full);

  EXPECT_EQ(ConnectToTCPServer(&handle, 502, "", Record, nullptr, 0), TCP_ERR_BAD_ARGUMENT);
}

}  // namespace
