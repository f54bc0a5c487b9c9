// The relay outputs panel against the simulated meter: the decoding of both outputs, the
// writes of the validate with their pause, the state toggles and their pictures.
#include "panels/relays/relays_panel.h"

#include <gtest/gtest.h>

#include "panels/navigation/panel_navigation.h"
#include "panels/relays/relay_rules.h"
#include "tests/panels/meter_panel_fixture.h"

namespace {

using panel_test::PanelesMedidor;

// Each relays test reaches the relays panel through the configuration panel, which is kept so
// tests can check it and return to it.
class Reles : public PanelesMedidor {
 protected:
  // Returns 0 without trying the relays button when the configuration panel did not open.
  int AbrirReles() {
    configuracion_ = AbrirConfiguracion();
    if (configuracion_ <= 0) return 0;
    return Abrir(configuracion_, CONFIGURACION_BOTON_RELES, PANEL_RELES);
  }
  // An output's nine registers from its first (2077 or 2086).
  void Servir(int primero, std::initializer_list<std::uint16_t> registros) {
    // Writes the listed values to consecutive registers starting at `primero`. An output's block
    // is then mode, time, code and the rest in register order.
    int r = primero;
    for (std::uint16_t v : registros) Poner(r++, v);
  }
  int configuracion_ = 0;
};

// The groups an output's controls are dimmed and undimmed in.
enum Grupo : unsigned { kTiempo = 1, kVariable = 2, kUmbrales = 4, kUnico = 8, kPulsos = 16 };

// Every dimmable control of an output, tagged with the group it belongs to. This is the full set
// that EsperarVivos checks.
std::vector<std::pair<int, unsigned>> ControlesEnGrupos(const ControlesSalidaRele &c) {
  return {{c.tiempo, kTiempo},      {c.tiempo_companero, kTiempo},
          {c.variable, kVariable},  {c.decimas, kUmbrales},
          {c.umbral2, kUmbrales},   {c.umbral1, kUmbrales},
          {c.entero, kUmbrales},    {c.prefijo2, kUmbrales},
          {c.unidad2, kUmbrales},   {c.prefijo1, kUmbrales},
          {c.unidad1, kUmbrales},   {c.umbrales_companero, kUmbrales},
          {c.valor_unico, kUnico},  {c.valor_unico_companero, kUnico},
          {c.tipo_pulso, kPulsos},  {c.peso_pulso, kPulsos},
          {c.unidad_pulso, kPulsos}};
}

// Sets every grouped control to the same dimmed state, so a later decode has to undim or dim each
// one itself.
void DimarSalida(int panel, const ControlesSalidaRele &c, int dimado) {
  for (const auto &[control, grupo] : ControlesEnGrupos(c))
    SetCtrlAttribute(panel, control, ATTR_DIMMED, dimado);
}

// Every control of the groups in `vivos` undimmed, every other one dimmed.
void EsperarVivos(int panel, const ControlesSalidaRele &c, unsigned vivos) {
  for (const auto &[control, grupo] : ControlesEnGrupos(c)) {
    int dimado = -1;
    GetCtrlAttribute(panel, control, ATTR_DIMMED, &dimado);
    EXPECT_EQ(dimado, (vivos & grupo) != 0 ? 0 : 1) << "control " << control;
  }
}

// Each threshold is the meter value divided by the scale. Above 999.9 it is divided by 1000 again
// under the next prefix: 10000 / 10 = 1000, which is 1.0 under prefix 3. 9999001 / 10 = 999900.1,
// which is beyond 999.9k and becomes 0.9999001 under prefix 6.
TEST(ReglasReles, ThresholdsShowWithTheirPrefix) {
  const struct {
    std::int32_t medidor;
    float escala;
    int prefijo;
    double mostrado;
  } casos[] = {
      {2300, 10.0f, 0, 230.0},    {9999, 10.0f, 0, 999.9},        {10000, 10.0f, 3, 1.0},
      {9999000, 10.0f, 3, 999.9}, {9999001, 10.0f, 6, 0.9999001}, {-5, 10.0f, 0, -0.5},
      {5000, 100.0f, 0, 50.0},    {700, 0.0f, 0, 700.0},  // no scale yet: meter units
  };
  for (const auto &c : casos) {
    // A scale of 0 leaves the value in meter units, so nothing is divided by zero.
    const UmbralMostrado m = Zorvek1_Umbral_Mostrado(c.medidor, c.escala);
    EXPECT_EQ(m.prefijo, c.prefijo) << c.medidor;
    EXPECT_DOUBLE_EQ(m.valor, c.mostrado) << c.medidor;
  }
}

// The shown value is multiplied by 1000 to the power of prefix/3 and by the scale in one rounded
// step. For example, 1.55 with prefix 3 and scale 1000 gives 1550000.
TEST(ReglasReles, ShownThresholdsConvertInOneRoundedStepWithARangeCheck) {
  const struct {
    double mostrado;
    int prefijo;
    float escala;
    bool cabe;
    std::int32_t medidor;
  } casos[] = {
      {1.5, 0, 1000.0f, true, 1500},
      {1.55, 3, 1000.0f, true, 1550000},
      {15.5, 3, 1.0f, true, 15500},
      {2.2, 6, 1.0f, true, 2200000},
      {0.0155, 3, 1000.0f, true, 15500},
      {-0.5, 0, 10.0f, true, -5},
      {700.0, 0, 0.0f, true, 700},
      {3000.0, 6, 1000.0f, false, 0},
      {-2147483648.0, 0, 1.0f, true, INT32_MIN},
  };
  for (const auto &c : casos) {
    std::int32_t medidor = 0;
    // A false return means the product does not fit in 32 bits. For example, 3000 with prefix 6
    // and scale 1000 gives 3e12, and the out value is not checked.
    EXPECT_EQ(Zorvek1_Umbral_Medidor(c.mostrado, c.prefijo, c.escala, &medidor), c.cabe)
        << c.mostrado;
    if (c.cabe) {
      EXPECT_EQ(medidor, c.medidor) << c.mostrado;
    }
  }
}

TEST_F(Reles, OpeningShowsBothOutputsAndSwitchesNothing) {
  Olvidar();
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(panel_configuracion, configuracion_);
  EXPECT_EQ(IsPanelVisible(configuracion_), 0);
  // No request with function 5, which is used for switching an output, may be made while the panel
  // opens.
  EXPECT_EQ(Peticiones(5), 0) << "opening never switches an output";
  // DO1: V1 (code 0, scale 10) against 253.0 V and 207.0 V, 5.0 s; DO2 pulses, on.
  EXPECT_EQ(Valor(panel, RELES_DO1.estado), 0);
  EXPECT_EQ(Etiqueta(panel, RELES_DO1.estado), "OFF");
  EXPECT_EQ(Imagen(panel, RELES_DO1.estado), "OPEN3.ICO");
  EXPECT_EQ(Valor(panel, RELES_DO2.estado), 1);
  EXPECT_EQ(Etiqueta(panel, RELES_DO2.estado), "ON");
  EXPECT_EQ(Imagen(panel, RELES_DO2.estado), "CLOSE3.ICO");
  EXPECT_EQ(Valor(panel, RELES_DO1.modo), 2);
  EXPECT_EQ(Valor(panel, RELES_DO1.tiempo), 5.0);
  EXPECT_EQ(Valor(panel, RELES_DO1.umbral1), 253.0);
  EXPECT_EQ(Valor(panel, RELES_DO1.umbral2), 207.0);
  EXPECT_EQ(Texto(panel, RELES_DO1.unidad1), "V");
  EXPECT_EQ(Valor(panel, RELES_DO1.decimas), 2.0);
  EXPECT_EQ(Valor(panel, RELES_DO1.entero), 5);
  // The scale found during decoding is kept in escala_DO1 for the later write.
  EXPECT_EQ(escala_DO1, 10.0f);
  EXPECT_EQ(Dimado(panel, RELES_DO1.umbral1), 0);
  EXPECT_EQ(Dimado(panel, RELES_DO1.valor_unico), 1);
  EXPECT_EQ(Dimado(panel, RELES_DO1.peso_pulso), 1);
  EXPECT_EQ(Valor(panel, RELES_DO2.modo), 3);
  EXPECT_EQ(Valor(panel, RELES_DO2.peso_pulso), 1000);
  EXPECT_EQ(Texto(panel, RELES_DO2.unidad_pulso), "Wh/pul");
  EXPECT_EQ(Dimado(panel, RELES_DO2.peso_pulso), 0);
  EXPECT_EQ(Dimado(panel, RELES_DO2.umbral1), 1);
}

TEST_F(Reles, CodesTheListsLackAreShownAndKept) {
  // DO1 block: mode 2, time 10, code 57, threshold 700. DO2 block: mode 3, time 10, pulse type 7.
  // Codes 57 and 7 are not in the panel's lists.
  Servir(2077, {2, 10, 57, 0, 700, 0, 0, 0, 0});
  Servir(2086, {3, 10, 7, 0, 12, 0, 0, 0, 0});
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(Valor(panel, RELES_DO1.variable), 57);
  EXPECT_EQ(Texto(panel, RELES_DO1.variable), "57");
  EXPECT_EQ(Valor(panel, RELES_DO2.tipo_pulso), 7);
  EXPECT_EQ(Texto(panel, RELES_DO2.unidad_pulso), "varh/pul");
  Olvidar();
  // Saving must write the unlisted codes back unchanged, not replace them with a list entry.
  ASSERT_EQ(UiTest_Commit(panel, RELES_VALIDAR), 0);
  EXPECT_EQ(Leer(2079), 57);
  EXPECT_EQ(Leer(2081), 700) << "no scale divides by zero or turns a value into 0";
  EXPECT_EQ(Leer(2088), 7);
}

TEST_F(Reles, SaveWithoutEditsWritesBackWhatWasRead) {
  // DO1: a current (scale 1000) with thresholds that show with prefix 3, a negative tenths
  // field and an integer field with its high bit set; DO2: code 50's single value, negative.
  Servir(2077, {2, 123, 20, 0, 15500, 0x0021, 0x9260, 0xFFF1, 0xFEDC});
  // DO2 is given code 50, which uses the single-value layout.
  Servir(2086, {2, 65535, 50, 0x8000, 0x0001, 0, 0, 0, 0});
  const std::vector<std::uint16_t> antes = Leer(2077, 18);
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(Valor(panel, RELES_DO1.prefijo1), 3);
  EXPECT_EQ(Valor(panel, RELES_DO1.decimas), -1.5);
  Olvidar();
  ASSERT_EQ(UiTest_Commit(panel, RELES_VALIDAR), 0);
  // Function 16 writes nine registers from 2077 for DO1 and five from 2086 for DO2.
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2077x9", "16@2086x5"}));
  // One pause of 1 separates the two writes.
  EXPECT_EQ(reloj_.pausas, (std::vector<int>{1}));
  // All 18 registers match what was read, so decoding and encoding round-trip without edits,
  // including the negative and high-bit fields.
  EXPECT_EQ(Leer(2077, 18), antes);
  EXPECT_EQ(Peticiones(5), 0);
}

TEST_F(Reles, EditsAreWrittenAsTheOperatorEnteredThem) {
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  // DO1: a current in kA; DO2 switches from pulses to a watt alarm with a threshold in MW.
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO1.variable, 20), 0);
  SetCtrlVal(panel, RELES_DO1.umbral1, 1.5);
  SetCtrlVal(panel, RELES_DO1.prefijo1, 0);
  SetCtrlVal(panel, RELES_DO1.umbral2, 1.55);
  SetCtrlVal(panel, RELES_DO1.prefijo2, 3);
  SetCtrlVal(panel, RELES_DO1.decimas, -1.5);
  SetCtrlVal(panel, RELES_DO1.tiempo, 12.3);
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO2.modo, 2), 0);
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO2.variable, 32), 0);
  SetCtrlVal(panel, RELES_DO2.umbral1, 2.2);
  SetCtrlVal(panel, RELES_DO2.prefijo1, 6);
  EXPECT_EQ(Texto(panel, RELES_DO1.unidad1), "A");
  EXPECT_EQ(Texto(panel, RELES_DO2.unidad2), "W");
  ASSERT_EQ(UiTest_Commit(panel, RELES_VALIDAR), 0);
  // The time control still shows 12.3 and is written as tenths, giving 123.
  EXPECT_EQ(Leer(2078), 123);
  EXPECT_EQ((std::vector<std::uint16_t>{Leer(2080), Leer(2081)}),
            (std::vector<std::uint16_t>{0, 1500}));
  // A 32-bit threshold goes high word first. 1.55 under prefix 3 with scale 1000 is 1550000.
  EXPECT_EQ((Leer(2082) << 16 | Leer(2083)), 1550000);
  EXPECT_EQ(Leer(2084), 0xFFF1);
  // DO2 threshold: 2.2 under prefix 6 with scale 1 is 2200000.
  EXPECT_EQ((Leer(2089) << 16 | Leer(2090)), 2200000);
}

