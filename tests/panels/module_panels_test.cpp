// The input/output view, firmware versions, Ethernet module and events panels against the
// simulated meter.
#include <gtest/gtest.h>

#include <set>

#include "panels/ethernet/ethernet_panel.h"
#include "panels/events/events_panel.h"
#include "panels/io_view/io_view.h"
#include "panels/navigation/device_block.h"
#include "panels/navigation/panel_navigation.h"
#include "panels/versions/versions_panel.h"
#include "tests/panels/meter_panel_fixture.h"
#include "tests/support/meter_map.h"
#include "tests/support/program_folder.h"

namespace {

using panel_test::PanelesMedidor;

// Short alias for the meter's input register space, used when building byte images of the register
// map and reading single map values.
constexpr Space kI = Space::kInput;

// Adds nothing to the shared fixture; the separate name only groups the module view tests.
class Modulos : public PanelesMedidor {};

TEST_F(Modulos, InputOutputViewShowsBothBlocksAndSwitchesNothing) {
  // Called before the panel opens, so the closing checks on function 5 requests and on writes
  // cover only what opening and the timer tick do.
  Olvidar();
  const int panel = Abrir(principal_, PRINCIPAL_BOTON_MODULOS, PANEL_MODULOS);
  ASSERT_GT(panel, 0);
  EXPECT_EQ(panel_modulo, panel);
  EXPECT_EQ(Valor(panel, MODULOS_ESTADO_DI1), 1);
  EXPECT_EQ(Valor(panel, MODULOS_ESTADO_DI2), 0);
  // Holding register 2076 packs DI1's mode in its high byte and DI2's in its low byte, so 0x0102
  // would show 1 for DI1 and 2 for DI2.
  EXPECT_EQ(Valor(panel, MODULOS_MODO_DI1), MapRegister(Space::kHolding, 2076) >> 8);
  EXPECT_EQ(Valor(panel, MODULOS_MODO_DI2), MapRegister(Space::kHolding, 2076) & 0xFF);
  // Without a nonzero low byte, the DI2 comparison above would also pass for a control that still
  // held its starting value.
  ASSERT_NE(MapRegister(Space::kHolding, 2076) & 0xFF, 0)
      << "DI2's mode differs from a ring's start";
  EXPECT_EQ(Valor(panel, MODULOS_CONTADOR_DI1), 152340);
  EXPECT_EQ(Valor(panel, MODULOS_CONTADOR_DI2), 70015);
  EXPECT_EQ(Dimado(panel, MODULOS_CONTADOR_DI1), 0);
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
  // Writes DO2's nine settings into registers 2086 to 2094; the 5000 is expected back as a
  // threshold of 50.0 with prefix 0.
  for (int i = 0; i < 9; ++i) Poner(2086 + i, do2[i]);
  // Input register 293 at 1 is what the tick must turn into the closed icon on DO1.
  Poner(293, 1, "input");
  // UiTest_FireTimer returns 1 when the timer is enabled and its callback ran, and 0 once the
  // timer has been disabled.
  ASSERT_EQ(UiTest_FireTimer(panel, MODULOS_TIMER), 1);
  EXPECT_EQ(Texto(panel, MODULOS_DO2.unidad1), "Hz");
  EXPECT_EQ(Texto(panel, MODULOS_DO2.unidad2), "Hz");
  EXPECT_EQ(Valor(panel, MODULOS_DO2.umbral1), 50.0);
  EXPECT_EQ(Valor(panel, MODULOS_DO2.prefijo1), 0);
  EXPECT_EQ(Imagen(panel, MODULOS_DO1.estado), "CLOSE3.ICO");
  EXPECT_EQ(Peticiones(5), 0) << "neither opening nor refreshing switches an output";
  EXPECT_TRUE(Escrituras().empty());
}

// Per the comment below, a value of 0 fails the inputs block's first request, 3 fails the relay
// block's first request, and 5 fails its last request.
TEST_F(Modulos, AFailedRefreshKeepsTheValuesAndStopsTheTimer) {
  // The inputs block fails; then it answers (three requests) and the relay block fails, at
  // its first and at its last request: nothing new is shown, not even the inputs.
  for (int antesDelFallo : {0, 3, 5}) {
    SCOPED_TRACE(antesDelFallo);
    const int panel = Abrir(principal_, PRINCIPAL_BOTON_MODULOS, PANEL_MODULOS);
    ASSERT_GT(panel, 0);
    const double contador = Valor(panel, MODULOS_CONTADOR_DI1);
    const double tiempo = Valor(panel, MODULOS_DO1.tiempo);
    // The values change with each pass, so any partial update leaking onto the panel would differ
    // from the values saved above.
    Poner(295, static_cast<std::uint32_t>(7 + antesDelFallo), "input");
    Poner(2078, static_cast<std::uint32_t>(900 + antesDelFallo), "input");  // DO1's time
    // Copy of the shared module block taken before the failing tick, to show that a half-finished
    // refresh leaves it byte for byte the same.
    const std::vector<unsigned char> bloque(datos_modulo, datos_modulo + kBytesBloqueModulos);
    // Lets `antesDelFallo` requests be answered, then gives the next single request an exception.
    Fallar(1, antesDelFallo);
    ASSERT_EQ(UiTest_FireTimer(panel, MODULOS_TIMER), 1);
    EXPECT_EQ(std::vector<unsigned char>(datos_modulo, datos_modulo + kBytesBloqueModulos), bloque)
        << "the block is copied only once both reads succeeded";
    EXPECT_EQ(Valor(panel, MODULOS_CONTADOR_DI1), contador);
    EXPECT_EQ(Valor(panel, MODULOS_DO1.tiempo), tiempo);
    int encendido = 1;
    GetCtrlAttribute(panel, MODULOS_TIMER, ATTR_ENABLED, &encendido);
    EXPECT_EQ(encendido, 0);
    // Closing after a failed refresh must still bring the main panel back.
    ASSERT_EQ(UiTest_Commit(panel, MODULOS_CERRAR), 0);
    ProcessSystemEvents();
    EXPECT_EQ(IsPanelVisible(principal_), 1);
  }
}

TEST_F(Modulos, AFailedOpeningReadLeavesTheMainPanel) {
  // The first request of the opening read fails, so no panel with that number stays loaded and
  // Abrir returns 0.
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

  // The low byte is zero, so the first text must stop there even though later registers still hold
  // characters.
  Poner(1793, 0x3100, "input");  // "ZK1" then a zero byte
  // The high byte 0xE9 is not valid UTF-8 on its own; read as Latin-1 it becomes é, which appears
  // as C3 A9 in the expected text where the space used to be.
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
  // Event e (bytes 8e to 8e+7: six one-byte fields, then a 16-bit one) -> its controls.
  constexpr int kControles[6][7] = {{49, 50, 51, 48, 46, 45, 44}, {41, 42, 43, 40, 38, 37, 36},
                                    {33, 34, 35, 32, 30, 29, 28}, {25, 26, 27, 24, 22, 21, 20},
                                    {17, 18, 19, 16, 14, 13, 12}, {9, 10, 11, 8, 7, 6, 5}};
  // Twenty-four input registers from 1720 give 48 bytes, which is six events of eight bytes each.
  const std::vector<unsigned char> b = RegisterMapView::Zorvek1().Image({{kI, 1720, 24}});
  Poner(1756, 4321, "input");  // a record count of its own, unlike any other value here
  int panel = Abrir(principal_, PRINCIPAL_BOTON_EVENTOS, PANEL_EVENTOS);
  ASSERT_GT(panel, 0);
  std::set<int> distintos;
  for (int e = 0; e < 6; ++e) {
    const unsigned char *evento = b.data() + 8 * e;
    // The first six fields are single bytes; the seventh is built big-endian from bytes 6 and 7.
    const int campos[7] = {evento[0],
                           evento[1],
                           evento[2],
                           evento[3],
                           evento[4],
                           evento[5],
                           evento[6] << 8 | evento[7]};
    for (int f = 0; f < 7; ++f) {
      EXPECT_EQ(Valor(panel, kControles[e][f]), campos[f]) << "event " << e << " field " << f;
      distintos.insert(campos[f]);
    }
  }
  // Forty-two distinct values, six events times seven fields, mean a control showing the wrong
  // field cannot pass by chance.
  EXPECT_EQ(distintos.size(), 42u) << "the map's events must tell their fields apart";
  // Byte 46 is the high byte of event 5's 16-bit field; the expected value is built from unsigned
  // bytes, so a control that read the field as signed would show a negative number and fail.
  EXPECT_GT(b[46], 0x7F) << "event 5's 16-bit field has its high bit set";
  // The control shows only the high byte of input register 1750.
  EXPECT_EQ(Valor(panel, EVENTOS_REG_1750), MapRegister(kI, 1750) >> 8);
  EXPECT_EQ(Valor(panel, EVENTOS_NUM_REGISTROS), 4321);

  Poner(1756, 49, "input");
  ASSERT_EQ(UiTest_FireTimer(panel, EVENTOS_TIMER), 1);
  EXPECT_EQ(Valor(panel, EVENTOS_NUM_REGISTROS), 49);
  Fallar(1);
  // The tick that meets the failure still runs, and so returns 1; the next call returns 0 because
  // that run disabled the timer.
  ASSERT_EQ(UiTest_FireTimer(panel, EVENTOS_TIMER), 1);
  EXPECT_EQ(UiTest_FireTimer(panel, EVENTOS_TIMER), 0) << "a failed refresh stops the timer";
  ASSERT_EQ(UiTest_Commit(panel, EVENTOS_CERRAR), 0);
  ProcessSystemEvents();

  // The earlier failure was used up by the refresh, so a new one is needed here to make the
  // opening read fail.
  Fallar(1);  // a meter that does not answer: the panel does not open
  EXPECT_EQ(Abrir(principal_, PRINCIPAL_BOTON_EVENTOS, PANEL_EVENTOS), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

// Opens the module panel through the configuration panel and keeps that panel's handle, so tests
// can check that panel_modulo and closing both lead back to it.
class Ethernet : public PanelesMedidor {
 protected:
  int AbrirEthernet() {
    configuracion_ = AbrirConfiguracion();
    if (configuracion_ <= 0) return 0;
    return Abrir(configuracion_, CONFIGURACION_BOTON_ETHERNET, PANEL_ETHERNET);
  }
  int configuracion_ = 0;
};

// Byte i of the module block -> its control: the IP address, then the fourteen settings.
constexpr int kControlesEthernet[18] = {27, 26, 25, 24, 19, 18, 17, 16, 15,
                                        14, 13, 12, 11, 10, 9,  8,  7,  6};

TEST_F(Ethernet, ShowsTheModulesBytesAndWritesWhatThePanelHolds) {
  const int panel = AbrirEthernet();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(panel_modulo, configuracion_);
  EXPECT_EQ(Dimado(panel, ETHERNET_VALIDAR), 1) << "nothing read yet";
  Olvidar();
  // The first tick makes exactly one function 4 read; the second returns 0 because the timer stays
  // off until a validate arms it again.
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1);
  EXPECT_EQ(Peticiones(4), 1);
  EXPECT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 0) << "one read until a validate";
  EXPECT_EQ(Dimado(panel, ETHERNET_VALIDAR), 0);
  // Nine registers give the 18 bytes of kControlesEthernet; register 2104, the tenth, is shown
  // whole in its own 16-bit control.
  const std::vector<unsigned char> b = RegisterMapView::Zorvek1().Image({{kI, 2095, 9}});
  ASSERT_EQ(std::set<unsigned char>(b.begin(), b.end()).size(), 18u)
      << "the map's bytes must tell the controls apart";
  for (int i = 0; i < 18; ++i)
    EXPECT_EQ(Valor(panel, kControlesEthernet[i]), b[static_cast<std::size_t>(i)]) << "byte " << i;
  EXPECT_EQ(Valor(panel, ETHERNET_AJUSTE_16BIT), MapRegister(kI, 2104));

  // Without a space argument, Leer reads the registers that function 16 writes to.
  const std::vector<std::uint16_t> antes = Leer(2095, 10);
  ASSERT_EQ(UiTest_Commit(panel, ETHERNET_VALIDAR), 0);
  EXPECT_EQ(Leer(2095, 10), antes) << "a save without edits writes back what was read";

  // Every control a value of its own, none the meter's: each byte written is its control's.
  for (int i = 0; i < 18; ++i) SetCtrlVal(panel, kControlesEthernet[i], 101 + i);
  SetCtrlVal(panel, ETHERNET_AJUSTE_16BIT, 0x1234);
  ASSERT_EQ(UiTest_Commit(panel, ETHERNET_VALIDAR), 0);
  const std::vector<std::uint16_t> escrito = Leer(2095, 10);
  // Byte i lands in register i/2, with even bytes in the high half; for example, byte 3 is the low
  // byte of register 1 and must equal 104.
  for (int i = 0; i < 18; ++i)
    EXPECT_EQ((escrito[static_cast<std::size_t>(i / 2)] >> (i % 2 ? 0 : 8)) & 0xFF, 101 + i)
        << "byte " << i;
  EXPECT_EQ(escrito[9], 0x1234);
  // Clearing the control first shows that the next tick really reads the value back from the
  // meter.
  SetCtrlVal(panel, ETHERNET_AJUSTE_16BIT, 0);
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1) << "the write armed the read-back";
  EXPECT_EQ(Valor(panel, ETHERNET_AJUSTE_16BIT), 0x1234);
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2095x10", "16@2095x10"}));
}

