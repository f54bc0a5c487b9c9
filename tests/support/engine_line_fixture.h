// A fixture for multi-link engine tests on a COM port that a scripted line answers: link
// errors go to "comm.log", and the port's mapping is dropped after.
#pragma once

#include "link/errors/error_popup.h"
#include "platform/serial/serial.h"
#include "tests/support/peers_link_fixture.h"

class EngineLineTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    QUORIN_Loggea_errores_comunicacion = 1;
  }
  void TearDown() override {
    SetComPortDevice(kPort, "");
    LinkTest::TearDown();
  }

  static constexpr int kPort = 2;  // at or below 3: no added time-out
};
