// The password store against a settings file of the test's own, its dialogs answered by
// simulated operator actions.
#include "services/passwords/password_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"
#include "tests/support/program_folder.h"

namespace {

constexpr const char *kKey = "SOFTWARE\\Zorvek1";

class PasswordStore : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    WriteLanguages(1);
    StoreLanguage("1");
    etiqueta = Quorin_AsignarIdioma();
    ASSERT_NE(etiqueta, nullptr);
  }

  // At the dialog's wait: types `entries` into its masked fields in order, then presses OK
  // (or, with no OK button, confirms the field), the exit button, or the close box.
  enum class Leave { kOk, kExit, kCloseBox };
  void Answer(std::vector<std::string> entries, Leave leave = Leave::kOk) {
    UiTest_WhenWaiting([this, entries, leave] {
      int panel = UiTest_PanelsWithNumber(0).back();
      std::vector<int> fields, buttons;
      for (int c = 1; c < 32; ++c) {
        int kind = 0;
        if (!IsCtrlPresent(panel, c) || GetCtrlAttribute(panel, c, ATTR_CTRL_KIND, &kind) < 0)
          continue;
        if (kind == CTRL_PASSWORD) fields.push_back(c);
        if (kind == CTRL_COMMAND_BUTTON) buttons.push_back(c);
      }
      shownFields_ = static_cast<int>(fields.size());
      for (std::size_t i = 0; i < fields.size() && i < entries.size(); ++i) {
        if (fields.size() > 1 || leave != Leave::kOk) {
          SetCtrlVal(panel, fields[i], entries[i].c_str());
        } else {
          UiTest_CommitText(panel, fields[i], entries[i].c_str());
        }
      }
      char label[64];
      int exitButton = 0, okButton = 0;
      for (int b : buttons) {
        GetCtrlAttribute(panel, b, ATTR_LABEL_TEXT, label, sizeof label);
        (std::string(label) == Texto(5) ? exitButton : okButton) = b;
      }
      if (leave == Leave::kExit) UiTest_Commit(panel, exitButton);
      if (leave == Leave::kCloseBox) UiTest_CloseBox(panel);
      if (leave == Leave::kOk && fields.size() > 1) UiTest_Commit(panel, okButton);
    });
  }

  std::string Stored() {
    char text[400] = {};
    WT_RegReadString(REGKEY_HKLM, kKey, "Main", text, sizeof text, nullptr);
    return text;
  }
  int Messages() {
    int n = 0;
    for (auto &p : UiTest_Popups())
      if (p.kind == "message" && p.title == Texto(21) && p.text == Texto(214)) ++n;
    return n;
  }
  void SetPassword(const std::string &password) {
    Answer({password, password});
    ASSERT_EQ(Quorin_GEN_Annadir_Password(), 1);
    UiTest_ClearPopups();
  }

  int shownFields_ = 0;
};

TEST_F(PasswordStore, WithoutAPasswordNothingAsks) {
  for (const char *stored : {static_cast<const char *>(nullptr), ""}) {
    if (stored) WT_RegWriteString(REGKEY_HKLM, kKey, "Main", stored);
    EXPECT_EQ(Quorin_GEN_Existe_Password(), 0);
    EXPECT_EQ(Quorin_GEN_Verificar_Password(), 0);
    EXPECT_EQ(Quorin_GEN_Eliminar_Password(), 0);
    EXPECT_EQ(Quorin_GEN_Modificar_Password(), 0);
    EXPECT_TRUE(UiTest_Popups().empty());
    EXPECT_TRUE(UiTest_PanelsWithNumber(0).empty());
  }
}

