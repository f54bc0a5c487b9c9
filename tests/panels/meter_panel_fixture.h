// What the configuration and module panel tests share: the real panel file and callback
// table, the simulated meter on loopback TCP (RTU frames), virtual time whose long pauses
// are noted against the writes the meter has seen, and readers of what controls hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "link/live/link_state.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"

namespace panel_test {

// A virtual clock that notes, at every pause of half a second or more, how many writes
// the meter had received, and may run a step there (a fault set between two writes).
class RelojAnotado : public VirtualClock {
 public:
  std::function<int()> escrituras;
  std::function<void()> enLaPausa;
  std::vector<int> pausas;  // writes seen at each pause
  std::vector<double> duraciones;

  void Sleep(double seconds) override {
    if (seconds >= 0.5) {
      pausas.push_back(escrituras ? escrituras() : -1);
      duraciones.push_back(seconds);
      if (enLaPausa) {
        auto paso = std::move(enLaPausa);
        enLaPausa = nullptr;
        paso();
      }
    }
    VirtualClock::Sleep(seconds);
  }
};

class PanelesMedidor : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    SetProjectDir(ZORVEK_BIN_DIR);  // the panel file and the pictures
    ASSERT_TRUE(StartSimulatedMeter(medidor_));
    ASSERT_EQ(OpenLink(Way::kRtuOverTcp, medidor_.rtuDevice, medidor_.rtuTcpPort), 0);
    Identidad = 1;
    reloj_.escrituras = [this] { return static_cast<int>(Escrituras().size()); };
    anterior_ = SetClock(&reloj_);
    principal_ = LoadPanel(0, kPanelFile, PANEL_PRINCIPAL);
    ASSERT_GT(principal_, 0);
    DisplayPanel(principal_);
    UiTest_ResetFailedCalls();
  }
  void TearDown() override {
    for (int n = 2; n <= kNumPanels; ++n)
      for (int p : UiTest_PanelsWithNumber(n)) DiscardPanel(p);
    DiscardPanel(principal_);
    ProcessSystemEvents();
    SetClock(anterior_);
    LinkTest::TearDown();
    medidor_.Stop();
  }

  // Commits `boton` of `llamante` and returns the one panel of number `numero` then
  // loaded, 0 when none is.
  int Abrir(int llamante, int boton, int numero) {
    EXPECT_EQ(UiTest_Commit(llamante, boton), 0);
    const std::vector<int> abiertos = UiTest_PanelsWithNumber(numero);
    return abiertos.size() == 1 ? abiertos[0] : 0;
  }
  int AbrirConfiguracion() {
    return Abrir(principal_, PRINCIPAL_BOTON_CONFIGURACION, PANEL_CONFIGURACION);
  }

  static double Valor(int panel, int control) {
    double v = -12345.0;
    GetCtrlVal(panel, control, &v);
    return v;
  }
  static std::string Texto(int panel, int control) {
    char t[256] = {};
    GetCtrlVal(panel, control, t, sizeof t);
    return t;
  }
  static std::string Etiqueta(int panel, int control) {
    char t[256] = {};
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, t, sizeof t);
    return t;
  }
  static std::string Imagen(int panel, int control) {
    char t[256] = {};
    GetCtrlAttribute(panel, control, ATTR_IMAGE_FILE, t, sizeof t);
    return t;
  }
  static int Dimado(int panel, int control) {
    int d = -1;
    GetCtrlAttribute(panel, control, ATTR_DIMMED, &d);
    return d;
  }

  // The meter's registers; without a space, where a write of function 16 lands.
  std::uint16_t Leer(int registro, const std::string &espacio = "") {
    unsigned v = 0;
    const std::string orden =
        "get " + (espacio.empty() ? "" : espacio + " ") + std::to_string(registro);
    std::sscanf(medidor_.Command(orden).c_str(), "VALUE %u", &v);
    return static_cast<std::uint16_t>(v);
  }
  std::vector<std::uint16_t> Leer(int primero, int cuenta) {
    std::vector<std::uint16_t> r;
    for (int i = 0; i < cuenta; ++i) r.push_back(Leer(primero + i));
    return r;
  }
  void Poner(int registro, std::uint32_t valor, const std::string &espacio = "") {
    ASSERT_EQ(medidor_.Command("set " + (espacio.empty() ? "" : espacio + " ") +
                               std::to_string(registro) + " " + std::to_string(valor & 0xFFFF)),
              "OK");
  }
  void Poner32(int registro, std::uint32_t valor) {
    Poner(registro, valor >> 16);
    Poner(registro + 1, valor & 0xFFFF);
  }
  // The writes the meter has received, "16@2052x2" (function, first register, count).
  std::vector<std::string> Escrituras() {
    std::istringstream palabras(medidor_.Command("writes"));
    std::vector<std::string> r;
    std::string w;
    palabras >> w;  // "WRITES"
    while (palabras >> w) r.push_back(w);
    return r;
  }
  // Requests the meter has answered with this function.
  int Peticiones(int funcion) {
    std::istringstream palabras(medidor_.Command("functions"));
    std::string w;
    palabras >> w;
    while (palabras >> w) {
      int f = 0, n = 0;
      if (std::sscanf(w.c_str(), "%d=%d", &f, &n) == 2 && f == funcion) return n;
    }
    return 0;
  }
  void Olvidar() { ASSERT_EQ(medidor_.Command("forget"), "OK"); }
  // The next `peticiones` requests after `despues` more answered ones get an exception.
  void Fallar(int peticiones, int despues = 0) {
    ASSERT_EQ(medidor_.Command("fault exception 4 " + std::to_string(peticiones) + " " +
                               std::to_string(despues)),
              "OK");
  }

  PeerProcess medidor_;
  RelojAnotado reloj_;
  Clock *anterior_ = nullptr;
  int principal_ = 0;
  PopupWatcher popups_{true};  // presses the link's error popups away
};

}  // namespace panel_test
