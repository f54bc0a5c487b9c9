// The digital inputs panel against the simulated meter: decoding, the modes' write, the
// pulse-counter clear behind the meter's password.
#include "panels/inputs/inputs_panel.h"

#include <gtest/gtest.h>

#include "panels/navigation/panel_navigation.h"
#include "tests/panels/meter_panel_fixture.h"

namespace {

using panel_test::PanelesMedidor;

class Entradas : public PanelesMedidor {
 protected:
  // Opens the configuration panel first and keeps its handle for later checks. If that fails it
  // returns 0 without pressing the inputs button, so each caller's ASSERT_GT stops the test there.
  int AbrirEntradas() {
    configuracion_ = AbrirConfiguracion();
    if (configuracion_ <= 0) return 0;
    return Abrir(configuracion_, CONFIGURACION_BOTON_ENTRADAS, PANEL_INPUTS);
  }
  // Handle of the configuration panel that AbrirEntradas opened; it is 0 until then and is also
  // set directly by the failed-read test.
  int configuracion_ = 0;
};

TEST_F(Entradas, OpeningShowsStatesModesAndCounters) {
  Poner(294, 0xFFFF, "input");  // a counter with its high bits set
  Poner(295, 0xFFF0, "input");
  Poner(2076, 0x0107, "holding");  // DI2 in a mode the ring does not list
  const int panel = AbrirEntradas();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(panel_configuracion, configuracion_);
  EXPECT_EQ(Valor(panel, INPUTS_ESTADO_DI1), 1);
  EXPECT_EQ(Valor(panel, INPUTS_ESTADO_DI2), 0);
  // With 294 = 0xFFFF as the high word and 295 = 0xFFF0 as the low word, the DI1 counter reads
  // 0xFFFFFFF0 = 4294967280. Only an unsigned 32-bit decode gives this value.
  EXPECT_EQ(Valor(panel, INPUTS_CONTADOR_DI1), 4294967280.0);
  EXPECT_EQ(Valor(panel, INPUTS_CONTADOR_DI2), 70015);
  // Register 2076 = 0x0107 holds DI1's mode in its high byte (1) and DI2's mode in its low byte
  // (7). Mode 1 leaves DI1's counter undimmed, while mode 7 dims DI2's counter.
  EXPECT_EQ(Valor(panel, INPUTS_MODO_DI1), 1);
  EXPECT_EQ(Texto(panel, INPUTS_MODO_DI1), "T72");
  EXPECT_EQ(Valor(panel, INPUTS_MODO_DI2), 7);
  EXPECT_EQ(Dimado(panel, INPUTS_CONTADOR_DI1), 0);
  EXPECT_EQ(Dimado(panel, INPUTS_CONTADOR_DI2), 1);
  char titulo[64] = {};
  GetPanelAttribute(panel, ATTR_TITLE, titulo, sizeof titulo);
  EXPECT_STREQ(titulo, "T1");
}

TEST_F(Entradas, ValidateWritesTheModesAndPauses) {
  Poner(2076, 0x0107, "holding");
  const int panel = AbrirEntradas();
  ASSERT_GT(panel, 0);
  // Forgets the requests made while opening, so Escrituras lists only what the validate sends.
  Olvidar();
  ASSERT_EQ(UiTest_Commit(panel, INPUTS_VALIDAR), 0);
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2076x1"}));
  EXPECT_EQ(Leer(2076, "holding"), 0x0107) << "a save without edits writes back what was read";
  EXPECT_EQ(reloj_.pausas, (std::vector<int>{1}));

  // DI1 = 4 goes to the high byte and DI2 = 1 to the low byte, so register 2076 ends as 0x0401.
  ASSERT_EQ(UiTest_CommitValue(panel, INPUTS_MODO_DI1, 4), 0);
  ASSERT_EQ(UiTest_CommitValue(panel, INPUTS_MODO_DI2, 1), 0);
  ASSERT_EQ(UiTest_Commit(panel, INPUTS_VALIDAR), 0);
  EXPECT_EQ(Leer(2076, "holding"), 0x0401);
}

TEST_F(Entradas, EachModeRingDimsItsOwnCounterUnlessItCountsPulses) {
  struct Entrada {
    const char *nombre;
    int estado, modo, contador;
  };
  const Entrada di1 = {"DI1", INPUTS_ESTADO_DI1, INPUTS_MODO_DI1, INPUTS_CONTADOR_DI1};
  const Entrada di2 = {"DI2", INPUTS_ESTADO_DI2, INPUTS_MODO_DI2, INPUTS_CONTADOR_DI2};
  const struct { Entrada propia, otra; } casos[] = {{di1, di2}, {di2, di1}};
  Poner(2076, 0x0101, "holding");  // both inputs count pulses: both counters undimmed
  const int panel = AbrirEntradas();
  ASSERT_GT(panel, 0);
  for (const auto &c : casos) {
    SCOPED_TRACE(c.propia.nombre);
    // Both states dimmed, so that a ring undimming its own state, and only that, shows.
    for (int estado : {INPUTS_ESTADO_DI1, INPUTS_ESTADO_DI2})
      SetCtrlAttribute(panel, estado, ATTR_DIMMED, 1);
    // Mode 3 is not pulse counting. Its own counter dims and its own state undims, while the other
    // input's counter, state and ring keep what they had.
    ASSERT_EQ(UiTest_CommitValue(panel, c.propia.modo, 3), 0);
    EXPECT_EQ(Dimado(panel, c.propia.contador), 1);
    EXPECT_EQ(Dimado(panel, c.propia.estado), 0);
    EXPECT_EQ(Dimado(panel, c.otra.contador), 0) << "the other input still counts pulses";
    EXPECT_EQ(Dimado(panel, c.otra.estado), 1) << "the other input is left alone";
    EXPECT_EQ(Valor(panel, c.otra.modo), 1);
    // Going back to mode 1 undims the counter again. The next case re-dims both states at its
    // start, so the two cases do not depend on each other.
    ASSERT_EQ(UiTest_CommitValue(panel, c.propia.modo, 1), 0);
    EXPECT_EQ(Dimado(panel, c.propia.contador), 0);
  }
}

TEST_F(Entradas, CountersAreClearedOnlyWithTheMetersPassword) {
  const int panel = AbrirEntradas();
  ASSERT_GT(panel, 0);
  Olvidar();
  // The meter's password is 1234 (04 D2): one entry differs in both bytes, one in the high
  // byte alone.
  for (const char *mal : {"4321", "1490"}) {
    // Popups are cleared on each pass, so the two checked below are this entry's own prompt and
    // message.
    UiTest_ClearPopups();
    UiTest_ScriptPrompt(mal);
    ASSERT_EQ(UiTest_Commit(panel, INPUTS_RESET_PULSOS), 0);
    // For both wrong entries the count stays at 0, so no clear is sent for a password that differs
    // in either byte.
    EXPECT_EQ(Peticiones(14), 0) << mal;
    ASSERT_EQ(UiTest_Popups().size(), 2u) << mal;
    EXPECT_EQ(UiTest_Popups()[0].kind, "prompt");
    EXPECT_EQ(UiTest_Popups()[0].title, "RESET T72");
    EXPECT_EQ(UiTest_Popups()[0].text, "T151\n\nT211:");
    EXPECT_EQ(UiTest_Popups()[1].kind, "message");
    EXPECT_EQ(UiTest_Popups()[1].text, "T430") << "told that nothing was cleared";
  }

  UiTest_ScriptPrompt("1234");
  ASSERT_EQ(UiTest_Commit(panel, INPUTS_RESET_PULSOS), 0);
  EXPECT_EQ(Peticiones(14), 1);
  // The four registers from 294 read zero, and they include the DI1 counter pair set in the first
  // test.
  EXPECT_EQ(Leer(294, 4), (std::vector<std::uint16_t>{0, 0, 0, 0}));

  UiTest_ClearPopups();
  Fallar(1);  // the password read fails: no question, nothing sent
  ASSERT_EQ(UiTest_Commit(panel, INPUTS_RESET_PULSOS), 0);
  for (const RecordedPopup &p : UiTest_Popups()) EXPECT_NE(p.kind, "prompt");
  // The count stays at 1 from the correct entry above, so the failed password read added nothing.
  EXPECT_EQ(Peticiones(14), 1);
}

TEST_F(Entradas, AFailedReadLeavesTheConfigurationPanel) {
  configuracion_ = AbrirConfiguracion();
  ASSERT_GT(configuracion_, 0);
  Fallar(1);
  // When the read fails, the inputs button opens nothing (Abrir gives 0) and the configuration
  // panel stays shown.
  EXPECT_EQ(Abrir(configuracion_, CONFIGURACION_BOTON_ENTRADAS, PANEL_INPUTS), 0);
  EXPECT_EQ(IsPanelVisible(configuracion_), 1);
}

}  // namespace
