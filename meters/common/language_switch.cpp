/*
 * Switches the program's language: it refuses while runtime fonts need a restart or the language
 * file is missing, then stores the number and rebuilds the text table from that file. Only a
 * successful build installs the table and shows a restart notice in the chosen language.
 */
#include "meters/common/language_switch.h"

#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "services/texts/language_file.h"
#include "services/texts/text_table.h"

namespace {

struct RestartNotice {
  const char *title;
  const char *text;
};

// Fixed texts in each language: the text table may not hold the new language yet.
constexpr RestartNotice kNotices[] = {
    {"Advertencia!!!", "Reiniciar el programa para aplicar los cambios"},
    {"Warning!!!", "Please, Restart the software to apply the changes"},
    {"Warning!!!", "Bitte, Starten Sie die Software, um die Änderungen zu übernehmen"},
    {"Atenção!!!", "Por favor, Reinicie o software para aplicar as alterações"},
    {"Avvertenza!!!", "Per favore, Riavviare il software per applicare le modifiche"},
};

}  // namespace

void SwitchLanguage(int number) {
  if (RuntimeFontsNeedRestart()) {
    ShowRestartForFonts();
    return;
  }
  std::string path = LanguageFilePath();
  if (!FileExists(path, nullptr)) {
    ShowFileNotFound(path);
    return;
  }
  // The number is stored before the table is built, so a missing section or a lack of memory still
  // leaves the new number stored.
  StoreLanguageNumber(number);
  char **table = nullptr;
  switch (BuildTableFromFile(number, &table)) {
    case TableLoad::kSectionMissing:
      ShowSectionNotFound();
      return;
    case TableLoad::kNoMemory:
      ShowNotEnoughMemory();
      return;
    case TableLoad::kOk:
      break;
  }
  etiqueta = table;
  // Only numbers 1 to 5 have a notice; number 3, for example, shows kNotices[2].
  if (number >= 1 && number <= 5) {
    const RestartNotice &notice = kNotices[number - 1];
    MessagePopup(notice.title, notice.text);
  }
}
