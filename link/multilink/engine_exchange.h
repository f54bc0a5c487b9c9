// The exchange loop the multi-link engine's serial and TCP paths and the 300-baud engine
// share: send, optional echo, reply, and one resend per kind of failure.
#pragma once

#include <cstddef>

enum EngineOutcome : int {
  kEngineWriteFailure = 0,
  kEngineHeaderFailure,
  kEngineBodyFailure,
  kEngineCrcFailure,
  kEngineEchoFailure,     // ends the exchange at once
  kEngineExceptionReply,  // the device refused the request: ends it at once
  kEngineFailureKinds,
  kEngineReplyGood = 100,  // a reply decoded into the reply buffer
  kEngineReplyWrite,       // a write's reply: the first 8 bytes hold 1
};

// The pause after a write's reply, and on TCP after every good reply, in seconds.
inline constexpr double kEngineSuccessPause = 0.2;

struct EngineCall {
  int port;
  unsigned char *request;
  int length;  // without CRC
  unsigned char *reply;
  int replyClear;  // bytes of reply cleared before each send
  int baud;
  const char *telefono;
  int showErrors;
  bool echo;
  bool direct;   // direct COM line: closed at the end
  int expected;  // the 300-baud engine's reply length
  const char *ip;
  int tcpPort;
  unsigned int handle;  // the TCP connection
  double timeout;       // seconds
};

struct EngineWire {
  int (*write)(EngineCall &call, const unsigned char *bytes, int count);
  int (*read)(EngineCall &call, unsigned char *bytes, int count);
  void (*flush)(EngineCall &call);
  // The end of every exchange that got as far as sending.
  void (*end)(EngineCall &call, bool success, bool writeReply);
  // The place a message names: without the slave address (a write failure) or with it.
  void (*describe)(const EngineCall &call, bool withAddress, char *out, std::size_t size);
  bool makerReplies;     // a 0x90 reply carries a header of its own (serial line only)
  bool countsEveryRead;  // every reply but a write's is read by its count (TCP)
  double settle;         // pause before and after the write
};

using EngineReader = int (*)(EngineCall &call, const EngineWire &wire);

// The Modbus reply reader of the multi-link engine.
int ReadEngineModbusReply(EngineCall &call, const EngineWire &wire);
// The whole exchange: 0 or 1.
int RunEngineExchange(EngineCall &call, const EngineWire &wire, EngineReader reader);

// Whether bytes 0..n+4 hold a counted reply whose CRC-16 (behind its n + 3 bytes) matches.
bool EngineReplyCrcMatches(const unsigned char *reply, int countedLength);
