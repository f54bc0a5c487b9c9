// Loading steps shared by the start-up and the language switch: the run time's font
// values, the language file's place, and one language's section turned into a table.
#pragma once

#include <string>

// Settings key of the user-interface run time's font values.
extern const char *const kRuntimeFontKey;

// Reads DialogFontName; when it is set, writes `replacement` to the five font values (in
// their fixed order) and returns true: the caller asks for a restart.
bool RuntimeFontsNeedRestart();
// Writes `text` to the five font values, in order.
void WriteRuntimeFonts(const char *text);
std::string RuntimeDialogFont();

void ShowRestartForFonts();

// "<program folder>/language.ini".
std::string LanguageFilePath();

// The settings key of the stored language ("SOFTWARE\<program>\Language").
std::string LanguageSettingsKey();
void StoreLanguageNumber(int number);

enum class TableLoad { kOk, kSectionMissing, kNoMemory };
// Builds a new table for language `number` (1-based section of the file). On kOk *table
// is a table that lives until the program ends.
TableLoad BuildTableFromFile(int number, char ***table);
// Builds the table from a list of texts (the built-in Russian table).
TableLoad BuildTableFromTexts(const char *const *texts, int count, char ***table);

// The "Error" popups of the loading steps, with the mouse cursor set back first.
void ShowFileNotFound(const std::string &path);
void ShowSectionNotFound();
void ShowNotEnoughMemory();
