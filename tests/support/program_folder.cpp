/*
 * ProgramFolderTest gives each test a fresh temporary program folder holding a copy of the panel
 * file and a settings file of its own. Afterwards it restores the project folder, the settings
 * path and the text table. Helpers write or remove language.ini there, read and write the stored
 * language and fonts through the registry calls, and queue an answer to the language dialog.
 * EditedPanelFile copies the build's panel file JSON with one control value changed, and its
 * folder is the project folder while the object lives.
 */
#include "tests/support/program_folder.h"

#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/files/files.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/language_file.h"
#include "services/texts/text_table.h"

namespace fs = std::filesystem;

void ProgramFolderTest::SetUp() {
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Names of parameterized tests contain '/', which would otherwise make nested paths;
  // "Suite/P.Test/0" becomes "Suite_P.Test_0".
  for (char &c : name)
    if (c == '/') c = '_';
  folder_ = ::testing::TempDir() + "zorvek1-" + std::to_string(getpid()) + "-" + name;
  // Removing first clears a folder left by an earlier run with the same process id and name.
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  for (const char *file : {"Zorvek1.uir"})
    fs::copy_file(std::string(ZORVEK_BIN_DIR) + "/" + file, folder_ + "/" + file);
  SetProjectDir(folder_);
  previousSettings_ = SettingsFilePath();
  settings_ = folder_ + "/settings.json";
  SetSettingsFilePath(settings_);
  // Saved so a test that installs another table gets the previous one back in TearDown.
  previousTable_ = etiqueta;
  UiTest_ClearPopups();
  UiTest_ClearActions();
  UiTest_ResetFailedCalls();
}

void ProgramFolderTest::TearDown() {
  UiTest_ClearActions();
  while (GetActivePopup()) RemovePopup(REMOVE_CURRENT_POPUP);
  for (int built : UiTest_PanelsWithNumber(0)) DiscardPanel(built);
  etiqueta = previousTable_;
  SetSettingsFilePath(previousSettings_);
  SetProjectDir(ZORVEK_BIN_DIR);
  fs::remove_all(folder_);
}

// WriteLanguages(2) writes [L1] with 0000=L1-0 through 0428=L1-428, then [L2] likewise, 429 keys
// per section.
void ProgramFolderTest::WriteLanguages(int sections) {
  std::string bytes = "; test languages\n";
  for (int k = 1; k <= sections; ++k) {
    bytes += "[L" + std::to_string(k) + "]\n";
    for (int n = 0; n <= 428; ++n) {
      char line[32];
      std::snprintf(line, sizeof line, "%04d=L%d-%d\n", n, k, n);
      bytes += line;
    }
  }
  WriteLanguageFile(bytes);
}

void ProgramFolderTest::WriteLanguageFile(const std::string &bytes) {
  // Written in binary mode, so the bytes land exactly as given.
  std::ofstream(folder_ + "/language.ini", std::ios::binary) << bytes;
}

void ProgramFolderTest::RemoveLanguageFile() { fs::remove(folder_ + "/language.ini"); }

void ProgramFolderTest::StoreLanguage(const char *text) {
  WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", text);
}

std::string ProgramFolderTest::StoredLanguage() {
  char text[64];
  // A failed read gives "".
  if (WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", text, sizeof text,
                       nullptr) < 0)
    return "";
  return text;
}

void ProgramFolderTest::SetDialogFont(const char *font) {
  WT_RegWriteString(REGKEY_HKLM, kRuntimeFontKey, "DialogFontName", font);
}

std::string ProgramFolderTest::Font(const char *name) {
  char text[301];
  // "<missing>" tells an absent value apart from an empty one.
  if (WT_RegReadString(REGKEY_HKLM, kRuntimeFontKey, name, text, sizeof text, nullptr) < 0)
    return "<missing>";
  return text;
}

void ProgramFolderTest::AnswerLanguageDialog(int number) {
  // Runs at the next wait, on the newest dialog numbered 0. A negative number presses Quit, 0
  // presses OK without picking, and any other number picks that entry first; a failed ASSERT
  // returns from this callback only.
  UiTest_WhenWaiting([number] {
    std::vector<int> dialogs = UiTest_PanelsWithNumber(0);
    ASSERT_FALSE(dialogs.empty()) << "no language dialog is up";
    int dialog = dialogs.back();
    char title[64];
    GetPanelAttribute(dialog, ATTR_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "Idioma / Language");
    // Controls of the dialog in the order it builds them: list, OK, Quit.
    constexpr int kList = 2, kOk = 3, kQuit = 4;
    if (number < 0) {
      UiTest_Commit(dialog, kQuit);
      return;
    }
    if (number > 0) UiTest_CommitValue(dialog, kList, number);
    UiTest_Commit(dialog, kOk);
  });
}

namespace {

// Sets the value of `control` of `panel` in the panel file's JSON; false when there is none.
bool SetControlValue(QJsonObject &file, int panel, int control, double value) {
  // Qt JSON values are copies, so each edited level is written back from the control up to the
  // file; without that the change is lost.
  QJsonArray panels = file.value("panels").toArray();
  for (qsizetype p = 0; p < panels.size(); ++p) {
    QJsonObject panelObject = panels[p].toObject();
    if (panelObject.value("number").toInt() != panel) continue;
    QJsonArray controls = panelObject.value("controls").toArray();
    for (qsizetype c = 0; c < controls.size(); ++c) {
      QJsonObject controlObject = controls[c].toObject();
      if (controlObject.value("number").toInt() != control) continue;
      controlObject["value"] = value;
      controls[c] = controlObject;
      panelObject["controls"] = controls;
      panels[p] = panelObject;
      file["panels"] = panels;
      return true;
    }
  }
  return false;
}

}  // namespace

// ready_ is set only at the end, so after any failure the project folder is unchanged.
EditedPanelFile::EditedPanelFile(int panel, int control, double value) {
  folder_ = ::testing::TempDir() + "zorvek1-panel-file-" + std::to_string(getpid());
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  QFile original(QString::fromStdString(std::string(ZORVEK_BIN_DIR) + "/Zorvek1.uir"));
  if (!original.open(QIODevice::ReadOnly)) return;
  QJsonObject file = QJsonDocument::fromJson(original.readAll()).object();
  if (!SetControlValue(file, panel, control, value)) return;
  QFile copy(QString::fromStdString(folder_ + "/Zorvek1.uir"));
  if (!copy.open(QIODevice::WriteOnly)) return;
  copy.write(QJsonDocument(file).toJson());
  copy.close();
  previous_ = GetProjectDir();
  SetProjectDir(folder_);
  ready_ = true;
}

EditedPanelFile::~EditedPanelFile() {
  if (ready_) SetProjectDir(previous_);
  // The folder is removed even when the edit never became ready.
  fs::remove_all(folder_);
}
