// How long a Modbus reply is, from its first three bytes (address, function, byte 2), in
// its RTU shape with the CRC-16.
#pragma once

inline constexpr int kReplyHeaderBytes = 3;
inline constexpr int kReplyRefused = -1;

// Bytes that follow the first three, up to and including the CRC: 2 for an exception,
// 5 for functions 5, 6 and 16, expected - 3 for the maker's function 14 (expected is the
// whole reply), expected + 4 for function 20 (expected is its record data), otherwise the
// byte count in byte 2 plus 2. kReplyRefused when the whole reply would not fit the reply
// buffer or a function-14 length is shorter than its header.
int RtuReplyRest(unsigned char function, unsigned char byte2, int expectedLength);

// The length the reply in `reply` must have, in RTU shape, its header read: with its 2 CRC
// bytes when `withChecksum`, without them otherwise (Modbus TCP). kReplyRefused when no
// reply of that header fits the reply buffer. A reply of another length is cut short or
// padded, and is never decoded, whatever its checksum says.
int WholeReplyLength(const unsigned char *reply, int expectedLength, bool withChecksum);

// The same test before sending: kReplyRefused when the request's function is 14 or 20 and
// the caller's expected length cannot give a reply that fits; 0 otherwise.
int CheckExpectedLength(unsigned char requestFunction, int expectedLength);
