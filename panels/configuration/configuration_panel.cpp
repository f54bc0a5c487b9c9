/*
 * Reads the meter's basic configuration into datos_modulo when the panel opens, shows it, and
 * writes the operator's values back in five register writes. One table, kCampos, drives both
 * directions: Mostrar takes each field from its offset in the 44-byte read image, and Construir
 * packs it at its offset in the 34-byte write image. kEscrituras then cuts that image into the
 * five writes. Opening also makes this panel panel_modulo, the panel the ethernet panel closes
 * back to, and Terminar returns to panel_anterior.
 */
#include "panels/configuration/configuration_panel.h"

#include <array>
#include <cstdio>

#include "link/live/link_state.h"
#include "meters/common/big_endian.h"
#include "meters/zorvek1/commands/configuration_commands.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/control_values.h"
#include "panels/navigation/device_block.h"
#include "panels/navigation/panel_navigation.h"
#include "panels/navigation/ring_value.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

// One field of the basic configuration: where it sits in the 44-byte image read from the
// meter and in the 34-byte image written back, and how wide it is.
struct Campo {
  int control;
  int byteLeido;
  int byteEscrito;
  int bytes;  // 1, 2 or 4
  // When true, the field is shown through Zorvek1_Poner_Anillo as an int; Construir reads ring
  // fields and plain fields alike.
  bool anillo;
};

// The written image is packed tighter than the read one. NUM_A, read at byte 20, goes to byte 10,
// and the last field, VARAUX_6 at byte 32 with 2 bytes, ends the image at 34. Bytes 7 and 9 of the
// written image belong to no field and stay 0.
constexpr std::array<Campo, 18> kCampos = {{
    {CONFIGURACION_AJUSTE_1, 4, 0, 1, false},
    {CONFIGURACION_AJUSTE_2, 5, 1, 1, false},
    {CONFIGURACION_AJUSTE_3, 6, 2, 1, false},
    {CONFIGURACION_INTERVALO, 7, 3, 1, false},
    {CONFIGURACION_IDENTIDAD, 8, 4, 1, false},
    {CONFIGURACION_VELOCIDAD, 9, 5, 1, true},
    {CONFIGURACION_PARIDAD, 10, 6, 1, true},
    {CONFIGURACION_CONEXION, 16, 8, 1, true},
    {CONFIGURACION_NUM_A, 20, 10, 4, false},
    {CONFIGURACION_NUM_B, 24, 14, 4, false},
    {CONFIGURACION_DEN_A, 28, 18, 2, false},
    {CONFIGURACION_DEN_B, 30, 20, 2, false},
    {CONFIGURACION_VARAUX_1, 32, 22, 2, true},
    {CONFIGURACION_VARAUX_2, 34, 24, 2, true},
    {CONFIGURACION_VARAUX_3, 36, 26, 2, true},
    {CONFIGURACION_VARAUX_4, 38, 28, 2, true},
    {CONFIGURACION_VARAUX_5, 40, 30, 2, true},
    {CONFIGURACION_VARAUX_6, 42, 32, 2, true},
}};

constexpr int kBytesEscritura = 34;
constexpr double kPausaEntreEscrituras = 1.0;

using Escribir = int (*)(int, int, const unsigned char *, const char *, int, const char *);

// The five writes in the order the meter takes them; identity, baud rate and parity go
// last, so the earlier writes still reach the meter at its old address and speed.
struct Escritura {
  Escribir escribir;
  int desde;  // first byte of the written image
};
// Each write sends from its offset in the image: byte 0 for the three settings and the interval,
// 10 for the ratios, 8 for the wiring, 22 for the auxiliary codes and 4 for identity, baud rate
// and parity.
constexpr std::array<Escritura, 5> kEscrituras = {{
    {Quorin_Zorvek1_EscribirConfigPLCBR, 0},
    {Quorin_Zorvek1_EscribirConfigEscalas, 10},
    {Quorin_Zorvek1_EscribirConfigWiring, 8},
    {Quorin_Zorvek1_EscribirConfigVarAux, 22},
    {Quorin_Zorvek1_EscribirConfigIdBaudPar, 4},
}};

