// The two wires of the multi-link engine: a COM port (direct or through a modem call) and
// one TCP connection per request.
#pragma once

#include "link/multilink/engine_exchange.h"

extern const EngineWire kEngineSerialWire;
extern const EngineWire kEngineTcpWire;
