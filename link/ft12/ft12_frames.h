// IEC 60870-5 FT1.2 frames as the link engines send and read them: fixed-length frames
// (0x10 ... 0x16) and variable-length frames (0x68 L L 0x68 ... 0x16), each followed by a
// carriage return, with a two-octet link address sent low octet first.
#pragma once

inline constexpr int kFt12FixedFrameLength = 7;
inline constexpr int kFt12MaxUserData = 252;  // L = n + 3 is one byte
inline constexpr int kFt12AckLength = 6;
// The longest variable-length reply: 0x68 L L 0x68, then L bytes, checksum and 0x16.
inline constexpr int kFt12MaxReply = 3 + 255 + 3;

// Writes the 7 bytes of a fixed-length frame.
void Ft12BuildFixed(unsigned char control, int address, unsigned char *out);
// Writes the n + 10 bytes of a variable-length frame into out (room for outSize bytes) and
// returns its length; -1 (nothing written) when n is negative, over kFt12MaxUserData or the
// frame does not fit.
int Ft12BuildVariable(unsigned char control, int address, const unsigned char *data, int n,
                      unsigned char *out, int outSize);
// Whether six bytes are the acknowledgement 0x10 0x00 lo hi (lo + hi) 0x16 of this address.
bool Ft12IsAcknowledgement(const unsigned char *reply, int address);

// What the engines read after their frame.
enum class Ft12Reply { kLinkReply, kVariableFrame, kAcknowledgement };
// Reads a count of bytes from the line into bytes; returns how many came.
using Ft12Source = int (*)(void *context, unsigned char *bytes, int count);
// Hook called once the first read of a reply returned (the traffic light shows it).
using Ft12Progress = void (*)();

// Reading outcomes: the whole reply, or which read came short.
enum Ft12ReadResult : int { FT12_READ_OK = -1, FT12_READ_SHORT = 0, FT12_BODY_SHORT = 1 };
// Reads one reply of the given kind into reply (kFt12MaxReply bytes for a variable frame,
// kFt12AckLength otherwise). *received and *expected get the counts for the dump (0 and 0
// when a variable frame's header came short: nothing to print).
int Ft12ReadReply(Ft12Reply kind, Ft12Source read, void *context, Ft12Progress progress,
                  unsigned char *reply, int *received, int *expected);
