// Modbus RTU frames: the request with its CRC-16 behind it, the reply checked by its CRC.
#include <cstring>

#include "link/builders/request_builders.h"
#include "link/live/link_backend.h"
#include "link/live/reply_length.h"

namespace {

// The frame sent is the request buffer itself, two bytes longer: Quorin_CalculoCRC_2 runs on the
// request, which keeps two spare bytes behind it, and out stays unused.
int Encode(ExchangeCall &call, unsigned char *out, const unsigned char **frame) {
  (void)out;
  Quorin_CalculoCRC_2(call.request, call.requestLength);
  *frame = call.request;
  return call.requestLength + 2;
}

int FrameLength(const ExchangeCall &call, const unsigned char *bytes, int n) {
  if (n < kReplyHeaderBytes) return 0;
  int rest = RtuReplyRest(bytes[1], bytes[2], call.expectedLength);
  return rest == kReplyRefused ? kReplyRefused : kReplyHeaderBytes + rest;
}

// RTU replies carry no transaction identifier, so every complete frame is taken as the answer.
int Answers(const ExchangeCall &, const unsigned char *, int) { return 1; }

int Decode(const unsigned char *frame, int n, unsigned char *reply) {
  std::memmove(reply, frame, static_cast<std::size_t>(n));
  return n;
}

}  // namespace

const Framing kRtuFraming = {Encode, FrameLength, Answers, Decode, true};
