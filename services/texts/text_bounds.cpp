#include "services/texts/text_bounds.h"

#include <cstring>

std::size_t Utf8PrefixLength(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text.size();
  std::size_t n = bytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

std::size_t CopyTextBounded(std::string_view text, char *out, std::size_t size) {
  if (!out || size == 0) return 0;
  std::size_t n = Utf8PrefixLength(text, size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n;
}
