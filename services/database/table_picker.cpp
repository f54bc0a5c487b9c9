// The operator picks one table of a connection.
#include <cstring>

#include "platform/ui/ui.h"
#include "platform/ui/ui_dialogs.h"
#include "services/database/database_helpers.h"
#include "services/texts/text_table.h"

namespace {

// Size of the bound name and type columns, of the chosen value, and of the caller's salida.
constexpr int kNombreMax = 128;

struct Selector {
  int panel = 0;
  int lista = 0;
  int aceptar = 0;
  int cancelar = 0;
};

// Builds and shows the dialog. On any failed step the whole panel is discarded, so no half-built
// dialog stays open. Cancel is the close control, so the window's close box ends the dialog as
// Cancel does.
bool Construir(Selector *s) {
  s->panel = NewPanel(0, Texto(367), VAL_AUTO_CENTER, VAL_AUTO_CENTER, 200, 300);
  if (s->panel < 0) return false;
  s->lista = NewCtrl(s->panel, CTRL_RING, "", 20, 20);
  s->aceptar = NewCtrl(s->panel, CTRL_COMMAND_BUTTON, Texto(10), 150, 110);
  s->cancelar = NewCtrl(s->panel, CTRL_COMMAND_BUTTON, Texto(86), 150, 205);
  bool ok = s->lista > 0 && s->aceptar > 0 && s->cancelar > 0 &&
            SetCtrlAttribute(s->panel, s->lista, ATTR_WIDTH, 260) == 0;
  for (int boton : {s->aceptar, s->cancelar}) {
    ok = ok && SetCtrlAttribute(s->panel, boton, ATTR_WIDTH, 75) == 0 &&
         SetCtrlAttribute(s->panel, boton, ATTR_HEIGHT, 30) == 0;
  }
  ok = ok && SetPanelCloseCtrl(s->panel, s->cancelar) == 0 && DisplayPanel(s->panel) == 0;
  if (!ok) DiscardPanel(s->panel);
  return ok;
}

}  // namespace

int Quorin_GEN_Selecciona_Tabla_de_base_de_datos(int conexion, char *salida, const char *excluir,
                                                 const char *incluir) {
  if (!salida) return -1;
  salida[0] = '\0';
  int consulta = DBListTables(conexion);
  if (consulta < 0) return -1;
  char nombre[kNombreMax] = {}, tipo[kNombreMax] = {};
  // In an ODBC table listing, column 3 is the table name and column 4 its type; only entries of
  // type "TABLE" are offered.
  DBBindColChar(consulta, 3, kNombreMax, nombre);
  DBBindColChar(consulta, 4, kNombreMax, tipo);
  Selector s;
  bool mostrado = false, fallo = false;
  while (!fallo && DBFetchNext(consulta) == DB_SUCCESS) {
    // Plain substring tests: an empty exclude text is in every name and so excludes all.
    if (std::strcmp(tipo, "TABLE") != 0 || std::strstr(nombre, excluir ? excluir : "") ||
        !std::strstr(nombre, incluir ? incluir : ""))
      continue;
    // The dialog is built at the first qualifying name, so no window appears when none qualifies.
    if (!mostrado) {
      fallo = !Construir(&s);
      mostrado = !fallo;
    }
    if (mostrado) InsertListItem(s.panel, s.lista, -1, nombre, 0);
  }
  DBDeactivateSQL(consulta);
  if (fallo) return -1;
  if (!mostrado) return 1;
  int resultado = -1;
  for (;;) {
    int panel = 0, control = 0;
    // Events of other panels are ignored; a failed wait ends the dialog with -1.
    if (GetUserEvent(1, &panel, &control) < 0) break;
    if (panel != s.panel) continue;
    if (control == s.cancelar) break;
    if (control == s.aceptar) {
      char texto[kNombreMax] = {};
      // An empty selection leaves the result at -1. The copy always writes all 128 bytes into
      // salida.
      if (GetCtrlVal(s.panel, s.lista, texto, sizeof texto) == 0 && texto[0]) {
        std::memcpy(salida, texto, sizeof texto);
        resultado = 0;
      }
      break;
    }
  }
  DiscardPanel(s.panel);
  return resultado;
}
