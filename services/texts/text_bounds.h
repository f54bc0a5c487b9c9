// Copies of texts into fixed buffers, cut at a character boundary.
#pragma once

#include <cstddef>
#include <string_view>

// Copies at most size-1 bytes of `text` into `out` and ends it with NUL; a cut never
// falls inside a UTF-8 sequence. Returns the number of bytes copied.
std::size_t CopyTextBounded(std::string_view text, char *out, std::size_t size);
// The longest prefix of `text` of at most `bytes` bytes that ends on a character boundary.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t bytes);
