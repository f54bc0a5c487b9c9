/*
 * Converts between relay bytes and their three-digit decimal text, and checks request and answer
 * texts. The request parser reads each header field only at its fixed offset and rejects anything
 * else. The builder writes the same layout, so a text built by RelayBuildRequest parses back to
 * the same port, baud, number and bytes. The two converters return static buffers that the next
 * call overwrites.
 */
#include "link/relay/relay_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMessageBytes = 112;

bool DigitsAt(const char *text, std::size_t from, std::size_t width) {
  for (std::size_t i = from; i < from + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Decimal, never octal or hexadecimal, whatever the leading zeros.
long DecimalAt(const char *text, std::size_t from, std::size_t width) {
  long value = 0;
  for (std::size_t i = from; i < from + width; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

const char *convierte_mensaje_a_texto(const unsigned char *bytes, int count) {
  // Three characters for each of up to kRelayMaxAnswerBytes + 1 bytes, plus the final NUL; bytes
  // {1, 255} become "001255", with each snprintf's NUL overwritten by the next group.
  static char text[3 * (kRelayMaxAnswerBytes + 1) + 1];
  text[0] = '\0';
  if (!bytes || count <= 0) return text;
  if (count > kRelayMaxAnswerBytes + 1) count = kRelayMaxAnswerBytes + 1;
  for (int i = 0; i < count; ++i) {
    std::snprintf(text + 3 * i, sizeof text - 3 * static_cast<std::size_t>(i), "%03u", bytes[i]);
  }
  return text;
}

unsigned char *texto_a_mensaje(const char *text) {
  static unsigned char bytes[kMessageBytes];
  std::memset(bytes, 0, sizeof bytes);
  if (!text) return bytes;
  const std::size_t length = std::strlen(text);
  int stored = 0;
  for (std::size_t at = 0; at < length && stored < kMessageBytes; at += 3) {
    char group[4] = {};
    // A short last group is read as it stands: "0012" gives bytes 1 and 2, and "999" stores 999 &
    // 0xFF = 231.
    std::memcpy(group, text + at, length - at < 3 ? length - at : 3);
    bytes[stored++] = static_cast<unsigned char>(std::atoi(group) & 0xFF);
  }
  return bytes;
}

int RelayParseRequest(const char *text, std::size_t count, RelayRequest *out) {
  if (!text || !out) return RELAY_REQUEST_MALFORMED;
  // The client sends its terminating zero with the text.
  if (count > 0 && text[count - 1] == '\0') --count;
  if (count < static_cast<std::size_t>(kRelayHeaderLength)) return RELAY_REQUEST_MALFORMED;
  struct Field {
    std::size_t from, width;
  };
  static constexpr Field kFields[] = {{0, 3}, {4, 5}, {10, 20}, {31, 3}};
  for (const Field &field : kFields) {
    // The four fields end at offsets 3, 9, 30 and 34, and each of those must hold '-', which is
    // why the header is 35 characters.
    if (!DigitsAt(text, field.from, field.width) || text[field.from + field.width] != '-') {
      return RELAY_REQUEST_MALFORMED;
    }
  }
  const long length = DecimalAt(text, 31, 3);
  if (length > kRelayMaxRequestBytes) return RELAY_REQUEST_TOO_LONG;
  // For length 2 the text must be exactly 35 + 6 = 41 characters once any terminating zero has
  // been dropped.
  if (count != static_cast<std::size_t>(kRelayHeaderLength + 3 * length)) {
    return RELAY_REQUEST_LENGTH;
  }
  RelayRequest request{};
  for (long i = 0; i < length; ++i) {
    const std::size_t at = static_cast<std::size_t>(kRelayHeaderLength + 3 * i);
    if (!DigitsAt(text, at, 3)) return RELAY_REQUEST_MALFORMED;
    const long byte = DecimalAt(text, at, 3);
    if (byte > 255) return RELAY_REQUEST_MALFORMED;
    request.bytes[i] = static_cast<unsigned char>(byte);
  }
  request.port = static_cast<int>(DecimalAt(text, 0, 3));
  request.baud = static_cast<int>(DecimalAt(text, 4, 5));
  request.length = static_cast<int>(length);
  std::size_t first = 10;
  while (first < 30 && text[first] == '0') ++first;
  std::memcpy(request.telefono, text + first, 30 - first);
  request.telefono[30 - first] = '\0';
  *out = request;
  return RELAY_REQUEST_OK;
}

bool RelayBuildRequest(int port, int baud, const char *telefono, const unsigned char *bytes,
                       int length, std::string *text) {
  if (!text || !bytes || port < 0 || port > kRelayMaxPort || baud < 0 || baud > kRelayMaxBaud ||
      length < 1 || length > kRelayMaxRequestBytes) {
    return false;
  }
  long long number = 0;
  const char *digits = telefono ? telefono : "";
  if (digits[0] == '0') return false;  // its leading zeros would not be dialled
  for (const char *c = digits; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    number = number * 10 + (*c - '0');
    // The bound keeps the number within %020lld's 20 digits; an empty number is written as twenty
    // zeros, which the parser reads back as an empty telefono.
    if (number > 2147483647LL) return false;
  }
  char header[kRelayHeaderLength + 1];
  // Port 5, baud 9600, number 123 and 2 bytes give "005-09600-00000000000000000123-002-" followed
  // by six digits.
  std::snprintf(header, sizeof header, "%03d-%05d-%020lld-%03d-", port, baud, number, length);
  *text = header;
  for (int i = 0; i < length; ++i) {
    char group[4];
    std::snprintf(group, sizeof group, "%03u", bytes[i]);
    *text += group;
  }
  return true;
}

bool RelayAnswerWellFormed(const char *text, std::size_t count) {
  // Only the form is checked, so a group above 255 still passes here.
  if (!text || count == 0 || count % 3 != 0) return false;
  return DigitsAt(text, 0, count);
}
