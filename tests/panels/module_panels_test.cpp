// The input/output view, firmware versions, Ethernet module and events panels against the
// simulated meter.
#include <gtest/gtest.h>

#include "panels/ethernet/ethernet_panel.h"
#include "panels/events/events_panel.h"
#include "panels/io_view/io_view.h"
#include "panels/navigation/panel_navigation.h"
#include "panels/versions/versions_panel.h"
#include "tests/panels/meter_panel_fixture.h"

namespace {

using panel_test::PanelesMedidor;

class Modulos : public PanelesMedidor {};

TEST_F(Modulos, InputOutputViewShowsBothBlocksAndSwitchesNothing) {
  Olvidar();
  const int panel = Abrir(principal_, PRINCIPAL_BOTON_MODULOS, PANEL_MODULOS);
  ASSERT_GT(panel, 0);
  EXPECT_EQ(panel_modulo, panel);
  EXPECT_EQ(Valor(panel, MODULOS_ESTADO_DI1), 1);
  EXPECT_EQ(Valor(panel, MODULOS_CONTADOR_DI1), 152340);
  EXPECT_EQ(Dimado(panel, MODULOS_CONTADOR_DI2), 1);
  EXPECT_EQ(Valor(panel, MODULOS_DO1.umbral1), 253.0);
  EXPECT_EQ(Etiqueta(panel, MODULOS_DO2.estado), "ON");
  EXPECT_EQ(Imagen(panel, MODULOS_DO2.estado), "CLOSE3.ICO");
  EXPECT_EQ(Etiqueta(panel, MODULOS_DO1.estado), "OFF");
  EXPECT_EQ(Imagen(panel, MODULOS_DO1.estado), "OPEN3.ICO");
  int encendido = 0;
  GetCtrlAttribute(panel, MODULOS_TIMER, ATTR_ENABLED, &encendido);
  EXPECT_EQ(encendido, 1);

  // A frequency alarm on DO2 and DO1 switched on behind the view: the next tick shows both.
  const std::uint16_t do2[] = {2, 10, 40, 0, 5000, 0, 0, 0, 0};
  for (int i = 0; i < 9; ++i) Poner(2086 + i, do2[i]);
  Poner(293, 1, "input");
  ASSERT_EQ(UiTest_FireTimer(panel, MODULOS_TIMER), 1);
  EXPECT_EQ(Texto(panel, MODULOS_DO2.unidad1), "Hz");
  EXPECT_EQ(Texto(panel, MODULOS_DO2.unidad2), "Hz");
  EXPECT_EQ(Valor(panel, MODULOS_DO2.umbral1), 50.0);
  EXPECT_EQ(Valor(panel, MODULOS_DO2.prefijo1), 0);
  EXPECT_EQ(Imagen(panel, MODULOS_DO1.estado), "CLOSE3.ICO");
  EXPECT_EQ(Peticiones(5), 0) << "neither opening nor refreshing switches an output";
  EXPECT_TRUE(Escrituras().empty());
}

TEST_F(Modulos, AFailedRefreshKeepsTheValuesAndStopsTheTimer) {
  const int panel = Abrir(principal_, PRINCIPAL_BOTON_MODULOS, PANEL_MODULOS);
  ASSERT_GT(panel, 0);
  Poner(295, 7, "input");
  Fallar(1);
  ASSERT_EQ(UiTest_FireTimer(panel, MODULOS_TIMER), 1);
  EXPECT_EQ(Valor(panel, MODULOS_CONTADOR_DI1), 152340);
  int encendido = 1;
  GetCtrlAttribute(panel, MODULOS_TIMER, ATTR_ENABLED, &encendido);
  EXPECT_EQ(encendido, 0);
  ASSERT_EQ(UiTest_Commit(panel, MODULOS_CERRAR), 0);
  ProcessSystemEvents();
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

TEST_F(Modulos, AFailedOpeningReadLeavesTheMainPanel) {
  Fallar(1);
  EXPECT_EQ(Abrir(principal_, PRINCIPAL_BOTON_MODULOS, PANEL_MODULOS), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

TEST_F(Modulos, VersionsShowTheTwoTextsUpToAZeroByte) {
  int panel = Abrir(principal_, PRINCIPAL_BOTON_VERSION, PANEL_VERSION);
  ASSERT_GT(panel, 0);
  EXPECT_EQ(Texto(panel, VERSION_1), "ZK1 2.13");
  EXPECT_EQ(Texto(panel, VERSION_2), "XK11 v1.04");
  char titulo[64] = {};
  GetPanelAttribute(panel, ATTR_TITLE, titulo, sizeof titulo);
  EXPECT_STREQ(titulo, "T405");
  ASSERT_EQ(UiTest_Commit(panel, VERSION_CERRAR), 0);
  ProcessSystemEvents();

  Poner(1793, 0x3100, "input");  // "ZK1" then a zero byte
  Poner(1810, 0xE976, "input");  // a byte that is no UTF-8: shown as Latin-1
  panel = Abrir(principal_, PRINCIPAL_BOTON_VERSION, PANEL_VERSION);
  ASSERT_GT(panel, 0);
  EXPECT_EQ(Texto(panel, VERSION_1), "ZK1");
  EXPECT_EQ(Texto(panel, VERSION_2), "XK11\xC3\xA9v1.04");
  ASSERT_EQ(UiTest_Commit(panel, VERSION_CERRAR), 0);
  ProcessSystemEvents();

  Fallar(1);
  EXPECT_EQ(Abrir(principal_, PRINCIPAL_BOTON_VERSION, PANEL_VERSION), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

TEST_F(Modulos, EventsShowTheSixEventsAndTheLoggerCount) {
  Poner(1743, 0xBEEF, "input");  // event 5's 16-bit field, high bit set
  Poner(1756, 4321, "input");    // a record count of its own, unlike any other value here
  int panel = Abrir(principal_, PRINCIPAL_BOTON_EVENTOS, PANEL_EVENTOS);
  ASSERT_GT(panel, 0);
  // Event 0: day 3, month 3, year 20, hour 8, minute 15, code 1, value 2301.
  const int evento0[] = {3, 3, 20, 8, 15, 1, 2301};
  for (int f = 0; f < kCamposEvento; ++f)
    EXPECT_EQ(Valor(panel, EVENTOS_CAMPOS[0][static_cast<std::size_t>(f)]), evento0[f]) << f;
  EXPECT_EQ(Valor(panel, 5), 0xBEEF);
  EXPECT_EQ(Valor(panel, EVENTOS_REG_1750), 6);
  EXPECT_EQ(Valor(panel, EVENTOS_NUM_REGISTROS), 4321);

  Poner(1756, 49, "input");
  ASSERT_EQ(UiTest_FireTimer(panel, EVENTOS_TIMER), 1);
  EXPECT_EQ(Valor(panel, EVENTOS_NUM_REGISTROS), 49);
  Fallar(1);
  ASSERT_EQ(UiTest_FireTimer(panel, EVENTOS_TIMER), 1);
  EXPECT_EQ(UiTest_FireTimer(panel, EVENTOS_TIMER), 0) << "a failed refresh stops the timer";
  ASSERT_EQ(UiTest_Commit(panel, EVENTOS_CERRAR), 0);
  ProcessSystemEvents();

  Fallar(1);  // a meter that does not answer: the panel does not open
  EXPECT_EQ(Abrir(principal_, PRINCIPAL_BOTON_EVENTOS, PANEL_EVENTOS), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

class Ethernet : public PanelesMedidor {
 protected:
  int AbrirEthernet() {
    configuracion_ = AbrirConfiguracion();
    if (configuracion_ <= 0) return 0;
    return Abrir(configuracion_, CONFIGURACION_BOTON_ETHERNET, PANEL_ETHERNET);
  }
  int configuracion_ = 0;
};

TEST_F(Ethernet, ReadWriteReadKeepsBothBytesOfTheSixteenBitSetting) {
  const int panel = AbrirEthernet();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(panel_modulo, configuracion_);
  EXPECT_EQ(Dimado(panel, ETHERNET_VALIDAR), 1) << "nothing read yet";
  Olvidar();
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1);
  EXPECT_EQ(Peticiones(4), 1);
  EXPECT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 0) << "one read until a validate";
  EXPECT_EQ(Dimado(panel, ETHERNET_VALIDAR), 0);
  const int ip[] = {192, 168, 1, 50};
  const int controlesIP[] = {ETHERNET_IP_1, ETHERNET_IP_2, ETHERNET_IP_3, ETHERNET_IP_4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Valor(panel, controlesIP[i]), ip[i]);
  EXPECT_EQ(Valor(panel, ETHERNET_AJUSTES[0]), 255);
  EXPECT_EQ(Valor(panel, ETHERNET_AJUSTES[13]), 1);
  EXPECT_EQ(Valor(panel, ETHERNET_AJUSTE_16BIT), 200);
  EXPECT_EQ(Valor(panel, ETHERNET_TCP_PUERTO), 502);

  const std::vector<std::uint16_t> antes = Leer(2095, 10);
  ASSERT_EQ(UiTest_Commit(panel, ETHERNET_VALIDAR), 0);
  EXPECT_EQ(Leer(2095, 10), antes) << "a save without edits writes back what was read";

  SetCtrlVal(panel, ETHERNET_AJUSTE_16BIT, 0x1234);
  ASSERT_EQ(UiTest_Commit(panel, ETHERNET_VALIDAR), 0);
  EXPECT_EQ(Leer(2104), 0x1234);
  SetCtrlVal(panel, ETHERNET_AJUSTE_16BIT, 0);
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1) << "the write armed the read-back";
  EXPECT_EQ(Valor(panel, ETHERNET_AJUSTE_16BIT), 0x1234);
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2095x10", "16@2095x10"}));
}

TEST_F(Ethernet, AfterAFailedFirstReadNothingCanBeWrittenAndTheReadIsOffered) {
  const int panel = AbrirEthernet();
  ASSERT_GT(panel, 0);
  Olvidar();
  Fallar(1);
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1);
  EXPECT_EQ(Dimado(panel, ETHERNET_VALIDAR), 1);
  EXPECT_EQ(UiTest_Commit(panel, ETHERNET_VALIDAR), -1) << "the operator cannot press it";
  EXPECT_EQ(Zorvek1_Ethernet_Validar(panel, ETHERNET_VALIDAR, EVENT_COMMIT, nullptr, 0, 0), 0);
  EXPECT_TRUE(Escrituras().empty()) << "the panel file's defaults never reach the module";
  EXPECT_EQ(Dimado(panel, ETHERNET_RELEER), 0);

  ASSERT_EQ(UiTest_Commit(panel, ETHERNET_RELEER), 0);
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1);
  EXPECT_EQ(Valor(panel, ETHERNET_IP_1), 192);
  EXPECT_EQ(Dimado(panel, ETHERNET_VALIDAR), 0);
  EXPECT_EQ(Dimado(panel, ETHERNET_RELEER), 1);

  ASSERT_EQ(UiTest_Commit(panel, ETHERNET_CERRAR), 0);
  ProcessSystemEvents();
  EXPECT_EQ(IsPanelVisible(configuracion_), 1);
}

}  // namespace
