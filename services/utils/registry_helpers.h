// Numbers and texts kept in the settings store under SOFTWARE\Zorvek1\<subkey>. Each returns
// the store's status: 0 on success, negative on failure.
#pragma once

// Size of the text buffer Quorin_GEN_Leer_char_REG fills, NUL included.
inline constexpr int kRegTextSize = 400;
// Longest key path (SOFTWARE\<program>\<subkey>) the helpers accept, NUL excluded.
inline constexpr int kRegKeyPathMax = 299;

// *out is 0 unless the value is read.
int Quorin_GEN_Leer_int_REG(const char *subkey, const char *valueName, int *out);
int Quorin_GEN_Escribir_int_REG(const char *subkey, const char *valueName, int value);
// out must hold kRegTextSize bytes; it is empty unless the whole text fits.
int Quorin_GEN_Leer_char_REG(const char *subkey, const char *valueName, char *out);
int Quorin_GEN_Escribir_char_REG(const char *subkey, const char *valueName, const char *value);