TEST_F(Reles, TimeAndTenthsAreTheSingleProductTruncated) {
  // 1.26 tells truncation from rounding; 1.2999999 a single-precision product (13) from a
  // double one (12). The map's DO1 watches V1 in mode 2, so it carries both fields.
  const struct {
    double tiempo, decimas;
    std::uint16_t campoTiempo, campoDecimas;
  } casos[] = {{1.26, -1.55, 12, 0xFFF1}, {1.2999999, -1.2999999, 13, 0xFFF3}};
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  for (const auto &c : casos) {
    SetCtrlVal(panel, RELES_DO1.tiempo, c.tiempo);
    SetCtrlVal(panel, RELES_DO1.decimas, c.decimas);
    ASSERT_EQ(UiTest_Commit(panel, RELES_VALIDAR), 0);
    EXPECT_EQ(Leer(2078), c.campoTiempo) << c.tiempo;
    EXPECT_EQ(Leer(2084), c.campoDecimas) << c.decimas;
  }
}

// In mode 1 only the mode and the time registers are written back. Registers 2079 to 2085 must
// keep their distinct values.
TEST_F(Reles, ModeOneShowsAndWritesTheTimeAlone) {
  // The registers mode 1 does not carry hold values of their own, which must stay.
  Servir(2077, {1, 1234, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777});
  const std::vector<std::uint16_t> resto = Leer(2079, 7);
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(Valor(panel, RELES_DO1.modo), 1);
  // The raw time 1234 is shown in tenths as 123.4.
  EXPECT_EQ(Valor(panel, RELES_DO1.tiempo), 123.4);
  SetCtrlVal(panel, RELES_DO1.tiempo, 45.6);
  Olvidar();
  ASSERT_EQ(UiTest_Commit(panel, RELES_VALIDAR), 0);
  // Mode 1 writes two registers for DO1, while DO2 still writes its five.
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2077x2", "16@2086x5"}));
  EXPECT_EQ(Leer(2077, 2), (std::vector<std::uint16_t>{1, 456}));
  EXPECT_EQ(Leer(2079, 7), resto);
}

