// The FT1.2 engines' reply reading and acknowledgement check, with the peer's bytes as
// the line. Input: the link address (2 bytes, low first), a byte that makes one read of
// the line fail as the serial layer's reads fail (bits 0-1: which read of a reply, bit 2:
// on, bits 3-4: the error code), then the line's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "link/ft12/ft12_frames.h"
#include "platform/serial/serial.h"

namespace {

constexpr int kFailureCodes[] = {RS232_ERR_TIMEOUT, RS232_ERR_READ, RS232_ERR_NOT_OPEN,
                                 RS232_ERR_BAD_PORT};

struct Line {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t at;
  int reads;
  int failingRead;  // -1: none
  int failure;
};

int Read(void *context, unsigned char *bytes, int count) {
  auto *line = static_cast<Line *>(context);
  if (line->reads++ == line->failingRead) return line->failure;
  std::size_t left = line->size - line->at;
  std::size_t take =
      static_cast<std::size_t>(count) < left ? static_cast<std::size_t>(count) : left;
  std::memcpy(bytes, line->data + line->at, take);
  line->at += take;
  return static_cast<int>(take);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) return 0;
  const int address = data[0] | (data[1] << 8);
  const int failingRead = data[2] & 4 ? data[2] & 3 : -1;
  const int failure = kFailureCodes[(data[2] >> 3) & 3];
  for (Ft12Reply kind :
       {Ft12Reply::kLinkReply, Ft12Reply::kVariableFrame, Ft12Reply::kAcknowledgement}) {
    unsigned char reply[kFt12MaxReply];
    Line line{data + 3, size - 3, 0, 0, failingRead, failure};
    int received = 0;
    int expected = 0;
    const int result = Ft12ReadReply(kind, Read, &line, nullptr, reply, &received, &expected);
    if (received < 0 || received > kFt12MaxReply || expected > kFt12MaxReply) __builtin_trap();
    // A read that failed never yields a whole reply.
    if (result == FT12_READ_OK && line.reads > failingRead && failingRead >= 0) __builtin_trap();
    if (result == FT12_READ_OK && kind == Ft12Reply::kAcknowledgement) {
      Ft12IsAcknowledgement(reply, address);
    }
  }
  unsigned char frame[300];
  Ft12BuildVariable(0x53, address, data, static_cast<int>(size), frame, sizeof frame);
  return 0;
}
