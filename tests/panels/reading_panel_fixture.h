// The reading panels on the real panel file against the simulated meter over loopback
// Modbus TCP, opened from the main panel, with their timers fired by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/live/link_state.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "tests/support/meter_map.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"

class PanelLectura : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // The panel file is the build's; these panels write no log beside it.
    SetProjectDir(ZORVEK_BIN_DIR);
    ASSERT_TRUE(MapLoaded()) << "the register map did not load";
    ASSERT_TRUE(StartSimulatedMeter(medidor_));
    ASSERT_EQ(OpenLink(Way::kModbusTcp, "", medidor_.tcpPort), 0);
    Identidad = 1;
    UiTest_ClearPopups();
    principal_ = LoadPanel(0, kPanelFile, PANEL_PRINCIPAL);
    ASSERT_GT(principal_, 0);
    DisplayPanel(principal_);
  }
  void TearDown() override {
    for (int numero = 1; numero <= kNumPanels; ++numero)
      for (int p : UiTest_PanelsWithNumber(numero)) DiscardPanel(p);
    ProcessSystemEvents();
    UiTest_ClearActions();
    UiTest_ClearPopups();
    LinkTest::TearDown();
    medidor_.Stop();
  }

  // Presses `boton` on `desde` and returns the one panel `numero` it opened.
  int AbrirDesde(int desde, int boton, int numero) {
    EXPECT_EQ(UiTest_Commit(desde, boton), 0);
    const std::vector<int> abiertos = UiTest_PanelsWithNumber(numero);
    EXPECT_EQ(abiertos.size(), 1u) << "panel " << numero;
    return abiertos.empty() ? 0 : abiertos[0];
  }
  int Abrir(int boton, int numero) { return AbrirDesde(principal_, boton, numero); }
  void Cerrar(int panel, int boton) {
    EXPECT_EQ(UiTest_Commit(panel, boton), 0);
    ProcessSystemEvents();
  }

  static bool Tick(int panel, int temporizador) {
    return UiTest_FireTimer(panel, temporizador) == 1;
  }
  static int Encendido(int panel, int temporizador) {
    int on = -1;
    GetCtrlAttribute(panel, temporizador, ATTR_ENABLED, &on);
    return on;
  }
  static double Valor(int panel, int control) {
    double v = -12345.0;
    EXPECT_EQ(GetCtrlVal(panel, control, &v), 0) << "control " << control;
    return v;
  }
  static double Celda(int panel, int tabla, int columna, int fila) {
    double v = -12345.0;
    EXPECT_EQ(GetTableCellVal(panel, tabla, {columna, fila}, &v), 0)
        << "cell " << columna << "," << fila;
    return v;
  }
  static std::string TextoCelda(int panel, int tabla, int columna, int fila) {
    char texto[64] = "?";
    GetTableCellVal(panel, tabla, {columna, fila}, texto, sizeof texto);
    return texto;
  }

  // The meter's registers now.
  void Poner(Space e, int registro, std::uint16_t valor) {
    ASSERT_EQ(medidor_.Command("set " + Nombre(e) + " " + std::to_string(registro) + " " +
                               std::to_string(valor)),
              "OK");
  }
  std::uint16_t Leer(Space e, int registro) {
    const std::string r = medidor_.Command("get " + Nombre(e) + " " + std::to_string(registro));
    return r.rfind("VALUE ", 0) == 0 ? static_cast<std::uint16_t>(std::stoi(r.substr(6))) : 0;
  }
  // The next `cuenta` requests after `despues` more answered ones get an exception reply.
  void Fallar(int cuenta, int despues = 0) {
    ASSERT_EQ(medidor_.Command("fault exception - " + std::to_string(cuenta) + " " +
                               std::to_string(despues)),
              "OK");
  }
  // The codes of the clears the meter carried out, as "CLEARS 2 1".
  std::string Borrados() { return medidor_.Command("clears"); }
  int Peticiones() {
    const std::string r = medidor_.Command("requests");
    return r.rfind("REQUESTS ", 0) == 0 ? std::stoi(r.substr(9)) : -1;
  }
  static std::string Nombre(Space e) { return e == Space::kHolding ? "holding" : "input"; }

  PeerProcess medidor_;
  int principal_ = 0;
};

inline constexpr Space kH = Space::kHolding;
inline constexpr Space kI = Space::kInput;
