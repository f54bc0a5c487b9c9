// In-place edits of the caller's NUL-terminated texts.
#pragma once

// Room of the working text that right-aligning builds in: widths and trimmed lengths must
// stay below it.
inline constexpr int kAlignWorkSize = 112;

// Removes trailing blanks, never character 0: a text of blanks keeps one.
void Quorin_GEN_recortar_texto(char *text);
// Trims, then right-aligns in a field of `width` characters; text must hold width + 1
// bytes. A text as long as the field, or a field the working text cannot hold, stays as
// trimmed.
void Quorin_GEN_agregar_espacios(char *text, int width);
void Quorin_GEN_Cambia_Puntos_por_Comas(char *text);
// Replaces every occurrence of character[0] in text by a blank.
void Quorin_GEN_Quitar_caracter_a_texto(const char *character, char *text);
