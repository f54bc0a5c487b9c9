/*
 * Builds three small modal input dialogs at run time and waits for each in an event loop of its
 * own. Each caller keeps a Dialogo on its stack, Construir lays out the panel with its field and
 * OK button, and the callbacks receive that Dialogo as their callback data. An accepting callback
 * that finds a valid value, a cancel or a close calls Terminar, which discards the panel and sets
 * terminado. Esperar then returns and the caller reads cancelado and valor, so the Dialogo must
 * outlive the wait.
 */
#include "services/dialogs/small_dialogs.h"

#include <cstdio>

#include "platform/ui/ui.h"
#include "platform/ui/ui_dialogs.h"
#include "services/texts/text_table.h"

namespace {

// One open dialog. Its callbacks receive it as their callback data, so each ends its own
// dialog even when another one is open inside its wait.
struct Dialogo {
  // Panel handle; it stays 0 until Construir creates the panel.
  int panel = 0;
  int campo = 0;
  // Bounds checked only by Aceptar_Numero_Int_Generico; the other dialogs leave them at 0.
  std::uint32_t minimo = 0;
  std::uint32_t maximo = 0;
  // Esperar hands its address to RunUserInterfaceUntil, and Terminar sets it to 1 as its last
  // step.
  int terminado = 0;
  bool cancelado = false;
  double valor = 0;
};

Dialogo *De(void *callbackData) { return static_cast<Dialogo *>(callbackData); }

// The popup is removed only when it is this panel, so the identity and port panels, shown with
// DisplayPanel, are only discarded.
void Terminar(Dialogo *d, bool cancelado, double valor) {
  if (GetActivePopup() == d->panel) RemovePopup(REMOVE_CURRENT_POPUP);
  DiscardPanel(d->panel);
  d->cancelado = cancelado;
  d->valor = valor;
  d->terminado = 1;
}

// The common layout: 150 x 120, centred, the field at 25/35 and OK at 80/35, both 75 wide.
// Returns false (nothing left loaded) when any part cannot be built.
bool Construir(Dialogo *d, int padre, const char *titulo, int tipoCampo, CtrlCallbackPtr aceptar,
               bool campoAcepta) {
  // Height 120 and width 150. A negative handle means nothing was created, so there is nothing to
  // discard.
  d->panel = NewPanel(padre, titulo, VAL_AUTO_CENTER, VAL_AUTO_CENTER, 120, 150);
  if (d->panel < 0) return false;
  d->campo = NewCtrl(d->panel, tipoCampo, "", 25, 35);
  int ok = NewCtrl(d->panel, CTRL_COMMAND_BUTTON, Texto(10), 80, 35);
  if (d->campo < 0 || ok < 0 || SetCtrlAttribute(d->panel, d->campo, ATTR_WIDTH, 75) < 0 ||
      SetCtrlAttribute(d->panel, ok, ATTR_WIDTH, 75) < 0 ||
      InstallCtrlCallback(d->panel, ok, aceptar, d) < 0 ||
      (campoAcepta && InstallCtrlCallback(d->panel, d->campo, aceptar, d) < 0)) {
    DiscardPanel(d->panel);
    return false;
  }
  return true;
}

// Whole numbers only (precision 0). The first failed step stops the rest and gives false, and the
// caller then discards the panel.
bool PrepararNumerico(Dialogo *d, double minimo, double maximo, double inicial) {
  return SetCtrlAttribute(d->panel, d->campo, ATTR_PRECISION, 0) == 0 &&
         SetCtrlAttribute(d->panel, d->campo, ATTR_MIN_VALUE, minimo) == 0 &&
         SetCtrlAttribute(d->panel, d->campo, ATTR_MAX_VALUE, maximo) == 0 &&
         SetCtrlVal(d->panel, d->campo, inicial) == 0;
}

// The window's close box of the identity and port dialogs cancels them.
int CerrarDialogo(int, int event, void *callbackData, int, int) {
  if (event == EVENT_CLOSE) Terminar(De(callbackData), true, 0);
  return 0;
}

// Waits for the dialog's own end; a wait that fails leaves the dialog cancelled.
void Esperar(Dialogo *d) {
  if (RunUserInterfaceUntil(&d->terminado) < 0 && !d->terminado) Terminar(d, true, 0);
}

}  // namespace

