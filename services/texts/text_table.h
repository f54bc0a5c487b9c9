// The table of every text the operator sees, by number, built from "language.ini".
#pragma once

inline constexpr int kTextTableSize = 500;

// The program's name: registry key, popup titles, the about box.
extern const char *const nombre_programa;

// The text table in use: kTextTableSize entries, each a NUL-terminated UTF-8 text.
// Entries without a text read "NO DEF". nullptr until the table is built.
extern char **etiqueta;

// Selects the built-in Russian table instead of the language file; nothing sets it.
extern int QUORIN_Idioma_RUSO;

// Builds the table for the stored language (asking on the first start). Shows its own
// messages; returns nullptr when no table was built. Tables handed out stay valid until
// the program ends, so a rebuild never frees one a caller may still read.
char **Quorin_AsignarIdioma();

int Quorin_NumeroDeIdiomas(int *count);
int Quorin_ObtenerIdiomas(char names[20][100]);
int Quorin_SeleccionarIdioma(int *number);
int Quorin_Modificar_Idioma_Seleccionado();

// Text n of the table in use, or "NO DEF" when it is out of range or no table exists.
const char *Texto(int n);
