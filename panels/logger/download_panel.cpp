/*
 * Fills the opening fields that both download panels share (the stored-record count, today's day,
 * month and year, and the two date captions) and dims or undims any list of controls; a control
 * number of 0 or below in a date list is skipped.
 */
#include "panels/logger/download_panel.h"

#include <cstdlib>

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"
#include "services/utils/date_text.h"

namespace {

void Poner(int panel, const std::array<int, 3> &controles, int valor) {
  for (int c : controles)
    if (c > 0) SetCtrlVal(panel, c, valor);
}

}  // namespace

void Zorvek1_Preparar_Panel_Descarga(int panel, const CamposApertura &campos) {
  NumRegistros guardados = 0;
  // Any result but 1 counts as a failed read, and the count field then shows 0 rather than
  // whatever the read left behind.
  if (Quorin_Zorvek1_LeerNumRegistros(Puerto, Identidad & 0xFF, &guardados, Telefono, TCP_Puerto,
                                      IP) != 1)
    guardados = 0;
  SetCtrlVal(panel, campos.numRegistros, static_cast<int>(guardados));

  char hoy[kDateTextSize] = {};
  Quorin_Trae_Fecha_dd_mm_aaaa(hoy);
  // The offsets 0, 3 and 6 take the day, month and year of the dd?mm?aaaa text; atoi stops at each
  // one-character separator.
  Poner(panel, campos.dias, std::atoi(hoy));
  Poner(panel, campos.meses, std::atoi(hoy + 3));
  Poner(panel, campos.anios, std::atoi(hoy + 6));

  for (int c : campos.textosInicio) SetCtrlVal(panel, c, etiqueta[37]);
  SetCtrlVal(panel, campos.textoFin, etiqueta[39]);
}

void Zorvek1_Atenuar_Campos(int panel, std::span<const int> controles, bool atenuar) {
  for (int c : controles) SetCtrlAttribute(panel, c, ATTR_DIMMED, atenuar ? 1 : 0);
}
