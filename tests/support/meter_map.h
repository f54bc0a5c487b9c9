// The simulated meter's register spaces as it starts, read from its register map once, so
// that a test expects what the meter serves without repeating the values.
#pragma once

#include <cstdint>

#include "tests/support/register_map_view.h"

using Space = MapSpace;  // kHolding: function 3, kInput: function 4

// A register of the map; registers the map does not hold read as 0.
std::uint16_t MapRegister(Space space, int address);
std::int16_t MapS16(Space space, int address);
// Two registers, high word first.
std::int32_t MapS32(Space space, int first);
float MapFloat(Space space, int first);
// False when the register map could not be read (the Debian Python is missing, say).
bool MapLoaded();
