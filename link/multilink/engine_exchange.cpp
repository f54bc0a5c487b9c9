#include "link/multilink/engine_exchange.h"

#include <cstdio>
#include <cstring>

#include "link/builders/reply_match.h"
#include "link/builders/request_builders.h"
#include "link/multilink/engine_dumps.h"
#include "link/multilink/engine_link.h"
#include "link/multilink/multilink_engine.h"
#include "link/tray/traffic_light.h"
#include "platform/clock/clock.h"
#include "services/texts/text_table.h"

namespace {

constexpr unsigned char kMakerReply = 0x90;
constexpr int kMakerHeaderBytes = 4;

bool IsWriteFunction(unsigned char function) {
  return function == 5 || function == 6 || function == 16;
}

// The byte count a read of registers must announce, or -1 when the request does not say.
int AskedByteCount(const EngineCall &call) {
  const unsigned char function = call.request[1];
  if ((function != 3 && function != 4) || call.length < 6) return -1;
  return 2 * ((call.request[4] << 8) | call.request[5]);
}

int ReadCounted(EngineCall &call, const EngineWire &wire) {
  const int n = call.reply[2];
  const int got = wire.read(call, call.reply + 3, n + 2);
  const int received = 3 + (got > 0 ? got : 0);
  EngineDumpReply(call.reply, received, n + 5);
  if (got < n + 2 || n == 0) return kEngineBodyFailure;
  const int asked = AskedByteCount(call);
  if (asked >= 0 && n != asked) return kEngineBodyFailure;
  return EngineReplyCrcMatches(call.reply, n + 3) ? kEngineReplyGood : kEngineCrcFailure;
}

int ReadMakerReply(EngineCall &call, const EngineWire &wire) {
  if (wire.read(call, call.reply + 3, kMakerHeaderBytes) < kMakerHeaderBytes) {
    return kEngineHeaderFailure;
  }
  const int m = call.reply[6];
  const int got = wire.read(call, call.reply + 7, m + 2);
  EngineDumpReply(call.reply, 7 + (got > 0 ? got : 0), 7 + m + 2);
  return kEngineReplyGood;
}

// Reads what follows the three header bytes as the reply's function tells.
int ReadByFunction(EngineCall &call, const EngineWire &wire) {
  const unsigned char asked = call.request[1];
  const unsigned char function = call.reply[1];
  if (wire.makerReplies && function == kMakerReply && asked != 16) {
    // Its own header gives its length, so it is read whole; but only a maker request is
    // answered by it, never a read.
    const int outcome = ReadMakerReply(call, wire);
    return asked == kMakerReply ? outcome : kEngineHeaderFailure;
  }
  if (asked < 0x80 && function == (asked | 0x80)) {
    wire.read(call, call.reply + 3, 2);  // the exception's CRC, so nothing of it stays queued
    return kEngineExceptionReply;
  }
  // Bytes that do not answer this request (a late reply to an earlier one, noise) are
  // never decoded as if they did.
  if (function != asked) return kEngineHeaderFailure;
  if (IsWriteFunction(function)) return kEngineReplyWrite;
  if (wire.countsEveryRead || function == 3 || function == 4) return ReadCounted(call, wire);
  return kEngineReplyGood;
}

void ShowFailure(const EngineCall &call, const EngineWire &wire, int outcome) {
  if (!call.showErrors) return;
  char place[160];
  wire.describe(call, outcome != kEngineWriteFailure, place, sizeof place);
  int text = 24;
  if (outcome == kEngineWriteFailure) text = 23;
  if (outcome == kEngineCrcFailure) text = 25;
  char message[512];
  std::snprintf(message, sizeof message, "%s%s\n(%s)", Texto(text),
                outcome == kEngineEchoFailure ? " (ECHO)" : "", place);
  EngineShowError(message);
}

}  // namespace

bool EngineReplyCrcMatches(const unsigned char *reply, int countedLength) {
  const unsigned crc = ModbusCrc16(reply, countedLength);
  return reply[countedLength] == (crc & 0xFFu) && reply[countedLength + 1] == (crc >> 8);
}

int ReadEngineModbusReply(EngineCall &call, const EngineWire &wire) {
  if (wire.read(call, call.reply, 3) < 3) return kEngineHeaderFailure;
  SetTrafficLight(kLightReply);
  const int outcome = ReadByFunction(call, wire);
  // Another meter's frame is read as far as its function tells and never taken for this
  // one's answer; not even its exception ends the exchange.
  if (!ReplyFromAskedMeter(call.request, call.reply)) return kEngineHeaderFailure;
  if (outcome == kEngineReplyWrite) std::memset(call.reply, 1, 8);
  return outcome;
}

int RunEngineExchange(EngineCall &call, const EngineWire &wire, EngineReader reader) {
  int failures[kEngineFailureKinds] = {};
  Quorin_CalculoCRC(call.request, call.length);
  const int frameLength = call.length + 2;
  for (;;) {
    std::memset(call.reply, 0, static_cast<std::size_t>(call.replyClear));
    EngineDumpRequest(call.request, frameLength);
    SetTrafficLight(kLightSending);
    if (wire.settle > 0) Delay(wire.settle);
    const int written = wire.write(call, call.request, frameLength);
    if (wire.settle > 0) Delay(wire.settle);

    int outcome;
    if (written < frameLength) {
      outcome = kEngineWriteFailure;
    } else if (call.echo && wire.read(call, call.reply, frameLength) < frameLength) {
      outcome = kEngineEchoFailure;
    } else {
      if (call.echo) SetTrafficLight(kLightReply);
      outcome = reader(call, wire);
    }

    if (outcome == kEngineReplyGood || outcome == kEngineReplyWrite) {
      const bool writeReply = outcome == kEngineReplyWrite;
      wire.end(call, true, writeReply);
      SetTrafficLight(kLightIdle);
      // A write's reply leaves the meter time to take the new values; a read's needs none
      // on a serial line (the TCP wire pauses in its own end).
      if (writeReply) Delay(kEngineSuccessPause);
      return 0;
    }
    ++failures[outcome];
    SetTrafficLight(kLightFailure);
    wire.flush(call);
    const bool final =
        outcome == kEngineEchoFailure || outcome == kEngineExceptionReply || failures[outcome] >= 2;
    if (!final) continue;
    wire.end(call, false, false);
    ShowFailure(call, wire, outcome);
    SetTrafficLight(kLightIdle);
    return 1;
  }
}
