/*
 * Converts between the meter's block for one relay output and that output's group of controls.
 * Zorvek1_Mostrar_Salida writes the block's bytes into the controls and dims those the mode does
 * not use. Zorvek1_Imagen_Salida builds the block back from the controls and names the first
 * control whose value does not fit. A per-output scale links the two: the display takes it from
 * the alarm variable's table row, and the build falls back to it when the chosen code has no row.
 * Thresholds pass through a power-of-ten prefix ring between meter units and the value shown.
 */
#include "panels/relays/relay_rules.h"

#include <array>
#include <cmath>

#include "meters/common/big_endian.h"
#include "panels/navigation/control_values.h"
#include "panels/navigation/ring_value.h"
#include "platform/ui/ui.h"

// These stay zero until a display has met an alarm code with a table row; Efectiva then treats
// zero as 1.
float escala_DO1 = 0.0f;
float escala_DO2 = 0.0f;

namespace {

// The rows must stay in ascending order of their upper code, because a code belongs to the first
// row whose bound it does not exceed. So codes 0 to 19 are volts in tenths, 20 to 31 are amperes
// in thousandths, 32 and 33 are watts, and so on.
constexpr std::array<FilaVariable, 9> kVariables = {{
    {19, "V", 10.0f},
    {31, "A", 1000.0f},
    {33, "W", 1.0f},
    {35, "var", 1.0f},
    {37, "VA", 1.0f},
    {39, "", 1000.0f},
    {41, "Hz", 100.0f},
    {45, "%", 10.0f},
    {49, "%", 100.0f},
}};

// These limits test the raw meter value before any scaling. For volts, a meter value of 12000 is
// above 9999, so it shows as 12000/(1000*10) = 1.2 at prefix 3.
constexpr double kLimitePrefijo0 = 9999.0;
constexpr double kLimitePrefijo3 = 9999000.0;

// No output has a scale until a code of 0-49 has been seen; its values are then taken in
// meter units, so nothing divides by zero and a re-save writes back what was read.
double Efectiva(float escala) { return escala > 0.0f ? static_cast<double>(escala) : 1.0; }

// Prefixes outside 0 to 9 are refused, so an unexpected ring value fails the build instead of
// scaling the threshold.
bool PotenciaDeDiez(int prefijo, double *potencia) {
  if (prefijo < 0 || prefijo > 9) return false;
  double p = 1.0;
  for (int i = 0; i < prefijo; ++i) p *= 10.0;
  *potencia = p;
  return true;
}

// The controls of one output that each mode brings to life.
std::array<int, 2> Tiempo(const ControlesSalidaRele &c) { return {c.tiempo, c.tiempo_companero}; }
std::array<int, 3> Pulsos(const ControlesSalidaRele &c) {
  return {c.tipo_pulso, c.peso_pulso, c.unidad_pulso};
}
std::array<int, 9> Umbrales(const ControlesSalidaRele &c) {
  return {c.decimas,  c.umbral2, c.umbral1,           c.entero, c.prefijo2, c.unidad2,
          c.prefijo1, c.unidad1, c.umbrales_companero};
}
std::array<int, 2> ValorUnico(const ControlesSalidaRele &c) {
  return {c.valor_unico, c.valor_unico_companero};
}

template <std::size_t N>
void Dimar(int panel, const std::array<int, N> &controles, int dimado) {
  for (int control : controles) SetCtrlAttribute(panel, control, ATTR_DIMMED, dimado);
}

// Every mode-dependent control is dimmed first, so each mode then undims only its own groups.
void DimarTodo(int panel, const ControlesSalidaRele &c) {
  Dimar(panel, Tiempo(c), 1);
  Dimar(panel, Pulsos(c), 1);
  SetCtrlAttribute(panel, c.variable, ATTR_DIMMED, 1);
  Dimar(panel, Umbrales(c), 1);
  Dimar(panel, ValorUnico(c), 1);
}

// Splits a signed 32-bit meter threshold into its shown value and prefix. A prefix missing from
// the ring is added as an item.
void MostrarUmbral(int panel, int valor, int prefijo, const unsigned char *bytes, float escala) {
  const UmbralMostrado m = Zorvek1_Umbral_Mostrado(meter_bytes::S32(bytes), escala);
  SetCtrlVal(panel, valor, m.valor);
  Zorvek1_Poner_Anillo(panel, prefijo, m.prefijo);
}

// Types 0 and 1 show Wh per pulse; every other type shows varh per pulse.
const char *UnidadPulso(int tipo) { return tipo == 0 || tipo == 1 ? "Wh/pul" : "varh/pul"; }

// Returns -1 when the ring cannot be read.
int ModoDe(int panel, const ControlesSalidaRele &c) {
  int modo = -1;
  GetCtrlVal(panel, c.modo, &modo);
  return modo;
}

// A value in tenths as these fields have always been written: the product with 10 taken in
// single precision, then truncated toward zero (1.26 typed is 12 tenths, 1.2999999 is 13).
// False when it does not fit its 16-bit field.
bool Decimas(double valor, bool conSigno, std::uint16_t *campo) {
  if (!(std::fabs(valor) <= 1.0e6)) return false;  // also keeps the float cast defined
  const double d = std::trunc(static_cast<double>(static_cast<float>(valor) * 10.0f));
  const double minimo = conSigno ? -32768.0 : 0.0, maximo = conSigno ? 32767.0 : 65535.0;
  if (!(d >= minimo && d <= maximo)) return false;
  *campo = static_cast<std::uint16_t>(static_cast<std::int32_t>(d) & 0xFFFF);
  return true;
}

}  // namespace

