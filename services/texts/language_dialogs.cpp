// The two language dialogs, built at run time.
#include <cstring>

#include "platform/ui/ui.h"
#include "services/texts/language_dialogs.h"
#include "services/texts/text_table.h"

namespace {

// Handles of one language panel: the panel itself, its ring of language names and its two buttons.
struct LanguagePanel {
  int panel;
  int list;
  int ok;
  int quit;
};

// Fills the ring with at most 20 names from the language file. Each item's value is its 1-based
// section number, the number BuildTableFromFile takes.
LanguagePanel BuildLanguagePanel(const char *title, const char *okText, const char *quitText) {
  char names[20][100] = {};
  int count = 0;
  Quorin_ObtenerIdiomas(names);
  Quorin_NumeroDeIdiomas(&count);
  LanguagePanel p{};
  p.panel = NewPanel(0, title, VAL_AUTO_CENTER, VAL_AUTO_CENTER, 120, 220);
  p.list = NewCtrl(p.panel, CTRL_RING, "", 25, 35);
  SetCtrlAttribute(p.panel, p.list, ATTR_WIDTH, 150);
  p.ok = NewCtrl(p.panel, CTRL_COMMAND_BUTTON, okText, 80, 25);
  SetCtrlAttribute(p.panel, p.ok, ATTR_WIDTH, 75);
  p.quit = NewCtrl(p.panel, CTRL_COMMAND_BUTTON, quitText, 80, 120);
  SetCtrlAttribute(p.panel, p.quit, ATTR_WIDTH, 75);
  for (int i = 0; i < count && i < 20; ++i) InsertListItem(p.panel, p.list, -1, names[i], i + 1);
  return p;
}

// AceptarIdioma gets no callback data, so it finds the ring here. Quorin_SeleccionarIdioma sets it
// before the event loop starts.
int languageList = 0;

}  // namespace

int Quorin_SeleccionarIdioma(int *number) {
  LanguagePanel p = BuildLanguagePanel("Idioma / Language", "OK", "Quit");
  languageList = p.list;
  InstallCtrlCallback(p.panel, p.ok, AceptarIdioma, nullptr);
  InstallCtrlCallback(p.panel, p.quit, Salir_de_Instalacion, nullptr);
  DisplayPanel(p.panel);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  // Returns the value given to QuitUserInterface: the chosen section number, 0 from an empty list,
  // or -1 from Quit.
  int chosen = RunUserInterface();
  if (number) *number = chosen;
  return chosen;
}

int AceptarIdioma(int panel, int /*control*/, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int value = 0;  // an empty list leaves no choice: no section 0 exists
  GetCtrlVal(panel, languageList, &value);
  DiscardPanel(panel);
  QuitUserInterface(value);
  return 0;
}

int Salir_de_Instalacion(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // The program ends after a quit here; the dialog goes first, as after OK.
  DiscardPanel(panel);
  // Quorin_AsignarIdioma treats -1 as no language and builds no table.
  QuitUserInterface(-1);
  return 0;
}

// A popup with its own event loop. It returns the chosen 1-based section, or -1 after Quit or when
// waiting for an event fails; it does not store the choice.
int Quorin_Modificar_Idioma_Seleccionado() {
  LanguagePanel p = BuildLanguagePanel(Texto(341), Texto(10), Texto(86));
  InstallPopup(p.panel);
  int result = -1;
  for (;;) {
    int panel = 0, control = 0;
    if (GetUserEvent(1, &panel, &control) < 0) break;
    if (panel != p.panel) continue;
    if (control == p.quit) break;
    if (control == p.ok) {
      GetCtrlVal(p.panel, p.list, &result);
      break;
    }
  }
  RemovePopup(REMOVE_CURRENT_POPUP);
  DiscardPanel(p.panel);
  return result;
}
