// The Modbus exchanges' reply handling, with the peer's bytes as input: the whole live
// exchange on a scripted COM port (attempts, reply length by function, the whole-reply
// rule, the CRC), the live exchange's framing tables for the TCP ways (Modbus TCP, RTU
// over TCP: how the exchange gathers and decodes replies there) and the multi-link
// engine's reply reader on its serial and TCP wires.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/scripted_serial.h"
#include "link/builders/request_builders.h"
#include "link/live/link_backend.h"
#include "link/live/modbus_exchange.h"
#include "link/live/reply_length.h"
#include "link/multilink/engine_exchange.h"
#include "link/multilink/multilink_engine.h"
#include "platform/clock/clock.h"

namespace {

struct Peer {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t at;
};
Peer peer;

int PeerRead(EngineCall &, unsigned char *bytes, int count) {
  std::size_t left = peer.size - peer.at;
  std::size_t take =
      static_cast<std::size_t>(count) < left ? static_cast<std::size_t>(count) : left;
  std::memcpy(bytes, peer.data + peer.at, take);
  peer.at += take;
  return static_cast<int>(take);
}
int PeerWrite(EngineCall &, const unsigned char *, int count) { return count; }
void Nothing(EngineCall &) {}
void End(EngineCall &, bool, bool) {}
void Describe(const EngineCall &, bool, char *out, std::size_t size) {
  if (size) out[0] = '\0';
}

// The live exchange's gathering: bytes arrive one by one until the framing knows the
// reply's length, then the whole frame is checked and decoded as the exchange does.
void LiveFraming(const Framing &framing, const unsigned char *request, int requestLength,
                 int expected, const std::uint8_t *bytes, std::size_t size) {
  unsigned char requestCopy[16];
  std::memcpy(requestCopy, request, static_cast<std::size_t>(requestLength));
  ExchangeCall call{100, requestCopy, requestLength, nullptr, expected, 502, "127.0.0.1", 7};
  for (int n = 1; n <= static_cast<int>(size); ++n) {
    const int length = framing.frameLength(call, bytes, n);
    if (length == kReplyRefused) return;
    if (length == 0 || length > n) continue;
    if (!framing.answers(call, bytes, length)) return;
    unsigned char reply[kReplyBufferSize];
    const int decoded = framing.decode(bytes, length, reply);
    if (decoded > kReplyBufferSize) __builtin_trap();
    if (framing.checksum && decoded >= 2) ModbusCrc16(reply, decoded);
    return;
  }
}

// The live exchange on COM port 1, the peer answering its first send with `bytes`. The
// reply buffer starts with those bytes too, as an earlier exchange may have left them, so
// a reply taken before all of it came would still look whole there.
void LiveExchange(const unsigned char *request, int expected, const std::uint8_t *bytes,
                  std::size_t size) {
  unsigned char requestCopy[16];
  std::memcpy(requestCopy, request, sizeof requestCopy);
  unsigned char reply[kReplyBufferSize] = {};
  std::memcpy(reply, bytes, size < sizeof reply ? size : sizeof reply);
  ScriptSerialAnswer(bytes, size);
  if (Quorin_Transmitir_Modbus(1, requestCopy, 6, reply, expected, 0, "", 0, "") != 1) return;
  // A reply is taken only when the meter sent all of it, checksum included.
  const int length = WholeReplyLength(reply, expected, true);
  if (length < 0 || static_cast<std::size_t>(length) > size || ModbusCrc16(bytes, length) != 0) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The exchanges' pauses and time-outs cost no time.
  static VirtualClock clock;
  SetClock(&clock);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) return 0;
  // The request the peer answers: its function and register count come from the input.
  static constexpr unsigned char kFunctions[] = {1, 2, 3, 4, 5, 6, 14, 16, 20};
  const unsigned char function = kFunctions[data[0] % sizeof kFunctions];
  unsigned char request[16] = {1, function, 0, 0, 0, data[1]};
  const int expected = data[2];
  const std::uint8_t *bytes = data + 3;
  const std::size_t count = size - 3;

  LiveExchange(request, expected, bytes, count);
  LiveFraming(kRtuFraming, request, 6, expected, bytes, count);
  LiveFraming(kModbusTcpFraming, request, 6, expected, bytes, count);

  static const EngineWire kWires[] = {
      {PeerWrite, PeerRead, Nothing, End, Describe, true, false, 0.0},
      {PeerWrite, PeerRead, Nothing, End, Describe, false, true, 0.0},
  };
  for (const EngineWire &wire : kWires) {
    peer = {bytes, count, 0};
    unsigned char engineRequest[16];
    std::memcpy(engineRequest, request, sizeof engineRequest);
    unsigned char reply[kEngineReplySize];
    EngineCall call{
        1, engineRequest, 6, reply, kEngineReplySize, 9600, "", 0, false, true, 0, "", 0, 0, 0.0};
    ReadEngineModbusReply(call, wire);
  }
  return 0;
}