TEST_F(Reles, ADecodedModeUndimsItsControlsAndDimsTheRest) {
  const struct {
    const char *nombre;
    std::uint16_t modo, codigo;
    unsigned vivos;
  } casos[] = {
      {"mode 0", 0, 0, 0},
      {"mode 1", 1, 0, kTiempo},
      {"mode 2, code 0", 2, 0, kTiempo | kVariable | kUmbrales},
      {"mode 2, code 50", 2, 50, kTiempo | kVariable | kUnico},
      {"mode 3", 3, 1, kTiempo | kPulsos},
      {"mode 7", 7, 0, 0},
  };
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  for (const auto &c : casos) {
    // Each output its own time, so one shown on the other's control is seen.
    unsigned char bloque[kBytesConfigReles] = {};
    const std::uint16_t tiempos[2] = {1234, 4321};
    for (int s = 0; s < 2; ++s) {
      // Each output takes kBytesSalidaRele bytes. Its registers are big-endian, so byte 1 is the
      // low byte of the mode, bytes 2 and 3 are the time, and byte 5 is the low byte of the code.
      unsigned char *salida = bloque + kBytesSalidaRele * s;
      salida[1] = static_cast<unsigned char>(c.modo);
      salida[2] = static_cast<unsigned char>(tiempos[s] >> 8);
      salida[3] = static_cast<unsigned char>(tiempos[s] & 0xFF);
      salida[5] = static_cast<unsigned char>(c.codigo);
    }
    // From every control undimmed and from every control dimmed.
    for (int desde : {0, 1}) {
      SCOPED_TRACE(std::string(c.nombre) + (desde ? ", from dimmed" : ", from undimmed"));
      for (const ControlesSalidaRele *salida : {&RELES_DO1, &RELES_DO2}) {
        DimarSalida(panel, *salida, desde);
        // Zeroing the shown times first means a time that decoding did not write would show as 0,
        // not as a value left over from an earlier case.
        SetCtrlVal(panel, salida->tiempo, 0.0);
      }
      Zorvek1_Mostrar_Config_Reles(panel, bloque);
      EsperarVivos(panel, RELES_DO1, c.vivos);
      EsperarVivos(panel, RELES_DO2, c.vivos);
      // When no group is live the time control is dimmed, and its value is not checked.
      if (c.vivos != 0) {
        EXPECT_EQ(Valor(panel, RELES_DO1.tiempo), 123.4);
        EXPECT_EQ(Valor(panel, RELES_DO2.tiempo), 432.1);
      }
    }
  }
}