// A negative code, or one above the last row's bound of 49, has no row and returns null.
const FilaVariable *Zorvek1_Fila_Variable(int codigo) {
  if (codigo < 0) return nullptr;
  for (const FilaVariable &fila : kVariables)
    if (codigo <= fila.hasta) return &fila;
  return nullptr;
}

// Any negative threshold stays at prefix 0. For example, amperes at scale 1000 with a meter value
// of 5000000 fall between the two limits, giving prefix 3 and 5000000/(1000*1000) = 5.
UmbralMostrado Zorvek1_Umbral_Mostrado(std::int32_t medidor, float escala) {
  const double v = medidor, s = Efectiva(escala);
  if (v <= kLimitePrefijo0) return {0, v / s};
  if (v <= kLimitePrefijo3) return {3, v / (1000.0 * s)};
  return {6, v / (1000000.0 * s)};
}

// This is the inverse of the display. For example, 1.2 at prefix 3 with the volts' scale of 10
// gives round(1.2*1000*10) = 12000. A product outside 32 bits, or NaN, is refused.
bool Zorvek1_Umbral_Medidor(double mostrado, int prefijo, float escala, std::int32_t *medidor) {
  double potencia = 1.0;
  if (!PotenciaDeDiez(prefijo, &potencia)) return false;
  const double v = std::round(mostrado * potencia * Efectiva(escala));
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
  *medidor = static_cast<std::int32_t>(v);
  return true;
}

// Any nonzero state shows as ON with the closed picture; zero shows as OFF with the open picture.
void Zorvek1_Mostrar_Estado_Salida(int panel, int control, int encendida) {
  SetCtrlVal(panel, control, encendida != 0 ? 1 : 0);
  SetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, encendida != 0 ? "ON" : "OFF");
  SetCtrlAttribute(panel, control, ATTR_IMAGE_FILE, encendida != 0 ? "CLOSE3.ICO" : "OPEN3.ICO");
}

// The time controls come to life for the time, alarm and pulse modes. Alarm also undims the
// variable, both threshold groups and the single-value group, whereas the display undims only the
// group that the variable code selects.
void Zorvek1_Dimar_Por_Modo(int panel, const ControlesSalidaRele &c, int modo) {
  DimarTodo(panel, c);
  if (modo == kModoTiempo || modo == kModoAlarma || modo == kModoPulsos) Dimar(panel, Tiempo(c), 0);
  if (modo == kModoAlarma) {
    SetCtrlAttribute(panel, c.variable, ATTR_DIMMED, 0);
    Dimar(panel, Umbrales(c), 0);
    Dimar(panel, ValorUnico(c), 0);
  }
  if (modo == kModoPulsos) Dimar(panel, Pulsos(c), 0);
}

// A code with no row leaves both the units and the scale unchanged.
void Zorvek1_Poner_Unidades(int panel, const ControlesSalidaRele &c, int codigo, float *escala) {
  const FilaVariable *fila = Zorvek1_Fila_Variable(codigo);
  if (fila == nullptr) return;
  SetCtrlVal(panel, c.unidad1, fila->unidad);
  SetCtrlVal(panel, c.unidad2, fila->unidad);
  *escala = fila->escala;
}

