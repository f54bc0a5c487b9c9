/*
 * Shows the two digital inputs from a configuration block: a state byte, a mode byte shown through
 * a ring, and a 32-bit pulse counter read with meter_bytes::U32. Entrada pairs each input's
 * controls with its byte offsets. Both counters are dimmed first and undimmed only for inputs in
 * pulse mode.
 */
#include "panels/inputs/input_rules.h"

#include "meters/common/big_endian.h"
#include "panels/navigation/ring_value.h"
#include "platform/ui/ui.h"

namespace {

struct Entrada {
  const ControlesEntrada &controles;
  int byteEstado;
  int byteContador;
  int byteModo;
};

}  // namespace

void Zorvek1_Mostrar_Entradas(int panel, const ControlesEntrada &di1, const ControlesEntrada &di2,
                              const unsigned char *bloque) {
  // DI1 uses byte 0 for its state, bytes 2 to 5 for its counter and byte 10 for its mode. DI2 uses
  // byte 1, bytes 6 to 9 and byte 11.
  const Entrada entradas[] = {{di1, 0, 2, 10}, {di2, 1, 6, 11}};
  // Dimming first makes a refresh that has left pulse mode dim the counter again.
  for (const Entrada &e : entradas) SetCtrlAttribute(panel, e.controles.contador, ATTR_DIMMED, 1);
  for (const Entrada &e : entradas) {
    SetCtrlVal(panel, e.controles.estado, static_cast<int>(bloque[e.byteEstado]));
    Zorvek1_Poner_Anillo(panel, e.controles.modo, bloque[e.byteModo]);
  }
  for (const Entrada &e : entradas)
    SetCtrlVal(panel, e.controles.contador,
               static_cast<double>(meter_bytes::U32(bloque + e.byteContador)));
  for (const Entrada &e : entradas)
    if (bloque[e.byteModo] == kModoEntradaPulsos)
      SetCtrlAttribute(panel, e.controles.contador, ATTR_DIMMED, 0);
}
