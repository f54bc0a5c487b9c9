/*
 * Selects a ring value by searching the list's item values. When no item matches, it appends an
 * item named by the number. For example, code 7 on a ring listing 0 to 5 gains an item "7", so a
 * re-save keeps the code.
 */
#include "panels/navigation/ring_value.h"

#include <string>

#include "platform/ui/ui.h"

int Zorvek1_Poner_Anillo(int panel, int control, int valor) {
  int elementos = 0;
  if (GetNumListItems(panel, control, &elementos) < 0) return -1;
  for (int i = 0; i < elementos; ++i) {
    int v = 0;
    if (GetValueFromIndex(panel, control, i, &v) == 0 && v == valor)
      return SetCtrlVal(panel, control, valor);
  }
  const std::string texto = std::to_string(valor);
  if (InsertListItem(panel, control, -1, texto.c_str(), valor) < 0) return -1;
  return SetCtrlVal(panel, control, valor);
}
