// The relay's two texts: the request "ppp-bbbbb-tttttttttttttttttttt-nnn-" followed by n
// bytes as three decimal digits each, and the answer, reply bytes as three digits each.
#pragma once

#include <cstddef>
#include <string>

inline constexpr int kRelayHeaderLength = 35;
inline constexpr int kRelayReadMax = 300;  // one read per data event, either side
// Requests whose text (with its terminating zero) fits one read: 36 + 3 x 88 = 300.
inline constexpr int kRelayMaxRequestBytes = 88;
inline constexpr int kRelayMaxAnswerBytes = 100;
inline constexpr int kRelayMaxPort = 999;
inline constexpr int kRelayMaxBaud = 99999;
inline constexpr char kRelayFailureAnswer[] = "000000000000000";  // five zero bytes

// Each of count bytes as 3 zero-padded decimal digits; count of 0 or less gives "".
// Returns its own text, valid until the next call; at most kRelayMaxAnswerBytes + 1 bytes
// are converted.
const char *convierte_mensaje_a_texto(const unsigned char *bytes, int count);
// Each group of 3 characters read as a decimal number, its low 8 bits the next byte (a
// last group of fewer characters is read as it stands). Returns its own 112-byte array,
// valid until the next call; at most 112 bytes are stored.
unsigned char *texto_a_mensaje(const char *text);

struct RelayRequest {
  int port;
  int baud;
  char telefono[21];  // the number without leading zeros; empty for no number
  int length;
  unsigned char bytes[kRelayMaxRequestBytes + 2];  // 2 spare bytes for the CRC
};

enum RelayParseResult : int {
  RELAY_REQUEST_OK = 0,
  RELAY_REQUEST_MALFORMED = -1,  // a field not decimal digits at its place, a byte > 255
  RELAY_REQUEST_LENGTH = -2,     // the length field does not match the bytes present
  RELAY_REQUEST_TOO_LONG = -3,   // more bytes than a request may carry
};

// Reads a request text of `count` characters (a terminating zero behind the last group is
// allowed) strictly: every field decimal at its fixed place. Fills *out only on success.
int RelayParseRequest(const char *text, std::size_t count, RelayRequest *out);

// Builds the client's request text; false (and nothing built) when a value does not fit
// its field: port 0..999, baud 0..99999, a number that is not decimal digits without a
// leading zero or exceeds a 32-bit signed integer, 1..88 bytes.
bool RelayBuildRequest(int port, int baud, const char *telefono, const unsigned char *bytes,
                       int length, std::string *text);

// Whether an answer text is one the client may decode: groups of three decimal digits.
bool RelayAnswerWellFormed(const char *text, std::size_t count);
