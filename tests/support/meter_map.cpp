/*
 * Reads registers from the Zorvek1 register map view and reinterprets their bits as signed or
 * float values.
 */
#include "tests/support/meter_map.h"

#include <bit>

namespace {

// High word first: registers 1 and 2 give 65538.
std::uint32_t U32(Space space, int first) {
  return (static_cast<std::uint32_t>(MapRegister(space, first)) << 16) |
         MapRegister(space, first + 1);
}

}  // namespace

std::uint16_t MapRegister(Space space, int address) {
  return RegisterMapView::Zorvek1().Register(space, address);
}

std::int16_t MapS16(Space space, int address) {
  return std::bit_cast<std::int16_t>(MapRegister(space, address));
}

std::int32_t MapS32(Space space, int first) {
  return std::bit_cast<std::int32_t>(U32(space, first));
}

float MapFloat(Space space, int first) { return std::bit_cast<float>(U32(space, first)); }

bool MapLoaded() { return RegisterMapView::Zorvek1().Loaded(); }
