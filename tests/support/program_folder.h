// A program folder of a test's own: the panel file, a language file written by the test,
// and a settings file of its own, so start-up and language paths run for real.
#pragma once

#include <gtest/gtest.h>

#include <string>

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Writes language.ini with `sections` sections named L1, L2, ...; section k holds the
  // keys 0000..0428 with the texts "L<k>-<n>".
  void WriteLanguages(int sections);
  void WriteLanguageFile(const std::string &bytes);
  void RemoveLanguageFile();
  void StoreLanguage(const char *text);
  std::string StoredLanguage();  // "" when there is none
  void SetDialogFont(const char *font);
  std::string Font(const char *name);

  // Answers the first-start dialog at the next wait: picks `number` and presses OK, or
  // presses Quit when number is -1.
  void AnswerLanguageDialog(int number);

 protected:
  std::string folder_;
  std::string settings_;
  std::string previousSettings_;
  char **previousTable_ = nullptr;
};

// A program folder of a test's own with a copy of the build's panel file in which one
// control of one panel starts with another value, so a test sees whether the program sets
// that control itself. It is the program folder while the object lives.
class EditedPanelFile {
 public:
  EditedPanelFile(int panel, int control, double value);
  ~EditedPanelFile();
  EditedPanelFile(const EditedPanelFile &) = delete;
  EditedPanelFile &operator=(const EditedPanelFile &) = delete;
  // False when the panel file could not be read or holds no such control.
  bool Ready() const { return ready_; }

 private:
  std::string folder_;
  std::string previous_;
  bool ready_ = false;
};
