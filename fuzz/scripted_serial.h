// An in-memory COM port that takes the place of the serial layer in the fuzz targets that
// run a whole exchange: every port is open, every write is taken whole, and the bytes a
// target scripts arrive as the answer to the next write. Read time-outs cost nothing: a
// read takes what has arrived.
#pragma once

#include <cstddef>

// The bytes the meter sends after the next write (earlier scripted bytes not yet released
// are replaced).
void ScriptSerialAnswer(const unsigned char *bytes, std::size_t size);
