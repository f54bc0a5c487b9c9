// A write has succeeded only when the meter's echo names what was written: the first
// register (or coil) and the count (or the value). On every write path, the panels' own
// calls of the general writer included, an echo that names anything else is a failed
// write, with the failure light, on every framing.
#include <gtest/gtest.h>

#include <string>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "meters/zorvek1/commands/zorvek1_commands.h"
#include "meters/zorvek3/commands/zorvek3_commands.h"
#include "tests/support/simulated_meter_link.h"

namespace {

// Register images whose words differ from each other and from what the meter holds.
const unsigned char kImage[18] = {0x01, 0x02, 0x13, 0x14, 0x25, 0x26, 0x37, 0x38, 0x49,
                                  0x4A, 0x5B, 0x5C, 0x6D, 0x6E, 0x7F, 0x70, 0x81, 0x82};
const unsigned char kEthernet[kBytesConfigModuloXK11] = {0xC0, 0xA8, 0x01, 0x0A, 0xFF, 0xFF, 0xFF,
                                                         0x00, 0xC0, 0xA8, 0x01, 0x01, 0x01, 0xF6,
                                                         0x00, 0x01, 0x00, 0x02, 0x00, 0x03};

struct WritePath {
  const char *name;
  int (*write)();
  const char *wrongValue;  // the echo fault that spoils the count, or the value written
};

// The inputs, Ethernet, demand and relay panels' writes, the relay outputs' coil, a
// Zorvek3 write through the shared writer, and the single-register write.
const WritePath kPaths[] = {
    {"input modes",
     [] {
       return Quorin_Zorvek1_EscribirConfigEntradas(Puerto, Identidad, kImage, Telefono, TCP_Puerto,
                                                    IP);
     },
     "count"},
    {"Ethernet block",
     [] {
       return Quorin_Zorvek1_EscribirConfigModuloXK11(Puerto, Identidad, kEthernet, Telefono,
                                                      TCP_Puerto, IP);
     },
     "count"},
    {"demand settings",
     [] {
       return Quorin_EscribirRegistrosModbus(Puerto, Identidad, kImage, 16, 3, 2073, Telefono,
                                             TCP_Puerto, IP);
     },
     "count"},
    {"relay block",
     [] {
       return Quorin_EscribirRegistrosModbus(Puerto, Identidad, kImage, 16, 9, 2077, Telefono,
                                             TCP_Puerto, IP);
     },
     "count"},
    {"relay mode",
     [] {
       return Quorin_Zorvek1_EscribirModoDO1(Puerto, Identidad, kImage, Telefono, TCP_Puerto, IP);
     },
     "count"},
    {"relay output",
     [] {
       return Quorin_Zorvek1_Cambia_Estado_DO1(Puerto, Identidad, 1, Telefono, TCP_Puerto, IP);
     },
     "value"},
    {"Zorvek3 wiring",
     [] {
       return Quorin_Zorvek3_EscribirConfigWiring(Puerto, Identidad, kImage, Telefono, TCP_Puerto,
                                                  IP);
     },
     "count"},
    {"single register",
     [] {
       return Quorin_Escribir_Comando_6(Puerto, Identidad, 22, 0x9ABC, 1, Telefono, TCP_Puerto, IP);
     },
     "value"},
};

using WriteEcho = SimulatedMeterLink;

TEST_P(WriteEcho, AnEchoNamingAnythingElseIsAFailedWrite) {
  for (const WritePath &path : kPaths) {
    for (const std::string fault : {"first", path.wrongValue}) {
      SCOPED_TRACE(std::string(path.name) + ", echo with another " + fault);
      ASSERT_EQ(meter_.Command("fault echo " + fault + " 1"), "OK");
      ClearLight();
      EXPECT_EQ(path.write(), -1);
      EXPECT_EQ(LightSequence(), "acbda");
    }
    SCOPED_TRACE(std::string(path.name) + ", the proper echo");
    ClearLight();
    EXPECT_EQ(path.write(), 1);
    EXPECT_EQ(LightSequence(), "acba");
  }
}

ZORVEK_ON_EVERY_WAY(WriteEcho);

}  // namespace