// Committing a mode on the ring undims that mode's groups whatever their state was before. Mode 2
// undims both the thresholds and the single value.
TEST_F(Reles, TheModeRingUndimsWhatTheNewModeCarries) {
  // Unlike the decoding, mode 2 brings the thresholds and the single value together.
  const unsigned vivos[] = {0, kTiempo, kTiempo | kVariable | kUmbrales | kUnico,
                            kTiempo | kPulsos};
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  for (int modo = 0; modo < 4; ++modo)
    for (int desde : {0, 1})
      for (const ControlesSalidaRele *salida : {&RELES_DO1, &RELES_DO2}) {
        SCOPED_TRACE("mode " + std::to_string(modo) +
                     (desde ? ", from dimmed" : ", from undimmed") +
                     (salida == &RELES_DO1 ? ", DO1" : ", DO2"));
        DimarSalida(panel, *salida, desde);
        ASSERT_EQ(UiTest_CommitValue(panel, salida->modo, modo), 0);
        EsperarVivos(panel, *salida, vivos[modo]);
      }
}

// The meter refuses DO1's write. DO2 must still be written after the usual pause, and DO1's time
// register must keep its old value.
TEST_F(Reles, DO2IsWrittenAfterAFailedDO1) {
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  const std::uint16_t tiempoDO1 = Leer(2078);
  SetCtrlVal(panel, RELES_DO1.tiempo, 77.7);
  SetCtrlVal(panel, RELES_DO2.peso_pulso, 2500);
  Olvidar();
  Fallar(1);  // the meter refuses DO1's write
  ASSERT_EQ(UiTest_Commit(panel, RELES_VALIDAR), 0);
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2077x9", "16@2086x5"}));
  EXPECT_EQ(reloj_.pausas, (std::vector<int>{1}));
  EXPECT_EQ(Leer(2078), tiempoDO1);
  EXPECT_EQ(Leer(2090), 2500);
}

