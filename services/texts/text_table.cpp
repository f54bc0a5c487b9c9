#include "services/texts/text_table.h"

#include <cctype>
#include <string>

#include "platform/files/files.h"
#include "platform/ini/ini_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "services/texts/language_file.h"
#include "services/texts/russian_texts.h"
#include "services/texts/text_bounds.h"

const char *const nombre_programa = "Zorvek1";
char **etiqueta = nullptr;
int QUORIN_Idioma_RUSO = 0;

namespace {

IniText ReadLanguageFile() {
  IniText ini = Ini_New(0);
  Ini_ReadFromFile(ini, LanguageFilePath().c_str());  // unreadable counts as no sections
  return ini;
}

// Leading blanks skipped, digits up to the first other character, 0 when there are none.
int LeadingNumber(const char *text) {
  while (*text == ' ' || *text == '\t') ++text;
  long long n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    n = n * 10 + (*text - '0');
    if (n > 1000000) return 1000000;  // far above any section count
  }
  return static_cast<int>(n);
}

// The stored language number, or -1 when the value cannot be read (missing, not a
// text, or longer than 15 characters).
int StoredLanguageNumber() {
  char text[16];
  if (WT_RegReadString(REGKEY_HKLM, LanguageSettingsKey().c_str(), "Language", text, sizeof text,
                       nullptr) < 0)
    return -1;
  return LeadingNumber(text);
}

char **BuildRussianTable() {
  if (RuntimeDialogFont().empty()) {
    WriteRuntimeFonts("Arial CYR");
    ShowRestartForFonts();
    return nullptr;
  }
  char **table = nullptr;
  if (BuildTableFromTexts(kRussianTexts, 378, &table) != TableLoad::kOk) {
    ShowNotEnoughMemory();
    return nullptr;
  }
  return table;
}

}  // namespace

char **Quorin_AsignarIdioma() {
  if (QUORIN_Idioma_RUSO) return BuildRussianTable();
  if (RuntimeFontsNeedRestart()) {
    ShowRestartForFonts();
    return nullptr;
  }
  std::string path = LanguageFilePath();
  if (!FileExists(path, nullptr)) {
    ShowFileNotFound(path);
    return nullptr;
  }
  int sections = 0;
  Quorin_NumeroDeIdiomas(&sections);
  int n = StoredLanguageNumber();
  if (n < 1 || n > sections) {
    if (Quorin_SeleccionarIdioma(&n) == -1) return nullptr;
    // A file without sections leaves the dialog empty, and its OK gives no language: the
    // stored choice is replaced only by one the file holds.
    if (n >= 1 && n <= sections) StoreLanguageNumber(n);
  }
  char **table = nullptr;
  switch (BuildTableFromFile(n, &table)) {
    case TableLoad::kOk:
      return table;
    case TableLoad::kSectionMissing:
      ShowSectionNotFound();
      return nullptr;
    case TableLoad::kNoMemory:
      ShowNotEnoughMemory();
      return nullptr;
  }
  return nullptr;
}

int Quorin_NumeroDeIdiomas(int *count) {
  IniText ini = ReadLanguageFile();
  if (count) *count = Ini_NumberOfSections(ini);
  Ini_Dispose(ini);
  return 0;
}

int Quorin_ObtenerIdiomas(char names[20][100]) {
  IniText ini = ReadLanguageFile();
  int sections = Ini_NumberOfSections(ini);
  for (int i = 0; i < sections && i < 20; ++i) {
    std::string name;
    Ini_NthSectionName(ini, i + 1, &name);
    CopyTextBounded(name, names[i], 100);
  }
  Ini_Dispose(ini);
  return 0;
}

const char *Texto(int n) {
  if (!etiqueta || n < 0 || n >= kTextTableSize) return "NO DEF";
  return etiqueta[n];
}
