// The Zorvek3 command tests' fixture: the simulated meter in Zorvek3 mode, reached on a
// pseudo-terminal and over TCP in both framings, with the map it serves at hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "link/live/link_state.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/register_map_view.h"

namespace zorvek3_test {

using Bytes = std::vector<unsigned char>;
using Values = std::vector<double>;
constexpr MapSpace kH = MapSpace::kHolding;
constexpr MapSpace kI = MapSpace::kInput;

inline const RegisterMapView &Map() {
  static const RegisterMapView map("zorvek3_register_map");
  return map;
}

template <typename T>
Values As(const T *p, int n) {
  return Values(p, p + n);
}

class Zorvek3Meter : public LinkTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    ASSERT_TRUE(Map().Loaded()) << "the register map did not load";
    ASSERT_TRUE(StartSimulatedMeterOfModel(meter_, "zorvek3"));
    const int port = GetParam() == Way::kModbusTcp ? meter_.tcpPort : meter_.rtuTcpPort;
    ASSERT_EQ(OpenLink(GetParam(), meter_.rtuDevice, port), 0);
    Identidad = 1;
  }
  void TearDown() override {
    LinkTest::TearDown();
    meter_.Stop();
  }
  template <typename Command, typename... Args>
  int Run(Command command, Args... args) {
    return command(Puerto, Identidad, args..., Telefono, TCP_Puerto, IP);
  }
  // Without a space: the space a write of function 16 reaches.
  std::uint16_t Get(int address) { return GetFrom("", address); }
  std::uint16_t Get(MapSpace s, int address) { return GetFrom(Name(s), address); }
  void Set(MapSpace s, int address, std::uint16_t value) {
    ASSERT_EQ(
        meter_.Command("set " + Name(s) + std::to_string(address) + " " + std::to_string(value)),
        "OK");
  }
  void Fault(const std::string &line) { ASSERT_EQ(meter_.Command("fault " + line), "OK"); }
  int Requests() {
    int n = -1;
    std::sscanf(meter_.Command("requests").c_str(), "REQUESTS %d", &n);
    return n;
  }
  static std::string Name(MapSpace s) { return s == kH ? "holding " : "input "; }
  std::uint16_t GetFrom(const std::string &space, int address) {
    unsigned v = 0;
    std::sscanf(meter_.Command("get " + space + std::to_string(address)).c_str(), "VALUE %u", &v);
    return static_cast<std::uint16_t>(v);
  }

  PeerProcess meter_;
};

inline std::string WayTestName(const ::testing::TestParamInfo<Way> &way) {
  return WayName(way.param);
}

}  // namespace zorvek3_test

#define ZORVEK3_ON_EVERY_WAY(Suite)                                                             \
  INSTANTIATE_TEST_SUITE_P(Ways, Suite,                                                         \
                           ::testing::Values(Way::kComPort, Way::kModbusTcp, Way::kRtuOverTcp), \
                           zorvek3_test::WayTestName)