// Mode 0 dims the time control and writes only the mode register, which is one register, then
// pauses before DO2's five.
TEST_F(Reles, ModeZeroWritesOneRegisterThenPausesBeforeThePulseOutput) {
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO1.modo, 0), 0);
  EXPECT_EQ(Dimado(panel, RELES_DO1.tiempo), 1);
  Olvidar();
  ASSERT_EQ(UiTest_Commit(panel, RELES_VALIDAR), 0);
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"16@2077x1", "16@2086x5"}));
  EXPECT_EQ(reloj_.pausas, (std::vector<int>{1}));
}

// 3000 under prefix 6 with the current scale of 1000 does not fit in 32 bits. Neither output is
// written, and a single message is shown.
TEST_F(Reles, AnEntryBeyondItsFieldWritesNothing) {
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO1.variable, 20), 0);
  SetCtrlVal(panel, RELES_DO1.umbral1, 3000.0);
  SetCtrlVal(panel, RELES_DO1.prefijo1, 6);
  Olvidar();
  ASSERT_EQ(UiTest_Commit(panel, RELES_VALIDAR), 0);
  EXPECT_TRUE(Escrituras().empty());
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].kind, "message");
}

TEST_F(Reles, PulseUnitsFollowTheRing) {
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO2.tipo_pulso, 2), 0);
  EXPECT_EQ(Texto(panel, RELES_DO2.unidad_pulso), "varh/pul");
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO1.modo, 3), 0);
  EXPECT_EQ(Dimado(panel, RELES_DO1.peso_pulso), 0);
  EXPECT_EQ(Dimado(panel, RELES_DO1.umbral1), 1);
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO1.tipo_pulso, 2), 0);
  // The expected pulse unit text differs in case between the two outputs.
  EXPECT_EQ(Texto(panel, RELES_DO1.unidad_pulso), "varh/Pul");
}

