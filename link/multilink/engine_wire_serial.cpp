/*
 * Fills the serial EngineWire for the multi-link engine. Each read and write first sets the port's
 * time-out to the call's. The end of a call empties both queues, then closes a direct port, or
 * restarts the modem's inactivity count after a successful exchange that was not a write.
 */
#include <cstdio>

#include "link/modem/modem_inactivity.h"
#include "link/multilink/engine_link.h"
#include "link/multilink/engine_wires.h"
#include "platform/serial/serial.h"

namespace {

int Write(EngineCall &call, const unsigned char *bytes, int count) {
  SetComTime(call.port, call.timeout);
  return ComWrt(call.port, bytes, count);
}

int Read(EngineCall &call, unsigned char *bytes, int count) {
  SetComTime(call.port, call.timeout);
  return ComRd(call.port, bytes, count);
}

void Flush(EngineCall &call) {
  FlushInQ(call.port);
  FlushOutQ(call.port);
}

// A modem line is never closed here: it stays up for later calls.
void End(EngineCall &call, bool success, bool writeReply) {
  Flush(call);
  if (call.direct) {
    EngineCloseDirect(call.port);
  } else if (success && !writeReply) {
    Resetea_inactividad_modem();
  }
}

// The address form runs the numbers together with no separators: port 2, address 17 and 9600 baud
// with no number give "2179600".
void Describe(const EngineCall &call, bool withAddress, char *out, std::size_t size) {
  if (withAddress) {
    std::snprintf(out, size, "%i%i%i%s", call.port, call.request[0], call.baud,
                  call.telefono ? call.telefono : "");
  } else {
    std::snprintf(out, size, "%i", call.port);
  }
}

}  // namespace

const EngineWire kEngineSerialWire = {Write, Read, Flush, End, Describe, true, false, 0.0};