// The block holds the mode at byte 0 and the time in tenths at byte 2. Byte 4 holds the variable
// or pulse type, and byte 8 the pulse weight. The signed 32-bit thresholds sit at bytes 6 and 10,
// or the single value at byte 6. Signed tenths sit at byte 14 and an integer at byte 16.
void Zorvek1_Mostrar_Salida(int panel, const ControlesSalidaRele &c, const unsigned char *b,
                            int encendida, float *escala) {
  Zorvek1_Mostrar_Estado_Salida(panel, c.estado, encendida);
  const int modo = meter_bytes::U16(b);
  Zorvek1_Poner_Anillo(panel, c.modo, modo);
  DimarTodo(panel, c);
  // A mode below kModoTiempo or above kModoPulsos shows only its state and mode, with every other
  // control left dimmed.
  if (modo < kModoTiempo || modo > kModoPulsos) return;

  Dimar(panel, Tiempo(c), 0);
  // For example, 25 in the block shows as 2.5.
  SetCtrlVal(panel, c.tiempo, meter_bytes::U16(b + 2) / 10.0);
  if (modo == kModoAlarma) {
    SetCtrlAttribute(panel, c.variable, ATTR_DIMMED, 0);
    const int codigo = meter_bytes::U16(b + 4);
    Zorvek1_Poner_Anillo(panel, c.variable, codigo);
    if (codigo == kCodigoValorUnico) {
      Dimar(panel, ValorUnico(c), 0);
      SetCtrlVal(panel, c.valor_unico, static_cast<double>(meter_bytes::S32(b + 6)));
      return;
    }
    Dimar(panel, Umbrales(c), 0);
    // This runs before the thresholds are shown, so they are divided by this variable's scale and
    // not by one left over from an earlier code.
    Zorvek1_Poner_Unidades(panel, c, codigo, escala);
    MostrarUmbral(panel, c.umbral1, c.prefijo1, b + 6, *escala);
    MostrarUmbral(panel, c.umbral2, c.prefijo2, b + 10, *escala);
    // Signed, so a negative value entered comes back as entered.
    SetCtrlVal(panel, c.decimas, meter_bytes::S16(b + 14) / 10.0);
    SetCtrlVal(panel, c.entero, static_cast<double>(meter_bytes::U16(b + 16)));
  } else if (modo == kModoPulsos) {
    Dimar(panel, Pulsos(c), 0);
    const int tipo = meter_bytes::U16(b + 4);
    Zorvek1_Poner_Anillo(panel, c.tipo_pulso, tipo);
    SetCtrlVal(panel, c.unidad_pulso, UnidadPulso(tipo));
    SetCtrlVal(panel, c.peso_pulso, static_cast<double>(meter_bytes::U16(b + 8)));
  }
}

// registros counts 16-bit registers: 1 for the mode alone, 2 with the time, 5 for pulses or a
// single value, and 9 for thresholds. It stays 0 for a mode outside the range, or when a field
// does not fit, in which case fuera_de_rango names the control at fault. Only the mode's low byte
// is written, into byte 1.
ImagenSalida Zorvek1_Imagen_Salida(int panel, const ControlesSalidaRele &c, float escala) {
  ImagenSalida img{};
  const int modo = ModoDe(panel, c);
  if (modo < kModoSinParametros || modo > kModoPulsos) return img;
  img.bytes[1] = static_cast<unsigned char>(modo & 0xFF);
  if (modo == kModoSinParametros) {
    img.registros = 1;
    return img;
  }
  std::uint16_t tiempo = 0;
  if (!Decimas(Zorvek1_Valor(panel, c.tiempo), false, &tiempo)) {
    img.fuera_de_rango = c.tiempo;
    return img;
  }
  meter_bytes::PutU16(img.bytes + 2, tiempo);
  if (modo == kModoTiempo) {
    img.registros = 2;
    return img;
  }
  if (modo == kModoPulsos) {
    meter_bytes::PutU16(img.bytes + 4, static_cast<std::uint16_t>(
                                           Zorvek1_Valor_Sin_Signo(panel, c.tipo_pulso, 16)));
    meter_bytes::PutU16(img.bytes + 8, static_cast<std::uint16_t>(
                                           Zorvek1_Valor_Sin_Signo(panel, c.peso_pulso, 16)));
    img.registros = 5;
    return img;
  }
  // The code is clamped to 16 bits and written as it stands, including codes the ring gained from
  // the meter.
  const int codigo = static_cast<int>(Zorvek1_Valor_Sin_Signo(panel, c.variable, 16));
  meter_bytes::PutU16(img.bytes + 4, static_cast<std::uint16_t>(codigo));
  if (codigo == kCodigoValorUnico) {
    meter_bytes::PutU32(img.bytes + 6,
                        static_cast<std::uint32_t>(Zorvek1_Valor_S32(panel, c.valor_unico)));
    img.registros = 5;
    return img;
  }
  const FilaVariable *fila = Zorvek1_Fila_Variable(codigo);
  // A code with no row uses the output's stored scale, which is the one its thresholds were last
  // shown with.
  const float s = fila != nullptr ? fila->escala : escala;
  const struct {
    int valor, prefijo, byte;
  } umbrales[] = {{c.umbral1, c.prefijo1, 6}, {c.umbral2, c.prefijo2, 10}};
  // Threshold 1 is checked before threshold 2, so the first one that does not fit is the one
  // reported.
  for (const auto &u : umbrales) {
    std::int32_t medidor = 0;
    int prefijo = 0;
    GetCtrlVal(panel, u.prefijo, &prefijo);
    if (!Zorvek1_Umbral_Medidor(Zorvek1_Valor(panel, u.valor), prefijo, s, &medidor)) {
      img.fuera_de_rango = u.valor;
      return img;
    }
    meter_bytes::PutU32(img.bytes + u.byte, static_cast<std::uint32_t>(medidor));
  }
  std::uint16_t decimas = 0;
  // These tenths are signed, matching the signed read of byte 14 in the display.
  if (!Decimas(Zorvek1_Valor(panel, c.decimas), true, &decimas)) {
    img.fuera_de_rango = c.decimas;
    return img;
  }
  meter_bytes::PutU16(img.bytes + 14, decimas);
  meter_bytes::PutU16(img.bytes + 16,
                      static_cast<std::uint16_t>(Zorvek1_Valor_Sin_Signo(panel, c.entero, 16)));
  img.registros = 9;
  return img;
}
