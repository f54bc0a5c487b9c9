/*
 * Runs one 300-baud exchange on a COM port driven directly (empty number): the arguments are
 * checked, the port is opened through the shared link set-up with both queues flushed, and the
 * call goes to the shared exchange loop with echo on and ReadFixedReply as its reader. The echo
 * and the reply are both read into reply from its start.
 */
#include <algorithm>

#include "link/builders/reply_match.h"
#include "link/multilink/engine_commands.h"
#include "link/multilink/engine_dumps.h"
#include "link/multilink/engine_link.h"
#include "link/multilink/engine_wires.h"
#include "link/multilink/multilink_engine.h"
#include "link/tray/traffic_light.h"
#include "platform/serial/serial.h"

namespace {

constexpr int kBaud = 300;
constexpr double kTimeout = 5.5;

int ReadFixedReply(EngineCall &call, const EngineWire &wire) {
  SetTrafficLight(kLightReply);
  const int got = wire.read(call, call.reply, call.expected);
  EngineDumpReply(call.reply, got > 0 ? got : 0, call.expected);
  // A short read is a body failure, and so is any reply of two bytes or fewer, since nothing would
  // stand ahead of its CRC.
  if (got != call.expected || call.expected <= 2) return kEngineBodyFailure;
  if (!EngineReplyCrcMatches(call.reply, call.expected - 2)) return kEngineCrcFailure;
  // Another meter's reply on the line is not the one waited for.
  return ReplyFromAskedMeter(call.request, call.reply) ? kEngineReplyGood : kEngineBodyFailure;
}

}  // namespace

int Quorin_TransmitirDatos_ASCII(int port, unsigned char *request, int length, unsigned char *reply,
                                 int showErrors, int expected) {
  // Both bounds are needed because the request and reply buffers are sized by them; a refusal
  // returns 1, the same result as any failed exchange.
  if (!request || !reply || length < 2 || length > kEngineMaxRequest || expected < 0 ||
      expected > kEngineReplySize) {
    return 1;
  }
  const EngineLine line{kBaud, COM_PARITY_NONE, 8, 1, false};
  if (EngineOpenLink(port, "", line, showErrors) != ENGINE_LINK_READY) return 1;
  FlushInQ(port);
  FlushOutQ(port);
  // replyClear is the larger of the echo (request plus CRC: a length of 6 gives 8) and the
  // expected reply, because both land at the start of reply.
  EngineCall call{port,     request, length,     reply, std::max(length + 2, expected),
                  kBaud,    "",      showErrors, true,  true,
                  expected, "",      0,          0,     kTimeout};
  return RunEngineExchange(call, kEngineSerialWire, ReadFixedReply);
}
