// The basic configuration panel against the simulated meter: what its controls hold after
// opening, the five writes with their order and pauses, the question before them.
#include "panels/configuration/configuration_panel.h"

#include <gtest/gtest.h>

#include "panels/navigation/panel_navigation.h"
#include "tests/panels/meter_panel_fixture.h"

namespace {

using panel_test::PanelesMedidor;

// Served values that a byte order, a sign, a cut to one byte or a ring that drops an
// unknown code would change: registers 2052 to 2071.
struct Servido {
  int registro;
  std::uint16_t valor;
};
// Registers 2056, 2057 and 2059 are not listed and keep the simulated meter's own values.
constexpr Servido kServidos[] = {
    {2052, 0xFE01}, {2053, 0x7F0F}, {2054, 0x1103}, {2055, 0x0200}, {2058, 0x0300}, {2060, 0x89AB},
    {2061, 0xCDEF}, {2062, 0x0001}, {2063, 0x86A0}, {2064, 0xFFFF}, {2065, 0x0001}, {2066, 0x0001},
    {2067, 0x001C}, {2068, 0xFFFF}, {2069, 0x0000}, {2070, 0x0039}, {2071, 0x1234},
};

// Servir loads kServidos into the simulated meter before a test opens the panel.
class Configuracion : public PanelesMedidor {
 protected:
  void Servir() {
    for (const Servido &s : kServidos) Poner(s.registro, s.valor);
  }
};

// Registers split or join as follows. 0xFE01 gives 0xFE and 0x01, and 0x1103 gives identity 0x11
// and speed 3. 0x89AB with 0xCDEF reads as the signed 32-bit -1985229329, 0x0001 with 0x86A0 as
// 100000, and 0xFFFF stays 65535 with no sign.
TEST_F(Configuracion, OpeningShowsEveryFieldAsTheMeterHoldsIt) {
  Servir();
  const int panel = AbrirConfiguracion();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(panel_configuracion, panel);
  EXPECT_EQ(panel_modulo, panel);
  EXPECT_EQ(panel_anterior, principal_);
  EXPECT_EQ(IsPanelVisible(panel), 1);
  EXPECT_EQ(IsPanelVisible(principal_), 0);
  const struct {
    int control;
    double valor;
  } esperado[] = {
      {CONFIGURACION_AJUSTE_1, 0xFE},     {CONFIGURACION_AJUSTE_2, 0x01},
      {CONFIGURACION_AJUSTE_3, 0x7F},     {CONFIGURACION_INTERVALO, 0x0F},
      {CONFIGURACION_IDENTIDAD, 0x11},    {CONFIGURACION_VELOCIDAD, 3},
      {CONFIGURACION_PARIDAD, 2},         {CONFIGURACION_CONEXION, 3},
      {CONFIGURACION_NUM_A, -1985229329}, {CONFIGURACION_NUM_B, 100000},
      {CONFIGURACION_DEN_A, 65535},       {CONFIGURACION_DEN_B, 1},
      {CONFIGURACION_VARAUX_1, 1},        {CONFIGURACION_VARAUX_2, 28},
      {CONFIGURACION_VARAUX_3, 65535},    {CONFIGURACION_VARAUX_4, 0},
      {CONFIGURACION_VARAUX_5, 57},       {CONFIGURACION_VARAUX_6, 0x1234},
  };
  for (const auto &e : esperado) EXPECT_EQ(Valor(panel, e.control), e.valor) << e.control;
  // Rings read as words; a code the list lacks reads as its number.
  EXPECT_EQ(Texto(panel, CONFIGURACION_VELOCIDAD), "9600");
  EXPECT_EQ(Texto(panel, CONFIGURACION_PARIDAD), "Even");
  EXPECT_EQ(Texto(panel, CONFIGURACION_VARAUX_2), "V line average");
  EXPECT_EQ(Texto(panel, CONFIGURACION_VARAUX_5), "57");
  EXPECT_EQ(Valor(panel, CONFIGURACION_PASSWORD), 0) << "the password is never shown";
  EXPECT_EQ(UiTest_FailedCalls(), 0) << UiTest_FailedCallLog().front();
}

// With no edits, the question is asked once. The five writes then go out to 2052, 2060, 2058, 2066
// and finally 2054, which holds the identity, each logged as `16@first x count`. Four pauses of
// 1.0 separate them, and the 22 registers from 2050 read the same afterwards.
TEST_F(Configuracion, SaveWithoutEditsWritesBackWhatWasReadInFiveWritesOneSecondApart) {
  Servir();
  const std::vector<std::uint16_t> antes = Leer(2050, 22);
  const int panel = AbrirConfiguracion();
  ASSERT_GT(panel, 0);
  Olvidar();
  UiTest_ScriptConfirm(1);
  ASSERT_EQ(UiTest_Commit(panel, CONFIGURACION_VALIDAR), 0);

  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].kind, "confirm");
  EXPECT_EQ(UiTest_Popups()[0].title, "T10 T1");
  EXPECT_EQ(UiTest_Popups()[0].text, "T151");
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2052x2", "16@2060x6", "16@2058x1",
                                                    "16@2066x6", "16@2054x2"}));
  EXPECT_EQ(reloj_.pausas, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(reloj_.duraciones, (std::vector<double>{1.0, 1.0, 1.0, 1.0}));
  EXPECT_EQ(Leer(2050, 22), antes);
}

