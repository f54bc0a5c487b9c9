// The live-readings panel on the real panel file, over a loopback meter, with its timer
// fired by hand.
#include "panels/live_readings/live_readings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <string>
#include <vector>

#include "meters/common/big_endian.h"
#include "meters/zorvek1/commands/zorvek1_records.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"
#include "tests/meters/zorvek1_scripted_peer.h"

namespace {

using namespace zorvek1_test;

// What the meter serves as item k of the instantaneous values.
float ValorDe(int item) { return 100.0f * static_cast<float>(item) + 0.25f; }

// Serves one 16-bit register of the instantaneous record. Each item takes two registers starting
// at 6: the even register gives the float's first two big-endian bytes and the odd one the last
// two. For example, register 9 is item 1 and gives the second half of 100.25 plus the offset.
std::uint16_t RegistroInstantaneo(int registro, float desplazamiento) {
  const int item = (registro - 6) / 2;
  unsigned char b[4];
  meter_bytes::PutFloat(b, ValorDe(item) + desplazamiento);
  return meter_bytes::U16(b + 2 * ((registro - 6) % 2));
}

// Runs the real panel file over a scripted peer that counts every request. The peer answers with
// an exception while falla_ is set, and otherwise serves ValorDe shifted by desplazamiento_.
class TomaDatos : public EnlaceGuionado {
 protected:
  void SetUp() override {
    // Numbered texts "T0", "T1", ... replace the global table etiqueta, so a title taken from text
    // n reads "Tn". The previous table is restored in TearDown.
    for (int n = 0; n < kTextTableSize; ++n) textos_.push_back("T" + std::to_string(n));
    // Pointers are taken only after textos_ is complete, because growing the vector could move the
    // strings and leave earlier data() pointers dangling.
    for (auto &t : textos_) punteros_.push_back(t.data());
    anteriorTabla_ = etiqueta;
    etiqueta = punteros_.data();
    Conectar([this](const Bytes &p) {
      // Every request that reaches the peer is counted, whether it fails or not.
      ++lecturas_;
      if (falla_) return Excepcion(p);
      // The offset is copied once per request, so every register of one reply comes from the same
      // values.
      const float d = desplazamiento_;
      return Lectura(p, [d](int r) { return RegistroInstantaneo(r, d); });
    });
    principal_ = LoadPanel(0, kPanelFile, PANEL_PRINCIPAL);
    ASSERT_GT(principal_, 0);
    DisplayPanel(principal_);
  }
  void TearDown() override {
    // Live-readings panels are discarded before the main panel, and the text table is restored
    // before the link fixture tears down.
    for (int p : UiTest_PanelsWithNumber(PANEL_TOMADATOS)) DiscardPanel(p);
    DiscardPanel(principal_);
    etiqueta = anteriorTabla_;
    EnlaceGuionado::TearDown();
  }
  int Abrir() {
    EXPECT_EQ(UiTest_Commit(principal_, PRINCIPAL_BOTON_TOMADATOS), 0);
    const std::vector<int> abiertos = UiTest_PanelsWithNumber(PANEL_TOMADATOS);
    EXPECT_EQ(abiertos.size(), 1u);
    // Gives 0 when no panel opened; the size check above has already failed the test in that case.
    return abiertos.empty() ? 0 : abiertos[0];
  }
  double Valor(int panel, int control) {
    // The -1 stays when the read fails, so it never matches an expected value.
    double v = -1.0;
    GetCtrlVal(panel, control, &v);
    return v;
  }
  int TemporizadorEncendido(int panel) {
    int on = -1;
    GetCtrlAttribute(panel, TOMADATOS_TIMER, ATTR_ENABLED, &on);
    return on;
  }

