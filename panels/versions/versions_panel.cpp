/*
 * Reads the meter's firmware versions when the panel opens and shows them as two texts. The
 * record's first 8 bytes are the first version and the next 10 are the second. Each one is cut at
 * its first zero byte. It is passed through unchanged when it forms valid UTF-8; otherwise it is
 * widened byte by byte from Latin-1.
 */
#include "panels/versions/versions_panel.h"

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kLargoVersion1 = 8;
constexpr int kLargoVersion2 = 10;

// Continuation bytes that follow a UTF-8 lead byte; -1 for a byte that leads nothing.
int Continuaciones(unsigned char c) {
  // Lead bytes are 110xxxxx, 1110xxxx and 11110xxx; a stray continuation byte 10xxxxxx also gives
  // -1.
  if (c < 0x80) return 0;
  if ((c & 0xE0) == 0xC0) return 1;
  if ((c & 0xF0) == 0xE0) return 2;
  if ((c & 0xF8) == 0xF0) return 3;
  return -1;
}

bool EsUtf8(const unsigned char *b, int n) {
  for (int i = 0; i < n;) {
    const int k = Continuaciones(b[i]);
    // Rejects a sequence that runs past the text: with n = 2 and a lead byte at i = 1 needing k =
    // 1, i + k = 2 exceeds n - 1 = 1.
    if (k < 0 || i + k > n - 1) return false;
    for (int j = 1; j <= k; ++j)
      if ((b[i + j] & 0xC0) != 0x80) return false;
    i += 1 + k;
  }
  return true;
}

}  // namespace

void Zorvek1_Texto_Version(const unsigned char *bytes, int longitud, char *texto) {
  int n = 0;
  while (n < longitud && bytes[n] != 0) ++n;
  int j = 0;
  if (EsUtf8(bytes, n)) {
    for (int i = 0; i < n; ++i) texto[j++] = static_cast<char>(bytes[i]);
  } else {
    for (int i = 0; i < n; ++i) {
      const unsigned char c = bytes[i];
      if (c < 0x80) {
        texto[j++] = static_cast<char>(c);
      } else {
        // Turns one Latin-1 byte into two UTF-8 bytes, e.g. 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29
        // = 0xA9.
        texto[j++] = static_cast<char>(0xC0 | (c >> 6));
        texto[j++] = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  }
  texto[j] = '\0';
}

int Zorvek1_Versiones(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // If the read fails, the opening is undone and the panel is never displayed.
  const int propio =
      Zorvek1_Abrir_Panel(panel, PANEL_VERSION, &panel_anterior, Zorvek1_Poner_Etiquetas_VERSION);
  VersionesFirmware v{};
  if (Quorin_Zorvek1_LeerVersionesFirmware(Puerto, Identidad & 0xFF, v.bytes, Telefono, TCP_Puerto,
                                           IP) != 1) {
    Zorvek1_Abandonar_Apertura(propio, panel);
    return 0;
  }
  // Leaves room for every byte to be doubled, plus the terminator.
  char version1[2 * kLargoVersion1 + 1];
  char version2[2 * kLargoVersion2 + 1];
  Zorvek1_Texto_Version(v.bytes, kLargoVersion1, version1);
  Zorvek1_Texto_Version(v.bytes + kLargoVersion1, kLargoVersion2, version2);
  SetCtrlVal(propio, VERSION_1, version1);
  SetCtrlVal(propio, VERSION_2, version2);
  DisplayPanel(propio);
  return 0;
}

int Zorvek1_Terminar_Versiones(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, 0, panel_anterior);
  return 0;
}

void RegisterVersionsCallbacks() {
  RegisterCtrlCallback("Zorvek1_Versiones", Zorvek1_Versiones);
  RegisterCtrlCallback("Zorvek1_Terminar_Versiones", Zorvek1_Terminar_Versiones);
}
