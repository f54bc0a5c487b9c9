// What the two logger downloads share: records fetched one at a time, 0.2 s apart, a
// request repeated after a TCP reply time-out, the interface serviced between records so
// that the stop button (a control without a callback, read from the user-event queue) can
// end a pass.
//
// A download cannot be re-entered or outlive its panel: the panel's command buttons are
// dimmed from its start to its end, the window's close box during a download stops it and
// closes the panel once it has ended, and a download whose panel is gone stops.
#pragma once

#include <functional>

inline constexpr double kPausaEntreRegistros = 0.2;
inline constexpr int kReintentosTiempoAgotado = 3;
// A fetch's result for a TCP reply that did not come in time.
inline constexpr int kTiempoAgotadoTcp = -4;

struct Descarga {
  int panel = 0;
  int parar = 0;                 // the stop button
  const int *botones = nullptr;  // the command buttons dimmed while it runs
  int numBotones = 0;
  bool enCurso = false;    // a download of this panel runs
  bool corriendo = false;  // the current pass goes on
  int reintentos = kReintentosTiempoAgotado;
  bool cerrarAlAcabar = false;  // the close box was used while it ran
};

// Starts a download of `panel`: false when one runs already. Dims the buttons and forgets
// stop presses made while no download ran.
bool Zorvek1_Empezar_Descarga(Descarga &d, int panel);
// A new pass: running, and the time-out retries full.
void Zorvek1_Empezar_Pasada(Descarga &d);
// Undims the buttons; a close asked for during the download runs now.
void Zorvek1_Acabar_Descarga(Descarga &d, const std::function<void(int panel)> &cerrar);

// The close box of a download panel: true when the panel may close now; during a download
// it stops it, and the close follows when it ends.
bool Zorvek1_Pedir_Cierre(Descarga &d);
// The panel closed during the download, or is closing: every pass ends.
bool Zorvek1_Descarga_Abandonada(const Descarga &d);

// One record: pause, fetch(index) (1 a record, kTiempoAgotadoTcp a time-out to retry, any
// other result the end of the pass), the index advanced unless the request is repeated,
// guardar() for a record, then pending events serviced and the stop button polled.
void Zorvek1_Traer_Registro(Descarga &d, int *indice, const std::function<int(int)> &fetch,
                            const std::function<void()> &guardar);
