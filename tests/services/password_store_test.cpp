// The password store against a settings file of the test's own, its dialogs answered by
// simulated operator actions.
#include "services/passwords/password_store.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypt/password_hash.h"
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
  // Messages that say no password can be checked, and why.
  int Explained() {
    int n = 0;
    for (auto &p : UiTest_Popups())
      n += p.kind == "message" && p.title == Texto(21) &&
           p.text.find("no password can be checked") != std::string::npos;
    return n;
  }
  // A dialog that should not come is answered all the same, so a wrong store fails the
  // test instead of waiting.
  int Check(int (*operation)(), std::vector<std::string> entries) {
    Answer(entries);
    int result = operation();
    UiTest_ClearActions();
    return result;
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

TEST_F(PasswordStore, AFailedWriteIsAFailure) {
  // A folder where the settings file should be: it can be neither read nor written, so
  // whatever password it may hold stays unknown.
  std::string blocked = folder_ + "/blocked";
  std::filesystem::create_directories(blocked);
  SetSettingsFilePath(blocked);
  Answer({"pw", "pw"});
  EXPECT_EQ(Quorin_GEN_Annadir_Password(), 0);
  EXPECT_EQ(Quorin_GEN_Existe_Password(), 1);
  EXPECT_EQ(Quorin_GEN_Verificar_Password(), -1);
  EXPECT_EQ(UiTest_PendingActions(), 0) << "no dialog";
}

// The settings holding the password could not be read this run: whatever they held, no
// check passes, and each says why, until they are readable again or a new password is set.
class LostSettings : public PasswordStore {
 protected:
  // Keeps a copy of the settings as they are, then cuts the file short.
  void Damage() {
    kept_ = folder_ + "/kept.json";
    shownFields_ = 0;
    std::filesystem::remove(kept_);
    std::filesystem::copy_file(settings_, kept_);
    std::filesystem::resize_file(settings_, std::filesystem::file_size(settings_) / 2);
  }
  // The operator puts the kept copy back in place.
  void PutBack() {
    const std::string copy = settings_ + ".copy";
    std::filesystem::copy_file(kept_, copy);
    std::filesystem::rename(copy, settings_);
  }
  std::string kept_;
};

TEST_F(LostSettings, EveryCheckFailsAndSaysWhyUntilTheFileIsBack) {
  SetPassword("right");
  Damage();
  EXPECT_EQ(Quorin_GEN_Existe_Password(), 1);
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"right"}), -1);
  EXPECT_EQ(Check(Quorin_GEN_Eliminar_Password, {"right"}), -1);
  EXPECT_EQ(Check(Quorin_GEN_Modificar_Password, {"right", "new", "new"}), -1);
  EXPECT_EQ(Explained(), 3);
  EXPECT_EQ(shownFields_, 0) << "no password dialog";
  for (auto &p : UiTest_Popups()) EXPECT_EQ(p.text.find("right"), std::string::npos) << p.text;

  // Other settings saved meanwhile hold defaults, not the password that was lost.
  StoreLanguage("1");
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"right"}), -1);
  EXPECT_EQ(Explained(), 4);

  PutBack();
  UiTest_ClearPopups();
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"wrong"}), -1);
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"right"}), 0);
  EXPECT_EQ(Explained(), 0);
}

TEST_F(LostSettings, ANewPasswordOpensTheStoreAgain) {
  SetPassword("first");
  Damage();
  Answer({"second", "second"});
  EXPECT_EQ(Quorin_GEN_Annadir_Password(), 1);
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"first"}), -1);
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"second"}), 0);

  // A second loss in the same run closes it again.
  Damage();
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"second"}), -1);
  EXPECT_EQ(Explained(), 1);
}

// An edited hash whose cost settings were raised would hold the interface for seconds and
// take gigabytes at each check: only hashes no dearer than the store's own are checked.
TEST_F(PasswordStore, AHashDearerThanTheStoresOwnIsRefused) {
  SetPassword("right");
  struct Case {
    int cost;  // libxcrypt's yescrypt cost; the store writes the default (0, which is 5)
    int check;
  };
  for (Case c : {Case{3, 0}, Case{5, 0}, Case{6, -1}}) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    ASSERT_NE(crypt_gensalt_rn("$y$", c.cost, nullptr, 0, salt, sizeof salt), nullptr);
    crypt_data area{};
    const char *hash = crypt_r("right", salt, &area);
    ASSERT_EQ(hash[0], '$');
    WT_RegWriteString(REGKEY_HKLM, kKey, "Main", hash);
    UiTest_ClearPopups();
    EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"right"}), c.check) << hash;
    EXPECT_EQ(Explained(), c.check == 0 ? 0 : 1) << "refused as a damaged entry";
  }
}