// NUM_A 100000 is written as 0x0001 then 0x86A0, high word first, and parity 1 goes to the high
// byte of 2055.
TEST_F(Configuracion, EditedFieldsReachTheirRegistersAndTheNewIdentityGoesLast) {
  const int panel = AbrirConfiguracion();
  ASSERT_GT(panel, 0);
  SetCtrlVal(panel, CONFIGURACION_NUM_A, 100000.0);
  SetCtrlVal(panel, CONFIGURACION_VARAUX_6, 29);
  SetCtrlVal(panel, CONFIGURACION_PARIDAD, 1);
  SetCtrlVal(panel, CONFIGURACION_IDENTIDAD, 1);  // the meter keeps answering at address 1
  UiTest_ScriptConfirm(1);
  ASSERT_EQ(UiTest_Commit(panel, CONFIGURACION_VALIDAR), 0);
  EXPECT_EQ(Leer(2060), 0x0001);
  EXPECT_EQ(Leer(2061), 0x86A0);
  EXPECT_EQ(Leer(2071), 29);
  EXPECT_EQ(Leer(2055), 0x0100) << "parity in the high byte, 0 in the low byte";
}

TEST_F(Configuracion, AnsweringNoWritesNothing) {
  const int panel = AbrirConfiguracion();
  ASSERT_GT(panel, 0);
  Olvidar();
  UiTest_ScriptConfirm(0);
  ASSERT_EQ(UiTest_Commit(panel, CONFIGURACION_VALIDAR), 0);
  EXPECT_TRUE(Escrituras().empty());
  EXPECT_TRUE(reloj_.pausas.empty());
}

// The hook set at the pause makes the second write fail. The log holds that refused write and
// nothing after it, so register 2054 still has identity 1 in its high byte, although the control
// says 9.
TEST_F(Configuracion, ARefusedWriteEndsTheSequence) {
  const int panel = AbrirConfiguracion();
  ASSERT_GT(panel, 0);
  SetCtrlVal(panel, CONFIGURACION_IDENTIDAD, 9);
  Olvidar();
  reloj_.enLaPausa = [this] { Fallar(1); };  // the scales write is refused
  UiTest_ScriptConfirm(1);
  ASSERT_EQ(UiTest_Commit(panel, CONFIGURACION_VALIDAR), 0);
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2052x2", "16@2060x6"}));
  EXPECT_EQ(Leer(2054) >> 8, 1) << "the identity was not written";
}

// With the first read failing, opening returns 0 and the main panel stays visible.
TEST_F(Configuracion, AFailedReadLeavesTheOperatorOnTheMainPanel) {
  Fallar(1);
  EXPECT_EQ(AbrirConfiguracion(), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

// Events are processed before the checks, so whatever the close leaves queued has run.
TEST_F(Configuracion, CloseReturnsToTheMainPanel) {
  const int panel = AbrirConfiguracion();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_Commit(panel, CONFIGURACION_CERRAR), 0);
  ProcessSystemEvents();
  EXPECT_EQ(IsPanelLoaded(panel), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

}  // namespace
