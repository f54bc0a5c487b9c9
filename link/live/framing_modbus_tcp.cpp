// Modbus TCP frames: transaction identifier, protocol identifier 0 and length (each 16
// bits, high byte first), then the request whose address byte serves as the unit
// identifier; no checksum.
#include <cstring>

#include "link/live/link_backend.h"
#include "link/live/link_state.h"
#include "link/live/reply_length.h"

namespace {

constexpr int kHeaderBytes = 6;

int Word(const unsigned char *bytes) { return (bytes[0] << 8) | bytes[1]; }

int Encode(ExchangeCall &call, unsigned char *out, const unsigned char **frame) {
  call.transaction = Contador_TCP & 0xFFFF;
  ++Contador_TCP;
  out[0] = static_cast<unsigned char>(call.transaction >> 8);
  out[1] = static_cast<unsigned char>(call.transaction);
  out[2] = 0;
  out[3] = 0;
  out[4] = static_cast<unsigned char>(call.requestLength >> 8);
  out[5] = static_cast<unsigned char>(call.requestLength);
  std::memcpy(out + kHeaderBytes, call.request, static_cast<std::size_t>(call.requestLength));
  *frame = out;
  return call.requestLength + kHeaderBytes;
}

int FrameLength(const ExchangeCall &call, const unsigned char *bytes, int n) {
  // A protocol identifier other than 0 means these bytes are no Modbus TCP frame at all.
  if (n >= 4 && Word(bytes + 2) != 0) return kReplyRefused;
  if (n < kHeaderBytes + kReplyHeaderBytes) return 0;
  // The RTU shape without its 2 CRC bytes, behind the header.
  int rest = RtuReplyRest(bytes[kHeaderBytes + 1], bytes[kHeaderBytes + 2], call.expectedLength);
  return rest == kReplyRefused ? kReplyRefused : kHeaderBytes + kReplyHeaderBytes + rest - 2;
}

int Answers(const ExchangeCall &call, const unsigned char *frame, int n) {
  if (n < kHeaderBytes) return 0;
  return Word(frame) == call.transaction && Word(frame + 2) == 0 ? 1 : 0;
}

int Decode(const unsigned char *frame, int n, unsigned char *reply) {
  std::memmove(reply, frame + kHeaderBytes, static_cast<std::size_t>(n - kHeaderBytes));
  return n - kHeaderBytes;
}

}  // namespace

const Framing kModbusTcpFraming = {Encode, FrameLength, Answers, Decode, false};
