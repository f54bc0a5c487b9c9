// The three ways an exchange reaches the meter, each one small unit behind one table of
// operations: Modbus RTU on a COM port, Modbus TCP with its 6-byte header, and RTU frames
// over a TCP connection. The exchange core picks a backend and never looks at framing
// details itself.
#pragma once

#include <cstddef>

// One exchange's arguments and the state the units share while it runs.
struct ExchangeCall {
  int port;
  unsigned char *request;  // with 2 spare bytes behind it
  int requestLength;
  unsigned char *reply;  // kReplyBufferSize bytes
  int expectedLength;
  int tcpPort;
  const char *ip;
  int transaction;  // Modbus TCP transaction identifier of this request
};

// How a frame looks on the wire.
struct Framing {
  // Writes the frame to send into out (room for request + 6) and returns its length; may
  // point *frame at the request buffer itself instead.
  int (*encode)(ExchangeCall &call, unsigned char *out, const unsigned char **frame);
  // The whole length of the reply that starts at bytes[0], once n bytes are known: 0 while
  // too few have come to tell, kReplyRefused when it cannot fit the reply buffer.
  int (*frameLength)(const ExchangeCall &call, const unsigned char *bytes, int n);
  // 1 when a complete frame answers this request; 0 when it belongs to another (stale
  // bytes of an earlier request), and is dropped.
  int (*answers)(const ExchangeCall &call, const unsigned char *frame, int n);
  // Copies the frame into the reply buffer in RTU shape; returns the reply's length.
  int (*decode)(const unsigned char *frame, int n, unsigned char *reply);
  bool checksum;  // the reply carries a CRC-16 to check
};

extern const Framing kRtuFraming;
extern const Framing kModbusTcpFraming;

struct LinkBackend;
// Sends the request and takes the reply: its length (> 0), or a final negative result
// (the light already shows the failure).
using TransactFn = int (*)(const LinkBackend &backend, ExchangeCall &call);

struct LinkBackend {
  const char *name;
  const Framing *framing;
  TransactFn transact;
  int polls;                    // TCP: polls of 10 ms for the reply
  unsigned int writeTimeoutMs;  // TCP write time-out (0: the TCP library's own)
  bool settleAfterWrite;        // TCP: 0.15 s after the write, before the reply is awaited
  const char *messageFormat;    // the error messages: text, host (or empty), number
  bool namesHost;               // the messages name IP:TCP port, not the COM port
  // A reply that does not answer the request (another meter's, a write's echo naming
  // other registers) fails as no answer from this meter: with the no-reply message where
  // the link shows one (the COM port), through the light alone on TCP.
  bool reportsNoAnswer;
};

// 0 when no reply header came in any attempt.
int SerialTransact(const LinkBackend &backend, ExchangeCall &call);
int TcpTransact(const LinkBackend &backend, ExchangeCall &call);

// The TCP units' shared steps: forget bytes that arrived before this request (a late
// reply to an earlier one must not be taken for it; a peer that has stopped talking is
// drained whole, however much it queued): 0, or TCP_ERR_FLOOD with the failure light
// shown when the peer does not stop sending, which fails the exchange before anything is
// written; and gather the reply within the polls: its length, or -4 (no reply in time),
// -5 (closed) or the read error, with the failure light shown.
int DiscardStaleTcpBytes();
// The most that discard drops before it takes the peer for one still talking: far above
// what the kernels of both ends hold for one connection.
inline constexpr std::size_t kTcpBacklogMax = 64u * 1024 * 1024;
int AwaitTcpReply(const Framing &framing, ExchangeCall &call, int polls);

// The backend for these link values.
const LinkBackend &SelectBackend(int port, int tcpPort);