// Widths other than 1 and 2 fall to the signed 32-bit case, which only the 4-byte ratio fields
// use.
double Leido(const Campo &c, const unsigned char *b) {
  switch (c.bytes) {
    case 1:
      return b[c.byteLeido];
    case 2:
      return meter_bytes::U16(b + c.byteLeido);
    default:
      return meter_bytes::S32(b + c.byteLeido);
  }
}

void Mostrar(int panel, const unsigned char *b) {
  for (const Campo &c : kCampos) {
    const double v = Leido(c, b);
    if (c.anillo) {
      Zorvek1_Poner_Anillo(panel, c.control, static_cast<int>(v));
    } else {
      SetCtrlVal(panel, c.control, v);
    }
  }
}

void Construir(int panel, unsigned char *imagen) {
  for (const Campo &c : kCampos) {
    unsigned char *p = imagen + c.byteEscrito;
    if (c.bytes == 1) {
      *p = static_cast<unsigned char>(Zorvek1_Valor_Sin_Signo(panel, c.control, 8));
    } else if (c.bytes == 2) {
      meter_bytes::PutU16(
          p, static_cast<std::uint16_t>(Zorvek1_Valor_Sin_Signo(panel, c.control, 16)));
    } else {
      // A negative entry keeps its two's-complement bits. For example, -1 is stored as 4294967295,
      // which Leido's signed read turns back into -1.
      meter_bytes::PutU32(p, static_cast<std::uint32_t>(Zorvek1_Valor_S32(panel, c.control)));
    }
  }
}

}  // namespace

int Zorvek1_Configuracion(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  panel_configuracion = Zorvek1_Abrir_Panel(panel, PANEL_CONFIGURACION, &panel_anterior,
                                            Zorvek1_Poner_Etiquetas_CONFIGURACION);
  // Only a return of 1 counts as a read. On any other, the half-opened panel is dropped and never
  // displayed.
  if (Quorin_Zorvek1_LeerConfiguracionBasica(Puerto, Identidad & 0xFF, datos_modulo, Telefono,
                                             TCP_Puerto, IP) != 1) {
    Zorvek1_Abandonar_Apertura(panel_configuracion, panel);
    return 0;
  }
  panel_modulo = panel_configuracion;
  Mostrar(panel_configuracion, datos_modulo);
  DisplayPanel(panel_configuracion);
  return 0;
}

int Zorvek1_Validar_Configuracion(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  char titulo[160] = {};
  std::snprintf(titulo, sizeof titulo, "%s %s", etiqueta[10], etiqueta[1]);
  if (ConfirmPopup(titulo, etiqueta[151]) != 1) return 0;
  unsigned char imagen[kBytesEscritura] = {};
  Construir(panel, imagen);
  bool primera = true;
  // Five writes give four 1.0 s pauses, none before the first. The first failure ends the loop,
  // and the writes already taken stay in the meter.
  for (const Escritura &w : kEscrituras) {
    if (!primera) Delay(kPausaEntreEscrituras);
    primera = false;
    if (w.escribir(Puerto, Identidad & 0xFF, imagen + w.desde, Telefono, TCP_Puerto, IP) != 1)
      return 0;
  }
  return 0;
}

int Zorvek1_Terminar_Configuracion(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Passes 0 where the timed panels give their timer control, as this panel arms none.
  Zorvek1_Cerrar_Panel(panel, 0, panel_anterior);
  return 0;
}

void RegisterConfigurationCallbacks() {
  RegisterCtrlCallback("Zorvek1_Configuracion", Zorvek1_Configuracion);
  RegisterCtrlCallback("Zorvek1_Validar_Configuracion", Zorvek1_Validar_Configuracion);
  RegisterCtrlCallback("Zorvek1_Terminar_Configuracion", Zorvek1_Terminar_Configuracion);
}
