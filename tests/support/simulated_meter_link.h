// The live link opened on the simulated meter, on the framing the test is given (meter
// identity 1), and the framings as test names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"

class SimulatedMeterLink : public LinkTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override;
  void TearDown() override;

  PeerProcess meter_;
};

std::string WayTestName(const ::testing::TestParamInfo<Way> &param);

#define ZORVEK_ON_EVERY_WAY(suite)                                                              \
  INSTANTIATE_TEST_SUITE_P(Ways, suite,                                                         \
                           ::testing::Values(Way::kComPort, Way::kModbusTcp, Way::kRtuOverTcp), \
                           WayTestName)
