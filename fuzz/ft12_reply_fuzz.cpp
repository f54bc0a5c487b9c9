// The FT1.2 engines' reply reading and acknowledgement check, with the peer's bytes as
// the line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "link/ft12/ft12_frames.h"

namespace {

struct Line {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t at;
};

int Read(void *context, unsigned char *bytes, int count) {
  auto *line = static_cast<Line *>(context);
  std::size_t left = line->size - line->at;
  std::size_t take =
      static_cast<std::size_t>(count) < left ? static_cast<std::size_t>(count) : left;
  std::memcpy(bytes, line->data + line->at, take);
  line->at += take;
  return static_cast<int>(take);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  const int address = data[0] | (data[1] << 8);
  for (Ft12Reply kind :
       {Ft12Reply::kLinkReply, Ft12Reply::kVariableFrame, Ft12Reply::kAcknowledgement}) {
    unsigned char reply[kFt12MaxReply];
    Line line{data + 2, size - 2, 0};
    int received = 0;
    int expected = 0;
    const int result = Ft12ReadReply(kind, Read, &line, nullptr, reply, &received, &expected);
    if (received > kFt12MaxReply || expected > kFt12MaxReply) __builtin_trap();
    if (result == FT12_READ_OK && kind == Ft12Reply::kAcknowledgement) {
      Ft12IsAcknowledgement(reply, address);
    }
  }
  unsigned char frame[300];
  Ft12BuildVariable(0x53, address, data, static_cast<int>(size), frame, sizeof frame);
  return 0;
}
