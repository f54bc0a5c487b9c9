/*
 * Reads and writes numbers and texts in the settings store under HKLM. ProgramKey builds the full
 * key path that each of the four helpers needs before calling the store, and a path it rejects
 * ends the call with REG_ERR_BAD_ARGUMENT. Numbers pass through 32 bits both ways, so a negative
 * int survives the store's unsigned values.
 */
#include "services/utils/registry_helpers.h"

#include <cstdint>
#include <cstdio>

#include "platform/settings/settings_store.h"
#include "services/texts/text_table.h"

namespace {

// Fills key with SOFTWARE\<program>\<subkey>; false when the subkey is missing or the path
// would not stay below the key length the store accepts.
bool ProgramKey(const char *subkey, char (&key)[kRegKeyPathMax + 1]) {
  if (subkey == nullptr) return false;
  // snprintf returns the length the whole path would have, so a path longer than 299 characters is
  // truncated in key but still rejected by the length check.
  const int length = std::snprintf(key, sizeof key, "SOFTWARE\\%s\\%s", nombre_programa, subkey);
  return length >= 0 && length <= kRegKeyPathMax;
}

}  // namespace

int Quorin_GEN_Leer_int_REG(const char *subkey, const char *valueName, int *out) {
  if (out == nullptr) return REG_ERR_BAD_ARGUMENT;
  *out = 0;
  char key[kRegKeyPathMax + 1];
  if (!ProgramKey(subkey, key) || valueName == nullptr) return REG_ERR_BAD_ARGUMENT;
  unsigned long number = 0;
  const int status = WT_RegReadULong(REGKEY_HKLM, key, valueName, &number);
  // Stored as 32 bits: a negative number written earlier comes back as itself.
  if (status == REG_OK) *out = static_cast<int>(static_cast<std::uint32_t>(number));
  return status;
}

int Quorin_GEN_Escribir_int_REG(const char *subkey, const char *valueName, int value) {
  char key[kRegKeyPathMax + 1];
  if (!ProgramKey(subkey, key) || valueName == nullptr) return REG_ERR_BAD_ARGUMENT;
  // A negative value is stored as its 32-bit pattern: -1 becomes 0xFFFFFFFF, which the read above
  // turns back into -1.
  return WT_RegWriteULong(REGKEY_HKLM, key, valueName,
                          static_cast<unsigned long>(static_cast<std::uint32_t>(value)));
}

int Quorin_GEN_Leer_char_REG(const char *subkey, const char *valueName, char *out) {
  if (out == nullptr) return REG_ERR_BAD_ARGUMENT;
  out[0] = '\0';
  char key[kRegKeyPathMax + 1];
  if (!ProgramKey(subkey, key) || valueName == nullptr) return REG_ERR_BAD_ARGUMENT;
  // The store is given the whole kRegTextSize buffer; on any failure the text is emptied again.
  const int status = WT_RegReadString(REGKEY_HKLM, key, valueName, out, kRegTextSize, nullptr);
  if (status != REG_OK) out[0] = '\0';
  return status;
}

int Quorin_GEN_Escribir_char_REG(const char *subkey, const char *valueName, const char *value) {
  char key[kRegKeyPathMax + 1];
  if (!ProgramKey(subkey, key) || valueName == nullptr || value == nullptr) {
    return REG_ERR_BAD_ARGUMENT;
  }
  return WT_RegWriteString(REGKEY_HKLM, key, valueName, value);
}
