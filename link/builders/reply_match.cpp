#include "link/builders/reply_match.h"

#include <cstring>

namespace {

constexpr unsigned char kBroadcast = 0;
// Function, then the first register (or coil) and the count (or value), 16 bits each.
constexpr std::size_t kEchoBytes = 5;

bool IsWrite(unsigned char function) { return function == 5 || function == 6 || function == 16; }

}  // namespace

bool ReplyFromAskedMeter(const unsigned char *request, const unsigned char *reply) {
  return request[0] == kBroadcast || reply[0] == request[0];
}

bool ReplyEchoesWrite(const unsigned char *request, const unsigned char *reply) {
  return !IsWrite(request[1]) || std::memcmp(reply + 1, request + 1, kEchoBytes) == 0;
}