TEST_F(PasswordStore, SetStoresASaltedHashOnly) {
  Answer({"first", "other"});
  EXPECT_EQ(Quorin_GEN_Annadir_Password(), 0);
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(shownFields_, 2);
  EXPECT_EQ(Quorin_GEN_Existe_Password(), 0);
  Answer({"", ""});
  EXPECT_EQ(Quorin_GEN_Annadir_Password(), 0);
  EXPECT_EQ(Quorin_GEN_Existe_Password(), 0);

  SetPassword("s3cret pass");
  EXPECT_EQ(Quorin_GEN_Existe_Password(), 1);
  std::string first = Stored();
  EXPECT_EQ(first.rfind("$y$", 0), 0u) << first;
  EXPECT_EQ(first.find("s3cret"), std::string::npos);
  EXPECT_LT(first.size(), 300u);
  EXPECT_EQ(Quorin_GEN_Annadir_Password(), -1);  // no dialog: one is set
  EXPECT_EQ(UiTest_PendingActions(), 0);

  // The same password again gets a fresh salt.
  Answer({"s3cret pass"});
  ASSERT_EQ(Quorin_GEN_Eliminar_Password(), 1);
  SetPassword("s3cret pass");
  EXPECT_NE(Stored(), first);
}

TEST_F(PasswordStore, CheckTellsRightFromWrongAndExit) {
  SetPassword("right");
  Answer({"right"});
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), 0);
  EXPECT_EQ(shownFields_, 1);
  Answer({"wrong"});
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), -1);
  EXPECT_EQ(Messages(), 1);
  Answer({"right"}, Leave::kExit);
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), -1);
  Answer({"right"}, Leave::kCloseBox);
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), -1);
  EXPECT_EQ(Messages(), 1);
  EXPECT_TRUE(UiTest_PanelsWithNumber(0).empty());
  EXPECT_EQ(GetActivePopup(), 0);
}

TEST_F(PasswordStore, ChangeNeedsTheOldOneAndTwoEqualNewOnes) {
  SetPassword("old");
  for (const auto &entries : std::vector<std::vector<std::string>>{
           {"old", "", ""}, {"old", "new", "nwe"}, {"bad", "new", "new"}}) {
    Answer(entries);
    EXPECT_EQ(Quorin_GEN_Modificar_Password(), -1) << entries[0] << entries[1] << entries[2];
  }
  EXPECT_EQ(Messages(), 3);
  EXPECT_EQ(shownFields_, 3);
  Answer({"old"});
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), 0);

  Answer({"old", "new", "new"});
  EXPECT_EQ(Quorin_GEN_Modificar_Password(), 1);
  Answer({"old"});
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), -1);
  Answer({"new"});
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), 0);
}

TEST_F(PasswordStore, RemoveNeedsThePassword) {
  SetPassword("right");
  Answer({"wrong"});
  EXPECT_EQ(Quorin_GEN_Eliminar_Password(), -1);
  EXPECT_EQ(Quorin_GEN_Existe_Password(), 1);
  Answer({"right"});
  EXPECT_EQ(Quorin_GEN_Eliminar_Password(), 1);
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), 0);
}

// A damaged value must not open what the password protects, nor let a new one be set.
TEST_F(PasswordStore, AnUnreadableValueFailsEveryCheck) {
  for (int damage = 0; damage < 3; ++damage) {
    SCOPED_TRACE(damage);
    WT_RegDeleteValue(REGKEY_HKLM, kKey, "Main");
    if (damage == 0) WT_RegWriteString(REGKEY_HKLM, kKey, "Main", "plain text, no hash");
    if (damage == 1) WT_RegWriteULong(REGKEY_HKLM, kKey, "Main", 1234);
    if (damage == 2) WT_RegWriteString(REGKEY_HKLM, kKey, "Main", std::string(350, '$').c_str());
    EXPECT_EQ(Quorin_GEN_Existe_Password(), 1);
    Answer({"plain text, no hash"});
    EXPECT_EQ(Quorin_GEN_Verificar_Password(), -1);
    Answer({""});
    EXPECT_EQ(Quorin_GEN_Eliminar_Password(), -1);
    EXPECT_EQ(Quorin_GEN_Annadir_Password(), -1);
  }
}

TEST_F(PasswordStore, AFailedWriteIsAFailure) {
  // A folder where the settings file should be: it cannot be written.
  std::string blocked = folder_ + "/blocked";
  std::filesystem::create_directories(blocked);
  SetSettingsFilePath(blocked);
  Answer({"pw", "pw"});
  EXPECT_EQ(Quorin_GEN_Annadir_Password(), 0);
  EXPECT_EQ(Quorin_GEN_Existe_Password(), 0);
}

}  // namespace
