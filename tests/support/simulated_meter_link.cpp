/*
 * Starts the simulated meter and opens the link on the test's framing. Modbus TCP uses the meter's
 * TCP port, and the other framings use its RTU-over-TCP port.
 */
#include "tests/support/simulated_meter_link.h"

#include "link/live/link_state.h"

void SimulatedMeterLink::SetUp() {
  LinkTest::SetUp();
  ASSERT_TRUE(StartSimulatedMeter(meter_));
  const int tcpPort = GetParam() == Way::kModbusTcp ? meter_.tcpPort : meter_.rtuTcpPort;
  ASSERT_EQ(OpenLink(GetParam(), meter_.rtuDevice, tcpPort), 0);
  Identidad = 1;
}

void SimulatedMeterLink::TearDown() {
  // The link closes before the meter stops.
  LinkTest::TearDown();
  meter_.Stop();
}

std::string WayTestName(const ::testing::TestParamInfo<Way> &param) { return WayName(param.param); }
