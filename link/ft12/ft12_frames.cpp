/*
 * Builds FT1.2 fixed frames of 7 bytes and variable frames of n + 10 bytes, each with an 8-bit sum
 * over control, address and user data, then 0x16 and a carriage return. It also checks a six-byte
 * acknowledgement and reads replies through a caller's read function: one six-byte read, or a
 * three-byte header whose L sizes a second read.
 */
#include "link/ft12/ft12_frames.h"

namespace {

constexpr unsigned char kFixedStart = 0x10;
constexpr unsigned char kVariableStart = 0x68;
constexpr unsigned char kEnd = 0x16;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr int kVariableHeader = 3;

unsigned char Low(int address) { return static_cast<unsigned char>(address & 0xFF); }
unsigned char High(int address) { return static_cast<unsigned char>((address >> 8) & 0xFF); }

// Sum modulo 256: control 0x7B with address 0x0102 (0x02 then 0x01) gives 0x7E.
unsigned char Checksum(const unsigned char *bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<unsigned char>(sum & 0xFF);
}

}  // namespace

void Ft12BuildFixed(unsigned char control, int address, unsigned char *out) {
  out[0] = kFixedStart;
  out[1] = control;
  out[2] = Low(address);
  out[3] = High(address);
  out[4] = Checksum(out + 1, 3);
  out[5] = kEnd;
  out[6] = kCarriageReturn;
}

int Ft12BuildVariable(unsigned char control, int address, const unsigned char *data, int n,
                      unsigned char *out, int outSize) {
  // data may be null only when n is 0, and the whole n + 10 bytes must fit outSize.
  if (n < 0 || n > kFt12MaxUserData || n + 10 > outSize || (n > 0 && !data)) return -1;
  // L counts control, both address bytes and the data: n = 4 gives L = 7 and a 14-byte frame.
  const auto length = static_cast<unsigned char>(n + 3);
  out[0] = kVariableStart;
  out[1] = length;
  out[2] = length;
  out[3] = kVariableStart;
  out[4] = control;
  out[5] = Low(address);
  out[6] = High(address);
  for (int i = 0; i < n; ++i) out[7 + i] = data[i];
  // The checksum covers the L bytes from the control field on, not the start bytes or L itself.
  out[7 + n] = Checksum(out + 4, n + 3);
  out[8 + n] = kEnd;
  out[9 + n] = kCarriageReturn;
  return n + 10;
}

bool Ft12IsAcknowledgement(const unsigned char *reply, int address) {
  // With control 0x00 the acknowledgement's checksum is just the low plus the high address octet.
  const unsigned char expected[kFt12AckLength] = {
      kFixedStart,
      0x00,
      Low(address),
      High(address),
      static_cast<unsigned char>((Low(address) + High(address)) & 0xFF),
      kEnd};
  for (int i = 0; i < kFt12AckLength; ++i) {
    if (reply[i] != expected[i]) return false;
  }
  return true;
}

int Ft12ReadReply(Ft12Reply kind, Ft12Source read, void *context, Ft12Progress progress,
                  unsigned char *reply, int *received, int *expected) {
  if (kind != Ft12Reply::kVariableFrame) {
    const int got = read(context, reply, kFt12AckLength);
    // Acknowledgements read for the variable engine do not drive progress; link replies do.
    if (progress && kind == Ft12Reply::kLinkReply) progress();
    *received = got > 0 ? got : 0;
    *expected = kFt12AckLength;
    return got == kFt12AckLength ? FT12_READ_OK : FT12_READ_SHORT;
  }
  *received = 0;
  *expected = 0;
  const int header = read(context, reply, kVariableHeader);
  if (header < kVariableHeader) return FT12_READ_SHORT;
  if (progress) progress();
  // After 0x68 L L: the second 0x68, the L bytes it counts, the checksum and 0x16; at most
  // 258 bytes, so the reply never outgrows kFt12MaxReply whatever L the peer sends.
  const int body = reply[2] + 3;
  const int got = read(context, reply + kVariableHeader, body);
  *received = kVariableHeader + (got > 0 ? got : 0);
  *expected = kVariableHeader + body;
  return got == body ? FT12_READ_OK : FT12_BODY_SHORT;
}
