#include "panels/logger/logger_clear.h"

#include <string>

#include "meters/zorvek1/commands/clear_commands.h"
#include "panels/navigation/clear_sequence.h"
#include "platform/ui/ui.h"
#include "services/texts/text_bounds.h"
#include "services/texts/text_table.h"

namespace {

// The title holds at most 111 characters.
constexpr int kTamTitulo = 112;

void BorrarRegistrador(int panel, const char *prefijo) {
  char titulo[kTamTitulo];
  CopyTextBounded(std::string(prefijo) + etiqueta[218], titulo, sizeof titulo);
  // Neither panel has a refresh timer; the rows and the shown count stay as they are.
  Zorvek1_Secuencia_Borrado(panel, 0, titulo, etiqueta[151], Quorin_Zorvek1_XK1BorrarRegistros);
}

}  // namespace

int Zorvek1_Borrar_Historicos(int panel, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) BorrarRegistrador(panel, "XK1. RESET ");
  return 0;
}

int Zorvek1_Borrar_Curva_Carga(int panel, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) BorrarRegistrador(panel, "MEMOR. RESET ");
  return 0;
}