// The password's place in a readable settings file, as the file would hold it after an
// edit or a fault. Only a missing entry (or the empty text a removal writes) means that no
// password is set; anything else that is not a hash the store writes fails closed, with
// the message of lost settings, until a new password replaces it.
struct Entry {
  const char *name;
  bool damaged;
  // The program's key as JSON text; "%HASH%" stands for a real hash of "right", "%HEAD%"
  // and "%TAIL%" for its first and second half, "%LONG%" for 320 letters.
  const char *key;
};

void PrintTo(const Entry &e, std::ostream *os) { *os << e.name; }

// A settings file in which the program's key has been edited.
class EditedEntry : public LostSettings {
 protected:
  // Replaces the program's key in the settings file with the JSON `text` (through a
  // rename, as a save does), or removes it when text is empty.
  void WriteKey(std::string text) {
    if (const auto at = text.find("%HASH%"); at != std::string::npos) text.replace(at, 6, hash_);
    if (const auto at = text.find("%HEAD%"); at != std::string::npos)
      text.replace(at, 6, hash_.substr(0, hash_.size() / 2));
    if (const auto at = text.find("%TAIL%"); at != std::string::npos)
      text.replace(at, 6, hash_.substr(hash_.size() / 2));
    if (const auto at = text.find("%LONG%"); at != std::string::npos)
      text.replace(at, 6, std::string(320, 'a'));  // past the 300 bytes the store reads
    if (text.empty()) return ReplaceKey(QJsonValue(QJsonValue::Undefined));
    const QJsonDocument key =
        QJsonDocument::fromJson(QByteArray::fromStdString("{\"k\": " + text + "}"));
    ASSERT_TRUE(key.isObject()) << text;
    ReplaceKey(key.object().value("k"));
  }
  // Stores `bytes` as the text of `Main`, NULs and all.
  void WriteMain(const std::string &bytes) {
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    ReplaceKey(QJsonObject{{"Main", QJsonObject{{"type", "string"}, {"value", text}}}});
  }
  void ReplaceKey(const QJsonValue &key) {
    QFile in(QString::fromStdString(settings_));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QJsonObject all = QJsonDocument::fromJson(in.readAll()).object();
    in.close();
    ASSERT_FALSE(all.isEmpty()) << "the other settings are kept";
    all.remove("HKLM\\SOFTWARE\\Zorvek1");
    if (!key.isUndefined()) all["HKLM\\SOFTWARE\\Zorvek1"] = key;
    const std::string edited = settings_ + ".edited";
    QFile out(QString::fromStdString(edited));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(all).toJson());
    out.close();
    std::filesystem::rename(edited, settings_);
  }
  std::string hash_;
};

class PasswordEntry : public EditedEntry, public ::testing::WithParamInterface<Entry> {};

