#include "services/texts/text_bounds.h"

#include <cstring>

std::size_t Utf8PrefixLength(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text.size();
  // A character is at most four bytes: back over at most three continuation bytes, so
  // malformed text is still cut near the limit rather than emptied.
  std::size_t n = bytes;
  for (int back = 0; back < 3 && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80;
       ++back)
    --n;
  return n;
}

std::size_t CopyTextBounded(std::string_view text, char *out, std::size_t size) {
  if (!out || size == 0) return 0;
  std::size_t n = Utf8PrefixLength(text, size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n;
}