  std::vector<std::string> textos_;
  std::vector<char *> punteros_;
  char **anteriorTabla_ = nullptr;
  int principal_ = 0;
  // Atomics that the tests set and the peer's callback reads.
  std::atomic<bool> falla_{false};
  std::atomic<float> desplazamiento_{0.0f};
  std::atomic<int> lecturas_{0};
};

TEST_F(TomaDatos, OpensFromTheMainPanelLabelledAndPollingOnceASecond) {
  const int panel = Abrir();
  EXPECT_EQ(IsPanelVisible(panel), 1);
  EXPECT_EQ(IsPanelVisible(principal_), 0);
  EXPECT_EQ(panel_anterior, principal_);
  char titulo[64] = {};
  GetPanelAttribute(panel, ATTR_TITLE, titulo, sizeof titulo);
  EXPECT_STREQ(titulo, "T2");
  double intervalo = 0.0;
  GetCtrlAttribute(panel, TOMADATOS_TIMER, ATTR_INTERVAL, &intervalo);
  EXPECT_EQ(intervalo, 1.0);
  EXPECT_EQ(TemporizadorEncendido(panel), 1);
  EXPECT_EQ(lecturas_, 0) << "the first reading comes with the first tick";
}

TEST_F(TomaDatos, EachValueLandsInItsControl) {
  struct Fila {
    const char *valor;
    int control;
  };
  // Item order of the instantaneous record, with the control that shows each item.
  const Fila tabla[kItemsInstantaneos] = {
      {"V1", 7},   {"V2", 8},    {"V3", 12},  {"V12", 2},      {"V23", 3},      {"V31", 4},
      {"IL1", 18}, {"IL2", 17},  {"IL3", 16}, {"IFN", 15},     {"P1", 44},      {"P2", 37},
      {"P3", 30},  {"P123", 25}, {"Q1", 43},  {"Q2", 36},      {"Q3", 29},      {"Q123", 24},
      {"S1", 42},  {"S2", 35},   {"S3", 28},  {"S123", 23},    {"PF1", 41},     {"PF2", 34},
      {"PF3", 27}, {"PF", 22},   {"FR", 9},   {"VFMEDIA", 11}, {"VLMEDIA", 10}, {"IMEDIA", 14},
  };
  const int panel = Abrir();
  ASSERT_EQ(UiTest_FireTimer(panel, TOMADATOS_TIMER), 1);
  for (int k = 0; k < kItemsInstantaneos; ++k) {
    // ValorDe's float, widened to double, must match exactly, so the panel shows the served float
    // unchanged.
    EXPECT_EQ(Valor(panel, tabla[k].control), static_cast<double>(ValorDe(k))) << tabla[k].valor;
  }
  EXPECT_EQ(TemporizadorEncendido(panel), 1);
}

TEST_F(TomaDatos, FailedReadsKeepTheValuesAndPollingGoesOn) {
  const int panel = Abrir();
  ASSERT_EQ(UiTest_FireTimer(panel, TOMADATOS_TIMER), 1);
  // Control 7 shows V1, which is item 0 in the previous test's table.
  const double v1 = Valor(panel, 7);

  falla_ = true;  // the meter refuses the read
  desplazamiento_ = 1.0f;
  // The peer counts this request (lecturas_ becomes 2) but answers with an exception; the shown
  // value and the timer both stay.
  ASSERT_EQ(UiTest_FireTimer(panel, TOMADATOS_TIMER), 1);
  EXPECT_EQ(Valor(panel, 7), v1);
  EXPECT_EQ(TemporizadorEncendido(panel), 1);

  Quorin_Cerrar_Puerto(Puerto);  // the link goes away
  // With the port closed no request reaches the peer, so lecturas_ does not grow.
  ASSERT_EQ(UiTest_FireTimer(panel, TOMADATOS_TIMER), 1);
  EXPECT_EQ(Valor(panel, 7), v1);
  EXPECT_EQ(TemporizadorEncendido(panel), 1);

  falla_ = false;  // and comes back: the next tick shows the meter's new values
  ASSERT_EQ(Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(TCP_Puerto), IP), 0);
  ASSERT_EQ(UiTest_FireTimer(panel, TOMADATOS_TIMER), 1);
  // ValorDe(0) + 1.0f = 1.25. Three reads were counted: the first tick, the refused tick, and the
  // tick after reopening.
  EXPECT_EQ(Valor(panel, 7), static_cast<double>(ValorDe(0) + 1.0f));
  EXPECT_EQ(lecturas_, 3);
}

TEST_F(TomaDatos, CloseReturnsToTheMainPanel) {
  const int panel = Abrir();
  ASSERT_EQ(UiTest_Commit(panel, TOMADATOS_CERRAR), 0);
  ProcessSystemEvents();
  EXPECT_EQ(IsPanelLoaded(panel), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
  EXPECT_EQ(UiTest_FireTimer(panel, TOMADATOS_TIMER), 0) << "a closed panel never ticks";

  // The window's close box does the same.
  const int otro = Abrir();
  // The close box has to leave the same state as the close button: panel unloaded and main panel
  // shown.
  UiTest_CloseBox(otro);
  ProcessSystemEvents();
  EXPECT_EQ(IsPanelLoaded(otro), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

}  // namespace
