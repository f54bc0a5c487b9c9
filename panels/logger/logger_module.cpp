/*
 * Runs the logger-module panel. Opening reads the XK1 module configuration into the shared
 * `datos_modulo` buffer, and only a successful read shows the panel with its clock fields and
 * recording interval. The opened handle goes into `panel_modulo`, which the historic panel returns
 * to on close. The PC-clock button only rewrites the clock fields.
 */
#include "panels/logger/logger_module.h"

#include <ctime>

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/device_block.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

// The module configuration read must fit in the `datos_modulo` buffer it fills.
static_assert(kBytesConfigModuloXK1 <= kBytesDatosModulo);

struct Reloj {
  int anio, mes, dia, hora, minuto, segundo;
};

void MostrarReloj(int panel, const Reloj &r) {
  SetCtrlVal(panel, REGISTRADOR_ANIO, r.anio);
  SetCtrlVal(panel, REGISTRADOR_MES, r.mes);
  SetCtrlVal(panel, REGISTRADOR_DIA, r.dia);
  SetCtrlVal(panel, REGISTRADOR_HORA, r.hora);
  SetCtrlVal(panel, REGISTRADOR_MINUTO, r.minuto);
  SetCtrlVal(panel, REGISTRADOR_SEGUNDO, r.segundo);
}

}  // namespace

int Zorvek1_Registrador(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Labelled only once it shows: a failed read leaves no half-made panel behind.
  const int propio = Zorvek1_Abrir_Panel(panel, PANEL_REGISTRADOR, &panel_anterior, nullptr);
  panel_modulo = propio;
  if (Quorin_Zorvek1_LeerConfigModuloXK1(Puerto, Identidad & 0xFF, datos_modulo, Telefono,
                                         TCP_Puerto, IP) != 1) {
    // A failed read hands the new panel and its caller to Zorvek1_Abandonar_Apertura before
    // anything is labelled.
    Zorvek1_Abandonar_Apertura(propio, panel);
    return 0;
  }
  DisplayPanel(propio);
  Zorvek1_Poner_Etiquetas_XK1(propio, etiqueta);
  const unsigned char *b = datos_modulo;
  // Bytes 0 to 5 hold year, month, day, hour, minute and second, with the year counted from 2000.
  MostrarReloj(propio, {2000 + b[0], b[1], b[2], b[3], b[4], b[5]});
  // Byte 9 is the interval that the load-curve download uses as its period in minutes.
  SetCtrlVal(propio, REGISTRADOR_INTERVALO, static_cast<int>(b[9]));
  return 0;
}

int Zorvek1_Terminar_Registrador(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, REGISTRADOR_TIMER, panel_anterior);
  return 0;
}

int Zorvek1_Sincronizar_Hora_PC(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const std::time_t ahora = CurrentClock().WallTime();
  std::tm t{};
  localtime_r(&ahora, &t);
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
  MostrarReloj(panel, {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec});
  return 0;
}

// Each of these three accepts any event and returns 0.
int Zorvek1_Validar_Registrador(int, int, int, void *, int, int) { return 0; }
int Zorvek1_Descarga_Eventos(int, int, int, void *, int, int) { return 0; }
int Zorvek1_Actualizar_Registrador(int, int, int, void *, int, int) { return 0; }
