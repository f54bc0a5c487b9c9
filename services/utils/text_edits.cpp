#include "services/utils/text_edits.h"

#include <cstring>

void Quorin_GEN_recortar_texto(char *text) {
  if (text == nullptr) return;
  for (std::size_t i = std::strlen(text); i > 1 && text[i - 1] == ' '; --i) text[i - 1] = '\0';
}

void Quorin_GEN_agregar_espacios(char *text, int width) {
  if (text == nullptr) return;
  Quorin_GEN_recortar_texto(text);
  const std::size_t length = std::strlen(text);
  if (width < 0 || length >= static_cast<std::size_t>(width)) return;
  // The aligned text has to fit the working text with its NUL; a wider field is left alone
  // rather than written past it.
  if (width >= kAlignWorkSize) return;
  char work[kAlignWorkSize];
  const std::size_t blanks = static_cast<std::size_t>(width) - length;
  std::memset(work, ' ', blanks);
  std::memcpy(work + blanks, text, length + 1);
  std::memcpy(text, work, static_cast<std::size_t>(width) + 1);
}

void Quorin_GEN_Cambia_Puntos_por_Comas(char *text) {
  if (text == nullptr) return;
  for (char *p = text; *p != '\0'; ++p) {
    if (*p == '.') *p = ',';
  }
}

void Quorin_GEN_Quitar_caracter_a_texto(const char *character, char *text) {
  // An empty character text names nothing to remove (and must not match the terminator).
  if (character == nullptr || character[0] == '\0' || text == nullptr) return;
  for (char *p = text; *p != '\0'; ++p) {
    if (*p == character[0]) *p = ' ';
  }
}
