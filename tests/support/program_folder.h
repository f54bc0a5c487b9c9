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
