/*
 * Builds the text tables the program reads by number, and handles the run-time font values.
 * BuildTableFromFile and BuildTableFromTexts both take a table from NewTable, already filled with
 * "NO DEF" and kept in AllTables. Each overwrites the entries it has, then calls Publish for the
 * char** view. The font helpers read and write five values under kRuntimeFontKey, and the Show
 * functions give these steps' error popups.
 */
#include "services/texts/language_file.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/ini/ini_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

const char *const kRuntimeFontKey = "SOFTWARE\\National Instruments\\CVI Run-Time Engine\\cvirte";

namespace {

constexpr const char *kFontValues[] = {"MessageBoxFontName", "AppFontName", "DialogFontName",
                                       "MenuFontName", "EditorFontName"};

// Tables are never freed: a caller higher up the stack may still hold the previous one
// when the language is switched.
struct StoredTable {
  std::vector<std::string> texts;
  std::vector<char *> pointers;
};
// A function-local static, built on first use and never cleared, so every published table stays
// alive.
std::vector<std::unique_ptr<StoredTable>> &AllTables() {
  static std::vector<std::unique_ptr<StoredTable>> tables;
  return tables;
}

// On bad_alloc, *out is left as it was and nothing is kept.
TableLoad NewTable(StoredTable **out) {
  try {
    auto table = std::make_unique<StoredTable>();
    table->texts.assign(kTextTableSize, "NO DEF");
    table->pointers.resize(kTextTableSize);
    *out = table.get();
    AllTables().push_back(std::move(table));
    return TableLoad::kOk;
  } catch (const std::bad_alloc &) {
    return TableLoad::kNoMemory;
  }
}

// Each pointer aims into its own string's buffer, so Publish must come after all texts are set:
// assigning a string later may move that buffer.
char **Publish(StoredTable *table) {
  for (int i = 0; i < kTextTableSize; ++i)
    table->pointers[static_cast<std::size_t>(i)] = table->texts[static_cast<std::size_t>(i)].data();
  return table->pointers.data();
}

}  // namespace

// Empty when the value cannot be read, and also when it is stored empty.
std::string RuntimeDialogFont() {
  char font[301];
  if (WT_RegReadString(REGKEY_HKLM, kRuntimeFontKey, "DialogFontName", font, sizeof font,
                       nullptr) < 0)
    return {};
  return font;
}

void WriteRuntimeFonts(const char *text) {
  for (const char *name : kFontValues) WT_RegWriteString(REGKEY_HKLM, kRuntimeFontKey, name, text);
}

// Clears all five values when a dialog font is set, so the next start finds none and loads the
// file.
bool RuntimeFontsNeedRestart() {
  if (RuntimeDialogFont().empty()) return false;
  WriteRuntimeFonts("");
  return true;
}

void ShowRestartForFonts() {
  MessagePopup("Restart", "You must restart your software\nto apply language configuration");
}

std::string LanguageFilePath() { return JoinPath(GetProjectDir(), "language.ini"); }

std::string LanguageSettingsKey() { return std::string("SOFTWARE\\") + nombre_programa + "\\Language"; }

void StoreLanguageNumber(int number) {
  WT_RegWriteString(REGKEY_HKLM, LanguageSettingsKey().c_str(), "Language",
                    std::to_string(number).c_str());
}

TableLoad BuildTableFromFile(int number, char ***table) {
  IniText ini = Ini_New(0);
  Ini_ReadFromFile(ini, LanguageFilePath().c_str());
  std::string section;
  if (!Ini_NthSectionName(ini, number, &section)) {
    Ini_Dispose(ini);
    return TableLoad::kSectionMissing;
  }
  StoredTable *stored = nullptr;
  if (NewTable(&stored) != TableLoad::kOk) {
    Ini_Dispose(ini);
    return TableLoad::kNoMemory;
  }
  for (int i = 0; i < kTextTableSize; ++i) {
    char key[8];
    // Keys are four digits, so entry 7 is read from key 0007. Reading stops at the first missing
    // key, and every later entry keeps NO DEF.
    std::snprintf(key, sizeof key, "%04d", i);
    std::string text;
    if (!Ini_GetStringCopy(ini, section.c_str(), key, &text)) break;
    stored->texts[static_cast<std::size_t>(i)] = std::move(text);
  }
  Ini_Dispose(ini);
  *table = Publish(stored);
  return TableLoad::kOk;
}

TableLoad BuildTableFromTexts(const char *const *texts, int count, char ***table) {
  StoredTable *stored = nullptr;
  if (NewTable(&stored) != TableLoad::kOk) return TableLoad::kNoMemory;
  // Entries past count keep NO DEF: the 378 Russian texts fill 0 to 377, and 378 to 499 read NO
  // DEF.
  for (int i = 0; i < count && i < kTextTableSize; ++i)
    stored->texts[static_cast<std::size_t>(i)] = texts[i];
  *table = Publish(stored);
  return TableLoad::kOk;
}

void ShowFileNotFound(const std::string &path) {
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  MessagePopup("Error", ("File not found : " + path).c_str());
}

void ShowSectionNotFound() {
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  MessagePopup("Error",
               ("Language section not found at : " + LanguageFilePath()).c_str());
}

void ShowNotEnoughMemory() {
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  MessagePopup("Error", "Not enough memory");
}