TEST_F(Ethernet, ThePortControlShows502WhateverThePanelFileHolds) {
  // Writes 4660 into the port control of the panel file for this test only, so the value shown
  // after the read cannot have come from the file.
  const EditedPanelFile archivo(PANEL_ETHERNET, ETHERNET_TCP_PUERTO, 4660);
  ASSERT_TRUE(archivo.Ready());
  const int panel = AbrirEthernet();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(Valor(panel, ETHERNET_TCP_PUERTO), 4660) << "the panel file's value until a read";
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1);
  EXPECT_EQ(Valor(panel, ETHERNET_TCP_PUERTO), 502);
}

TEST_F(Ethernet, AfterAFailedFirstReadNothingCanBeWrittenAndTheReadIsOffered) {
  const int panel = AbrirEthernet();
  ASSERT_GT(panel, 0);
  Olvidar();
  Fallar(1);
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1);
  EXPECT_EQ(Dimado(panel, ETHERNET_VALIDAR), 1);
  // A dimmed control refuses the commit, so UiTest_Commit returns -1.
  EXPECT_EQ(UiTest_Commit(panel, ETHERNET_VALIDAR), -1) << "the operator cannot press it";
  // Calling the callback directly gets past the dimming; it still returns 0 and, as checked next,
  // writes nothing.
  EXPECT_EQ(Zorvek1_Ethernet_Validar(panel, ETHERNET_VALIDAR, EVENT_COMMIT, nullptr, 0, 0), 0);
  EXPECT_TRUE(Escrituras().empty()) << "the panel file's defaults never reach the module";
  EXPECT_EQ(Dimado(panel, ETHERNET_RELEER), 0);

  // The reread button turns the timer back on, so the next tick repeats the first read.
  ASSERT_EQ(UiTest_Commit(panel, ETHERNET_RELEER), 0);
  ASSERT_EQ(UiTest_FireTimer(panel, ETHERNET_TIMER), 1);
  EXPECT_EQ(Valor(panel, ETHERNET_IP_1), 192);
  EXPECT_EQ(Dimado(panel, ETHERNET_VALIDAR), 0);
  EXPECT_EQ(Dimado(panel, ETHERNET_RELEER), 1);

  // Closing the Ethernet panel brings back the configuration panel it was opened from, not the
  // main panel.
  ASSERT_EQ(UiTest_Commit(panel, ETHERNET_CERRAR), 0);
  ProcessSystemEvents();
  EXPECT_EQ(IsPanelVisible(configuracion_), 1);
}

}  // namespace