TEST_P(PasswordEntry, OnlyAMissingEntryMeansNoPassword) {
  SetPassword("right");
  hash_ = Stored();
  ASSERT_EQ(hash_.rfind("$y$", 0), 0u);
  WriteKey(GetParam().key);
  shownFields_ = 0;
  const bool damaged = GetParam().damaged;
  EXPECT_EQ(Quorin_GEN_Existe_Password(), damaged ? 1 : 0);
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"right"}), damaged ? -1 : 0);
  EXPECT_EQ(Check(Quorin_GEN_Eliminar_Password, {"right"}), damaged ? -1 : 0);
  EXPECT_EQ(Check(Quorin_GEN_Modificar_Password, {"right", "new", "new"}), damaged ? -1 : 0);
  EXPECT_EQ(Explained(), damaged ? 3 : 0);
  EXPECT_EQ(Messages(), 0) << "not told that the password was wrong";
  EXPECT_EQ(shownFields_, 0) << "no password dialog";
  UiTest_ClearPopups();

  // A new password replaces the entry, whatever it was.
  Answer({"second", "second"});
  EXPECT_EQ(Quorin_GEN_Annadir_Password(), 1);
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"right"}), -1);
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"second"}), 0);
  EXPECT_EQ(Explained(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PasswordEntry,
    ::testing::Values(
        Entry{"no_key", false, ""}, Entry{"no_value", false, R"({})"},
        Entry{"removed", false, R"({"Main": {"type": "string", "value": ""}})"},
        Entry{"key_number", true, R"(5)"}, Entry{"key_text", true, R"("%HASH%")"},
        Entry{"key_array", true, R"([{"Main": {"type": "string", "value": "%HASH%"}}])"},
        Entry{"key_null", true, R"(null)"}, Entry{"key_true", true, R"(true)"},
        Entry{"value_number", true, R"({"Main": 1234})"},
        Entry{"value_bare_hash", true, R"({"Main": "%HASH%"})"},
        Entry{"value_array", true, R"({"Main": []})"},
        Entry{"value_null", true, R"({"Main": null})"},
        Entry{"value_empty_object", true, R"({"Main": {}})"},
        Entry{"no_text", true, R"({"Main": {"type": "string"}})"},
        Entry{"no_type", true, R"({"Main": {"value": "%HASH%"}})"},
        Entry{"unknown_type", true, R"({"Main": {"type": "binary", "value": "%HASH%"}})"},
        Entry{"text_a_number", true, R"({"Main": {"type": "string", "value": 0}})"},
        Entry{"text_null", true, R"({"Main": {"type": "string", "value": null}})"},
        Entry{"text_an_object", true, R"({"Main": {"type": "string", "value": {}}})"},
        Entry{"number_entry", true, R"({"Main": {"type": "number", "value": 1234}})"},
        Entry{"plain_text", true, R"({"Main": {"type": "string", "value": "right"}})"},
        Entry{"cut_hash", true, R"({"Main": {"type": "string", "value": "$y$j9T$abc"}})"},
        Entry{"hash_with_blank", true, R"({"Main": {"type": "string", "value": " %HASH%"}})"},
        Entry{"hash_one_digit_more", true, R"({"Main": {"type": "string", "value": "%HASH%x"}})"},
        Entry{"too_long", true, R"({"Main": {"type": "string", "value": "$y$j9T$%LONG%"}})"},
        Entry{"nul_alone", true, R"({"Main": {"type": "string", "value": "\u0000"}})"},
        Entry{"nul_then_hash", true, R"({"Main": {"type": "string", "value": "\u0000%HASH%"}})"},
        Entry{"nul_in_hash", true,
              R"({"Main": {"type": "string", "value": "%HEAD%\u0000%TAIL%"}})"},
        Entry{"hash_then_nul", true, R"({"Main": {"type": "string", "value": "%HASH%\u0000"}})"}),
    [](const auto &param) { return std::string(param.param.name); });

// What each place of a hash written here may hold, as libcrypt's yescrypt writes it: "$y$"
// and the flavour as they are; log2 N from 2 (N 4, the least yescrypt takes) up to its own
// and r up to its own, one digit each; "$"; a 16-byte salt in 22 digits; "$"; the 32-byte
// hash in 43 digits. The last digit of each carries only the bits of whole bytes (2 of the
// salt, 4 of the hash), so its other bits are 0.
constexpr std::string_view kDigits64 =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kSaltEnd = 7 + 22, kHashSize = kSaltEnd + 1 + 43;

std::string AllowedAt(const std::string &hash, std::size_t at) {
  if (at == 4) return std::string(kDigits64.substr(1, kDigits64.find(hash[4])));
  if (at == 5) return std::string(kDigits64.substr(0, kDigits64.find(hash[5]) + 1));
  if (at == kSaltEnd - 1) return "./01";
  if (at == kHashSize - 1) return "./0123456789ABCD";
  if ((at > 6 && at < kSaltEnd) || at > kSaltEnd) return std::string(kDigits64);
  return std::string(1, hash[at]);
}

std::string Shown(const std::string &text) {
  std::string shown;
  for (unsigned char c : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    shown += c >= 0x20 && c < 0x7f ? std::string(1, static_cast<char>(c)) : hex;
  }
  return shown;
}

// From a hash the store wrote, every byte at every place, every character left out and
// every digit or "$" put in: only what the store could have written is taken for a hash.
TEST_F(PasswordStore, AStoredHashHoldsOnlyWhatTheStoreWrites) {
  SetPassword("right");
  const std::string truth = Stored();
  ASSERT_EQ(truth.size(), kHashSize) << truth;
  ASSERT_EQ(truth.substr(0, 3), "$y$");
  ASSERT_EQ(truth[6], '$');
  ASSERT_EQ(truth[kSaltEnd], '$');
  EXPECT_TRUE(StoredHashReadable(truth.c_str()));

  std::vector<std::string> wrong;
  int variants = 0;
  auto expect = [&](const std::string &variant, bool taken) {
    ++variants;
    if (StoredHashReadable(variant.c_str()) != taken)
      wrong.push_back((taken ? "refused: " : "taken: ") + Shown(variant));
  };
  for (std::size_t at = 0; at < truth.size(); ++at) {
    const std::string allowed = AllowedAt(truth, at);
    for (int byte = 0; byte < 256; ++byte) {  // a NUL cuts the text short
      std::string variant = truth;
      variant[at] = static_cast<char>(byte);
      expect(variant, byte != 0 && allowed.find(static_cast<char>(byte)) != std::string::npos);
    }
  }
  for (std::size_t at = 0; at <= truth.size(); ++at) {
    if (at < truth.size()) expect(std::string(truth).erase(at, 1), false);
    for (char c : std::string(kDigits64) + "$") expect(std::string(truth).insert(at, 1, c), false);
  }
  EXPECT_EQ(variants, 73 * 256 + 73 + 74 * 65);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << variants << ", first " << wrong.front();

  // Every setting taken is one libcrypt can check: cheaper parameters, the salt's last digit.
  for (std::size_t at : {std::size_t{3}, std::size_t{4}, std::size_t{5}, kSaltEnd - 1}) {
    for (char c : AllowedAt(truth, at)) {
      std::string variant = truth;
      variant[at] = c;
      crypt_data area{};
      const char *hash = crypt_r("right", variant.c_str(), &area);
      EXPECT_EQ(std::string(hash ? hash : "").substr(0, kSaltEnd), variant.substr(0, kSaltEnd))
          << "libcrypt refuses a hash taken: " << variant;
    }
  }
}

// Through the settings file: a NUL alone, before a hash, after it, in place of or beside any
// of its characters, or one character that cannot stand at its place: each entry fails every
// check closed, with the message of lost settings, without asking for a password.
TEST_F(EditedEntry, AnyFaultAnywhereInTheHashFailsClosed) {
  SetPassword("right");
  hash_ = Stored();
  ASSERT_EQ(hash_.size(), kHashSize) << hash_;
  std::vector<std::string> variants = {std::string(1, '\0')};
  for (std::size_t at = 0; at <= hash_.size(); ++at)
    variants.push_back(std::string(hash_).insert(at, 1, '\0'));
  for (std::size_t at = 0; at < hash_.size(); ++at) {
    std::string variant = hash_;
    variant[at] = '\0';
    variants.push_back(variant);
    const std::string allowed = AllowedAt(hash_, at);
    for (char c : std::string("2Ek$"))  // the nearest neighbours of what the place holds
      if (allowed.find(c) == std::string::npos) {
        variant[at] = c;
        variants.push_back(variant);
        break;
      }
  }
  ASSERT_EQ(variants.size(), 1u + 74 + 2 * 73);
  shownFields_ = 0;
  std::vector<std::string> open;
  for (const std::string &variant : variants) {
    WriteMain(variant);
    const int explained = Explained();
    if (Quorin_GEN_Existe_Password() != 1 ||
        Check(Quorin_GEN_Verificar_Password, {"right"}) != -1 || Explained() != explained + 1)
      open.push_back(Shown(variant));
  }
  EXPECT_TRUE(open.empty()) << open.size() << " of " << variants.size() << ", first "
                            << open.front();
  EXPECT_EQ(Messages(), 0) << "not told that the password was wrong";
  EXPECT_EQ(shownFields_, 0) << "no password dialog";

  WriteMain(hash_);
  EXPECT_EQ(Check(Quorin_GEN_Verificar_Password, {"right"}), 0);
}

}  // namespace
