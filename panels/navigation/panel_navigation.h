// The pattern every operator panel follows: a button opens it (its caller is hidden and
// remembered), a timer refreshes it from the meter, and its close button discards it and
// shows the panel it returns to.
#pragma once

#include "platform/ui/ui.h"

// The caller of the level-1 panel that is open. One value for all of them: the
// navigation holds because every level-1 panel is opened from the main panel.
extern int panel_anterior;
// The panel the historic-records and Ethernet panels return to.
extern int panel_modulo;
// The basic-configuration panel, parent of the relay-outputs and digital-inputs panels.
extern int panel_configuracion;

using PonerEtiquetasPanel = void (*)(int panel, char **texts);

// Remembers `llamante` in `*retorno`, loads panel `numero` of the panel file, hides the
// caller and puts the translated texts on the new panel. Returns the new handle (a
// negative handle fails softly in every later call).
int Zorvek1_Abrir_Panel(int llamante, int numero, int *retorno, PonerEtiquetasPanel etiquetas);

// For an opener whose first read failed: shows the caller again and drops the new panel.
void Zorvek1_Abandonar_Apertura(int panel, int llamante);

// Switches a refresh timer on; a positive `intervalo` (seconds) replaces the file's.
void Zorvek1_Arrancar_Temporizador(int panel, int temporizador, double intervalo = 0.0);

// What a refresh does after a failed read: most panels stop until they are opened again,
// the live readings try again one interval later.
enum class TrasFallo { kParar, kSeguir };

// One refresh tick: the timer goes off first, so a slow exchange never overlaps the next
// tick; `leer()` returns the meter command's result; on 1 `mostrar()` fills the controls
// and the next tick comes one full interval after this one ended.
template <typename Leer, typename Mostrar>
void Zorvek1_Refrescar(int panel, int temporizador, TrasFallo trasFallo, Leer leer,
                       Mostrar mostrar) {
  SetCtrlAttribute(panel, temporizador, ATTR_ENABLED, 0);
  const bool leido = leer() == 1;
  if (leido) {
    mostrar();
    ResetTimer(panel, temporizador);
  }
  if (leido || trasFallo == TrasFallo::kSeguir) {
    SetCtrlAttribute(panel, temporizador, ATTR_ENABLED, 1);
  }
}

// Closes a panel: its timer off (0 when it has none), the panel discarded, `retorno` shown.
void Zorvek1_Cerrar_Panel(int panel, int temporizador, int retorno);
