/*
 * Opens the events panel only after a successful read of the events block into the shared
 * datos_modulo buffer, shows that block, then starts the panel's timer. Each tick re-reads through
 * Zorvek1_Refrescar with TrasFallo::kParar, and redraws from the same buffer.
 * Zorvek1_Mostrar_Eventos decodes the block: eight-byte events, then the register byte and the
 * record count. Closing hands the timer and panel_anterior to Zorvek1_Cerrar_Panel.
 */
#include "panels/events/events_panel.h"

#include "link/live/link_state.h"
#include "meters/common/big_endian.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/device_block.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"

// Leer writes the whole events block into datos_modulo, so the block must fit in that buffer.
static_assert(kBytesBloqueEventos <= kBytesDatosModulo);

namespace {

int panel_eventos = 0;

// Each event is six one-byte fields followed by a two-byte value at offset 6. For example, event 2
// starts at byte 16 and its two-byte value is at bytes 22 and 23.
constexpr int kBytesEvento = 8;
constexpr int kCamposDeUnByte = 6;
// These offsets follow the events; byte 48 is read alone and bytes 50 and 51 are read as one
// value.
constexpr int kByteRegistro1750 = 48;
constexpr int kByteNumRegistros = 50;

// Fills datos_modulo, and callers treat any result other than 1 as a failed read; only the low
// byte of Identidad is sent.
int Leer() {
  return Quorin_Zorvek1_LeerEventos(Puerto, Identidad & 0xFF, datos_modulo, Telefono, TCP_Puerto,
                                    IP);
}

}  // namespace

void Zorvek1_Mostrar_Eventos(int panel, const unsigned char *bloque) {
  for (std::size_t e = 0; e < EVENTOS_CAMPOS.size(); ++e) {
    const unsigned char *evento = bloque + kBytesEvento * static_cast<int>(e);
    for (int f = 0; f < kCamposDeUnByte; ++f)
      SetCtrlVal(panel, EVENTOS_CAMPOS[e][static_cast<std::size_t>(f)],
                 static_cast<int>(evento[f]));
    // The seventh control of each event takes the two-byte value read by meter_bytes::U16.
    SetCtrlVal(panel, EVENTOS_CAMPOS[e][kCamposDeUnByte],
               static_cast<int>(meter_bytes::U16(evento + kCamposDeUnByte)));
  }
  SetCtrlVal(panel, EVENTOS_REG_1750, static_cast<int>(bloque[kByteRegistro1750]));
  SetCtrlVal(panel, EVENTOS_NUM_REGISTROS,
             static_cast<int>(meter_bytes::U16(bloque + kByteNumRegistros)));
}

int Zorvek1_Eventos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  if (Leer() != 1) return 0;  // the panel opens only on a meter that answers
  panel_eventos =
      Zorvek1_Abrir_Panel(panel, PANEL_EVENTOS, &panel_anterior, Zorvek1_Poner_Etiquetas_EVENTOS);
  // Shows what the opening read just left in datos_modulo, so the panel is filled before it first
  // appears.
  Zorvek1_Mostrar_Eventos(panel_eventos, datos_modulo);
  Zorvek1_Arrancar_Temporizador(panel_eventos, EVENTOS_TIMER);
  DisplayPanel(panel_eventos);
  return 0;
}

int Quorin_Zorvek1_Eventos_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  // Uses kParar, where the live readings, whose polling goes on after a failure, use kSeguir.
  Zorvek1_Refrescar(panel, control, TrasFallo::kParar, Leer,
                    [panel] { Zorvek1_Mostrar_Eventos(panel, datos_modulo); });
  return 0;
}

int Zorvek1_Eventos_Terminar(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, EVENTOS_TIMER, panel_anterior);
  return 0;
}

// The strings must match the callback names in the panel file, or the controls stay unbound.
void RegisterEventsCallbacks() {
  RegisterCtrlCallback("Zorvek1_Eventos", Zorvek1_Eventos);
  RegisterCtrlCallback("Quorin_Zorvek1_Eventos_Timer", Quorin_Zorvek1_Eventos_Timer);
  RegisterCtrlCallback("Zorvek1_Eventos_Terminar", Zorvek1_Eventos_Terminar);
}
