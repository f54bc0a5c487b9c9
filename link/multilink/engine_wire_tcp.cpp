/*
 * Fills the TCP EngineWire around a connection opened for one request. It turns the call's
 * time-out in seconds into milliseconds, and reads byte by byte so that a short reply ends at the
 * first empty read. Because End always disconnects, no connection outlives its request. The
 * per-request connect callback is defined here too, and ignores every event.
 */
#include <cstdio>

#include "link/multilink/engine_wires.h"
#include "link/multilink/multilink_engine.h"
#include "platform/clock/clock.h"
#include "platform/tcp/tcp.h"

namespace {

constexpr double kSettle = 0.15;

// The result is truncated: 10.0 s gives 10000 ms and 12.0 s gives 12000 ms.
unsigned int Milliseconds(const EngineCall &call) {
  return static_cast<unsigned int>(call.timeout * 1000.0);
}

int Write(EngineCall &call, const unsigned char *bytes, int count) {
  return ClientTCPWrite(call.handle, bytes, static_cast<std::size_t>(count), Milliseconds(call));
}

int Read(EngineCall &call, unsigned char *bytes, int count) {
  return Quorin_ClientTCPRead(static_cast<int>(call.handle), bytes, count,
                              static_cast<int>(Milliseconds(call)));
}

void Flush(EngineCall &call) { Flush_TCP_Conn(static_cast<int>(call.handle)); }

// Only a successful write has its rest drained, and only a successful read pauses; a failed
// exchange disconnects at once.
void End(EngineCall &call, bool success, bool writeReply) {
  // The rest of a write's reply is dropped unread; a read's reply is followed by the same
  // pause as a write's before the connection goes.
  if (success && writeReply) Flush(call);
  if (success && !writeReply) Delay(kEngineSuccessPause);
  DisconnectFromTCPServer(call.handle);
}

void Describe(const EngineCall &call, bool withAddress, char *out, std::size_t size) {
  if (withAddress) {
    std::snprintf(out, size, "%i %s:%i", call.request[0], call.ip, call.tcpPort);
  } else {
    std::snprintf(out, size, "%s:%i", call.ip, call.tcpPort);
  }
}

}  // namespace

const EngineWire kEngineTcpWire = {Write, Read, Flush, End, Describe, false, true, kSettle};

// The wait is per byte, not overall, so a peer that sends a byte just inside each time-out keeps
// the loop going for up to count reads.
int Quorin_ClientTCPRead(int handle, unsigned char *buffer, int count, int timeoutMs) {
  int stored = 0;
  while (stored < count) {
    const int got = ClientTCPRead(static_cast<unsigned int>(handle), buffer + stored, 1,
                                  static_cast<unsigned int>(timeoutMs));
    if (got != 1) break;
    ++stored;
  }
  return stored;
}

// More than 100 pending bytes leave the rest queued, since this reads only once.
void Flush_TCP_Conn(int handle) {
  unsigned char scratch[100];
  ClientTCPRead(static_cast<unsigned int>(handle), scratch, sizeof scratch, 200);
}

int Quorin_Cliente_TCPIP_recibir_de_servidor2(unsigned int, int, int, void *) { return 0; }