TEST_F(Reles, ATogglesSwitchesItsOutputAndShowsTheContact) {
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  Olvidar();
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO1.estado, 1), 0);
  // Switching DO1 on sends one function-5 request and nothing else.
  EXPECT_EQ(Escrituras(), (std::vector<std::string>{"5@0x1"}));
  // In input register 293 bit 0 follows DO1 and bit 1 follows DO2. DO2 started on, so the low bits
  // read 3 and then 1 after DO2 is switched off.
  EXPECT_EQ(Leer(293, "input") & 3, 3);
  EXPECT_EQ(Etiqueta(panel, RELES_DO1.estado), "ON");
  EXPECT_EQ(Imagen(panel, RELES_DO1.estado), "CLOSE3.ICO");
  ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO2.estado, 0), 0);
  EXPECT_EQ(Leer(293, "input") & 3, 1);
  EXPECT_EQ(Etiqueta(panel, RELES_DO2.estado), "OFF");
  EXPECT_EQ(Imagen(panel, RELES_DO2.estado), "OPEN3.ICO");
}

TEST_F(Reles, AfterARefusedSwitchTheToggleShowsTheRealState) {
  // Whether the output stayed as it was or was switched behind the panel, the toggle shows
  // what register 293 says, not what was asked nor what was shown before.
  for (int real : {0, 1}) {
    SCOPED_TRACE(real);
    Poner(293, 0, "input");
    const int panel = AbrirReles();
    ASSERT_GT(panel, 0);
    // The real state is set after opening, so the panel's earlier read does not know it.
    Poner(293, static_cast<std::uint32_t>(real), "input");
    Fallar(1);
    ASSERT_EQ(UiTest_CommitValue(panel, RELES_DO1.estado, 1), 0);
    EXPECT_EQ(Valor(panel, RELES_DO1.estado), real);
    EXPECT_EQ(Etiqueta(panel, RELES_DO1.estado), real ? "ON" : "OFF");
    EXPECT_EQ(Imagen(panel, RELES_DO1.estado), real ? "CLOSE3.ICO" : "OPEN3.ICO");
    // Both panels are closed so that the next iteration opens fresh ones from the main panel.
    ASSERT_EQ(UiTest_Commit(panel, RELES_CERRAR), 0);
    ASSERT_EQ(UiTest_Commit(configuracion_, CONFIGURACION_CERRAR), 0);
    ProcessSystemEvents();
  }
}

// The first request of the opening, which is the relays read, fails. The relays panel must not
// stay loaded, and the configuration panel must remain shown.
TEST_F(Reles, AFailedReadLeavesTheConfigurationPanel) {
  configuracion_ = AbrirConfiguracion();
  ASSERT_GT(configuracion_, 0);
  Fallar(1);
  EXPECT_EQ(Abrir(configuracion_, CONFIGURACION_BOTON_RELES, PANEL_RELES), 0);
  EXPECT_EQ(IsPanelVisible(configuracion_), 1);
}

// Closing unloads the relays panel and shows the configuration panel again, after events are
// processed.
TEST_F(Reles, CloseReturnsToTheConfigurationPanel) {
  const int panel = AbrirReles();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_Commit(panel, RELES_CERRAR), 0);
  ProcessSystemEvents();
  EXPECT_EQ(IsPanelLoaded(panel), 0);
  EXPECT_EQ(IsPanelVisible(configuracion_), 1);
}

}  // namespace