int Quorin_Seleccionar_Numero_Int_Generico(int inicial, unsigned int *salida, const char *titulo,
                                           unsigned int minimo, unsigned int maximo,
                                           int panel_padre) {
  if (salida) *salida = 0;
  Dialogo d;
  d.minimo = minimo;
  d.maximo = maximo;
  if (!Construir(&d, panel_padre, titulo, CTRL_NUMERIC, Aceptar_Numero_Int_Generico, true))
    return -1;
  // The Cancel button stays hidden. As the panel's close control, it is what the close box
  // commits, which ends the dialog as cancelled.
  int cancelar = NewCtrl(d.panel, CTRL_COMMAND_BUTTON, Texto(5), 90, 50);
  if (cancelar < 0 ||
      InstallCtrlCallback(d.panel, cancelar, Cancelar_Numero_Int_Generico, &d) < 0 ||
      SetCtrlAttribute(d.panel, cancelar, ATTR_VISIBLE, 0) < 0 ||
      SetPanelCloseCtrl(d.panel, cancelar) < 0 ||
      !PrepararNumerico(&d, 0, 4294967295.0, inicial < 0 ? 0 : inicial) ||
      InstallPopup(d.panel) < 0) {
    DiscardPanel(d.panel);
    return -1;
  }
  SetActiveCtrl(d.panel, d.campo);
  Esperar(&d);
  if (d.cancelado) return -1;
  // valor passed the range check in Aceptar_Numero_Int_Generico, so it fits the cast.
  if (salida) *salida = static_cast<unsigned int>(d.valor);
  return 0;
}

int Aceptar_Numero_Int_Generico(int panel, int, int event, void *callbackData, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Dialogo *d = De(callbackData);
  double valor = 0;
  // With minimo 1 and maximo 10, entering 12 fails here and focus goes back to the field with the
  // dialog still open. Entering 7 ends the dialog with 7.
  if (GetCtrlVal(panel, d->campo, &valor) < 0 || valor < d->minimo || valor > d->maximo) {
    SetActiveCtrl(panel, d->campo);
    return 0;
  }
  Terminar(d, false, valor);
  return 0;
}

int Cancelar_Numero_Int_Generico(int, int, int event, void *callbackData, int, int) {
  if (event == EVENT_COMMIT) Terminar(De(callbackData), true, 0);
  return 0;
}

int Quorin_Seleccionar_Identidad(unsigned int inicial, std::uint8_t *salida) {
  Dialogo d;
  if (!Construir(&d, 0, Texto(7), CTRL_NUMERIC, Aceptar_Identidad, true)) return -1;
  // Only the low byte of inicial is shown, so 300 starts the field at 44. The field takes any int,
  // and Aceptar_Identidad keeps the result within 0..255.
  if (!PrepararNumerico(&d, -2147483648.0, 2147483647.0, inicial & 0xFFu) ||
      InstallPanelCallback(d.panel, CerrarDialogo, &d) < 0 || DisplayPanel(d.panel) < 0) {
    DiscardPanel(d.panel);
    return -1;
  }
  SetActiveCtrl(d.panel, d.campo);
  Esperar(&d);
  if (d.cancelado) return -1;
  auto identidad = static_cast<std::uint8_t>(d.valor);
  if (salida) *salida = identidad;
  return identidad;
}

int Aceptar_Identidad(int panel, int, int event, void *callbackData, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Dialogo *d = De(callbackData);
  double valor = 0;
  if (GetCtrlVal(panel, d->campo, &valor) < 0 || valor < 0 || valor > 255) {
    SetActiveCtrl(panel, d->campo);
    return 0;
  }
  Terminar(d, false, valor);
  return 0;
}

int Quorin_Seleccionar_Puerto(int *salida) {
  Dialogo d;
  // campoAcepta is false, so only the OK button ends this dialog.
  if (!Construir(&d, 0, Texto(17), CTRL_RING, Aceptar_Puerto, false)) return -1;
  bool construido = InstallPanelCallback(d.panel, CerrarDialogo, &d) == 0;
  // Items COM 1 to COM 16 carry the values 1 to 16, and TCP/IP follows with kPuertoTCP. Any failed
  // insert stops the loop and the panel is discarded.
  for (int com = 1; com <= 16 && construido; ++com) {
    char nombre[16];
    std::snprintf(nombre, sizeof nombre, "COM %d", com);
    construido = InsertListItem(d.panel, d.campo, -1, nombre, com) == 0;
  }
  if (!construido || InsertListItem(d.panel, d.campo, -1, "TCP/IP", kPuertoTCP) < 0 ||
      DisplayPanel(d.panel) < 0) {
    DiscardPanel(d.panel);
    return -1;
  }
  Esperar(&d);
  if (d.cancelado) return -1;
  int puerto = static_cast<int>(d.valor);
  if (salida) *salida = puerto;
  return puerto;
}

int Aceptar_Puerto(int panel, int, int event, void *callbackData, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Dialogo *d = De(callbackData);
  int valor = 0;
  if (GetCtrlVal(panel, d->campo, &valor) < 0) return 0;  // no item chosen: stays open
  Terminar(d, false, valor);
  return 0;
}
