/*
 * Works out a Modbus reply's RTU length from its function code, byte 2 and the caller's expected
 * length, refusing any reply that would not fit the reply buffer. WholeReplyLength adds the header
 * and drops the CRC for TCP, and CheckExpectedLength applies the same refusal before sending.
 */
#include "link/live/reply_length.h"

#include "link/live/modbus_exchange.h"

int RtuReplyRest(unsigned char function, unsigned char byte2, int expectedLength) {
  int rest;
  if (function & 0x80) {
    rest = 2;
  } else if (function == 5 || function == 6 || function == 16) {
    rest = 5;
  } else if (function == 14) {
    if (expectedLength < kReplyHeaderBytes) return kReplyRefused;
    rest = expectedLength - kReplyHeaderBytes;
  } else if (function == 20) {
    if (expectedLength < 0) return kReplyRefused;
    rest = expectedLength + 4;
  } else {
    rest = byte2 + 2;
  }
  // Example: function 14 with expected 261 gives a rest of 258, and 3 + 258 is more than 260, so
  // it is refused.
  return kReplyHeaderBytes + rest > kReplyBufferSize ? kReplyRefused : rest;
}

int WholeReplyLength(const unsigned char *reply, int expectedLength, bool withChecksum) {
  int rest = RtuReplyRest(reply[1], reply[2], expectedLength);
  if (rest == kReplyRefused) return kReplyRefused;
  return kReplyHeaderBytes + rest - (withChecksum ? 0 : 2);
}

int CheckExpectedLength(unsigned char requestFunction, int expectedLength) {
  if (requestFunction != 14 && requestFunction != 20) return 0;
  return RtuReplyRest(requestFunction, 0, expectedLength) == kReplyRefused ? kReplyRefused : 0;
}
