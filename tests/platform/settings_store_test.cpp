/*
 * Tests a settings store that works through registry-style calls and keeps its values in a JSON
 * file at a path each fixture sets. Each fixture points the store at a fresh path and restores the
 * earlier path in TearDown. DamagedSettings also installs a problem reporter whose messages
 * collect in the namespace-scope `reports` vector. The tests cover typed values and keys matched
 * in any letter case, the error codes, the file's owner-only mode, damaged or non-regular files
 * moved aside and reported once, paths that cannot be read or written, leftover temporaries, and
 * stored entries whose form reads as damaged.
 */
#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own file, named after the test, so values written by one test never reach
// another.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path is set through a free function and so outlasts the test; it is saved here so
    // TearDown can put the earlier one back.
    previous_ = SettingsFilePath();
    path_ = ::testing::TempDir() + "zorvek1-settings-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/s.json";
    // Removing a file left by an earlier run keeps stale values from satisfying the reads below.
    std::remove(path_.c_str());
    SetSettingsFilePath(path_);
  }
  void TearDown() override { SetSettingsFilePath(previous_); }
  std::string path_, previous_;
};

// A value written as text and one written as a number are stored under distinct keys, and reads
// written in other letter cases still find them.
TEST_F(SettingsStore, TextsAndNumbersAreKeptApartAndMatchedIgnoringCase) {
  ASSERT_EQ(WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "2"), 0);
  ASSERT_EQ(WT_RegWriteULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", 7), 0);

  char text[16];
  std::size_t size = 0;
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "software\\ZORVEK1\\language", "LANGUAGE", text,
                             sizeof text, &size),
            0);
  EXPECT_STREQ(text, "2");
  // The size counts the terminating NUL: the text "2" needs 2 bytes.
  EXPECT_EQ(size, 2u);

  unsigned long number = 0;
  EXPECT_EQ(WT_RegReadULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "extra_timeout", &number), 0);
  EXPECT_EQ(number, 7u);
  // The text "2" is not converted to the number 2; reading with the other type returns
  // REG_ERR_WRONG_TYPE.
  EXPECT_EQ(WT_RegReadULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", &number),
            REG_ERR_WRONG_TYPE);
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", text,
                             sizeof text, nullptr),
            REG_ERR_WRONG_TYPE);
}

TEST_F(SettingsStore, MissingKeysValuesAndShortBuffersFailWithAnEmptyText) {
  // The buffer starts non-empty so the test can see that a failed read empties it.
  char text[4] = "xyz";
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Nothing", "v", text, sizeof text, nullptr),
            REG_ERR_NO_KEY);
  EXPECT_STREQ(text, "");
  WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "Main", "abcd");
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "Other", text, sizeof text, nullptr),
            REG_ERR_NO_VALUE);
  // "abcd" needs 5 bytes with its NUL and the buffer has 4, so the read fails; the text is
  // emptied, not cut to "abc".
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "Main", text, sizeof text, nullptr),
            REG_ERR_BUFFER_TOO_SMALL);
  EXPECT_STREQ(text, "");
}

TEST_F(SettingsStore, FileIsPrivateToTheUserAndSurvivesAReload) {
  // The first write creates the file; 0xFFFFFFFF, the largest 32-bit value, must survive the round
  // trip unchanged.
  WT_RegWriteULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", 0xFFFFFFFFul);
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  // Masking with 0777 drops the file-type bits and keeps only the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  unsigned long number = 0;
  EXPECT_EQ(WT_RegReadULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", &number), 0);
  EXPECT_EQ(number, 0xFFFFFFFFul);
}

}  // namespace

namespace {

// Remember is a plain function, so the reports it records live here; each DamagedSettings SetUp
// clears them.
std::vector<std::string> reports;
void Remember(const char *text) { reports.push_back(text); }

std::string Contents(const std::string &path) {
  // The file is read in binary so NULs and high bytes compare exactly as stored.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files beside `path` whose names begin with its own name and `mark`.
std::vector<std::string> Beside(const std::string &path, const std::string &mark) {
  std::vector<std::string> found;
  const fs::path p(path);
  for (const auto &entry : fs::directory_iterator(p.parent_path())) {
    const std::string name = entry.path().filename().string();
    // rfind starting at 0 can only match at position 0, so this is a prefix test:
    // "settings.json.damaged-…" matches the mark ".damaged-".
    if (name.rfind(p.filename().string() + mark, 0) == 0) found.push_back(entry.path().string());
  }
  return found;
}

// Gives each test an empty folder of its own and installs the reporter; everything is removed
// again afterwards.
class DamagedSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SettingsFilePath();
    folder_ = ::testing::TempDir() + "zorvek1-damaged-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterized test's name holds a slash, as in
    // "IsMovedAsideWholeAndTheOperatorToldOnce/empty". Every slash becomes '_' and the leading one
    // is then restored, so "/tmp/zorvek1-damaged-42-X/y" becomes the single folder
    // "/tmp_zorvek1-damaged-42-X_y".
    for (char &c : folder_)
      if (c == '/') c = '_';
    folder_ = "/" + folder_.substr(1);
    // Clearing the folder first means leftovers from a killed run cannot show up in Beside.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = folder_ + "/settings.json";
    SetSettingsFilePath(path_);
    reports.clear();
    SetSettingsProblemReporter(Remember);
  }
  void TearDown() override {
    // The reporter is removed so later tests outside this fixture do not append to `reports`.
    SetSettingsProblemReporter(nullptr);
    SetSettingsFilePath(previous_);
    fs::remove_all(folder_);
  }
  std::string folder_, path_, previous_;
};

struct Damage {
  const char *name;
  // Held as a std::string so the bytes may contain NULs.
  std::string bytes;
};

void PrintTo(const Damage &d, std::ostream *os) { *os << d.name; }

class DamagedSettingsFile : public DamagedSettings, public ::testing::WithParamInterface<Damage> {};

// Two reads of a damaged file both return REG_ERR_NO_KEY. Exactly one copy is moved aside with
// every byte intact, and exactly one report names that copy.
TEST_P(DamagedSettingsFile, IsMovedAsideWholeAndTheOperatorToldOnce) {
  { std::ofstream(path_, std::ios::binary) << GetParam().bytes; }
  char text[64];
  EXPECT_EQ(
      WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Ports", "COM3", text, sizeof text, nullptr),
      REG_ERR_NO_KEY);
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", text,
                             sizeof text, nullptr),
            REG_ERR_NO_KEY);

  const auto aside = Beside(path_, ".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Contents(aside[0]), GetParam().bytes) << "every byte of the damaged file is kept";
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(aside[0]), std::string::npos) << reports[0];

  // Defaults from here on; the first save makes a new file and keeps the damaged one.
  EXPECT_EQ(WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "2"), 0);
  // The save must leave the moved copy untouched and must not report again.
  EXPECT_EQ(Contents(aside[0]), GetParam().bytes);
  EXPECT_EQ(reports.size(), 1u);
}

// The cases are an empty file, JSON cut off inside a string, an array where an object belongs, and
// binary bytes. The last is given its length, 7, because it contains a NUL byte.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettingsFile,
    ::testing::Values(Damage{"empty", ""},
                      Damage{
                          "truncated",
                          "{\"HKLM\\\\SOFTWARE\\\\Zorvek1\\\\Ports\": {\"COM3\": {\"type\": \"str"},
                      Damage{"not_an_object", "[\"HKLM\\\\SOFTWARE\\\\Zorvek1\\\\Ports\"]"},
                      Damage{"garbage", std::string("\x7f\x45\x4c\x46\x00\xff\xfe", 7)}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(DamagedSettings, AFileThatCannotBeReadIsToldAndNeverOverwritten) {
  // Because the path is a folder, the read fails whatever the user's permissions.
  fs::create_directories(path_);  // reading a folder fails whoever runs the test
  char text[8];
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", text,
                             sizeof text, nullptr),
            REG_ERR_NO_KEY);
  // The write fails with REG_ERR_FILE, and the folder is neither replaced nor moved aside.
  EXPECT_EQ(WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "2"),
            REG_ERR_FILE);
  EXPECT_TRUE(fs::is_directory(path_));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(path_), std::string::npos);
  EXPECT_NE(reports[0].find("cannot be read"), std::string::npos) << reports[0];
}

TEST_F(DamagedSettings, AFolderThatCannotBeWrittenIsTold) {
  { std::ofstream(folder_ + "/plain-file") << "x"; }
  // The parent is a plain file, so nothing can be created beneath it.
  SetSettingsFilePath(folder_ + "/plain-file/settings.json");
  EXPECT_EQ(WT_RegWriteULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", 3),
            REG_ERR_FILE);
  EXPECT_EQ(WT_RegWriteULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", 4),
            REG_ERR_FILE);
  // Two failed saves still yield a single report.
  ASSERT_EQ(reports.size(), 1u) << "told once";
  EXPECT_NE(reports[0].find("cannot be saved"), std::string::npos) << reports[0];
}

TEST_F(DamagedSettings, SavesLeaveNoTemporaryAndClearOnesAKilledSaveLeft) {
  // No process can have the largest int as its number, so this temporary belongs to no live
  // process. The parent's number is live while the test runs, so that save must count as running.
  const std::string stray = path_ + ".saving-" + std::to_string(std::numeric_limits<int>::max());
  const std::string running = path_ + ".saving-" + std::to_string(getppid());
  { std::ofstream(stray) << "{"; }
  { std::ofstream(running) << "{"; }
  ASSERT_EQ(WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "3"), 0);
  EXPECT_FALSE(fs::exists(stray)) << "its process is gone";
  EXPECT_TRUE(fs::exists(running)) << "another running save is left alone";
  fs::remove(running);
  // Once the other running save's file is removed, nothing named ".saving-" remains, so the store
  // leaves no temporary of its own.
  EXPECT_TRUE(Beside(path_, ".saving-").empty());
}

TEST_F(DamagedSettings, TheFileNeverExistsWithAnotherModeThanOwnerOnly) {
  // Watch the folder while saves run: every file that appears in it, the temporary one
  // included, must already be owner-only when it is seen.
  const mode_t previousMask = umask(0);
  std::atomic<bool> done{false};
  // Only the watcher writes `modes`; the main thread reads it after join.
  std::set<unsigned> modes;
  std::thread watcher([&] {
    while (!done) {
      for (const auto &entry : fs::directory_iterator(folder_)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) == 0) modes.insert(info.st_mode & 0777);
      }
    }
  });
  // Two hundred saves give the watcher many chances to catch a temporary file between its creation
  // and its replacement of the settings file.
  for (unsigned long n = 0; n < 200; ++n)
    ASSERT_EQ(WT_RegWriteULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", n), 0);
  done = true;
  watcher.join();
  umask(previousMask);
  // Exactly {0600} also fails if the watcher saw no file at all.
  EXPECT_EQ(modes, std::set<unsigned>{0600});
}

}  // namespace

namespace {

// Things at the settings file's place that are no settings file: each would block the
// start or never end if it were read. Each is moved aside as it is, like a damaged file.
struct NotAFile {
  const char *name;
  void (*make)(const std::string &path);
  // Checks the moved-aside thing by its own trait: the link's target, the fifo's type, or the
  // exact size.
  bool (*kept)(const std::string &aside);  // the moved thing is still what it was
};

void PrintTo(const NotAFile &c, std::ostream *os) { *os << c.name; }

class NotASettingsFile : public DamagedSettings, public ::testing::WithParamInterface<NotAFile> {};

// A settings object that parses, behind 17 MB of blanks.
constexpr std::uintmax_t kHugeSize = 17u * 1024 * 1024;
// The blanks come first, so the object is reached only after the whole 17 MB; the file is exactly
// kHugeSize bytes.
void MakeHuge(const std::string &path) {
  const std::string object =
      R"({"HKLM\\SOFTWARE\\Zorvek1\\Language": {"Language": {"type": "string", "value": "4"}}})";
  std::ofstream(path, std::ios::binary) << std::string(kHugeSize - object.size(), ' ') << object;
}

// Besides the move aside and the single report, SettingsLostThisRun must say so and give the moved
// path as its reason.
TEST_P(NotASettingsFile, IsNeitherReadNorLostAndTheStartGoesOn) {
  GetParam().make(path_);
  char text[64];
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", text,
                             sizeof text, nullptr),
            REG_ERR_NO_KEY);
  const auto aside = Beside(path_, ".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(GetParam().kept(aside[0]));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(aside[0]), std::string::npos) << reports[0];
  std::string why;
  EXPECT_TRUE(SettingsLostThisRun(&why));
  EXPECT_NE(why.find(aside[0]), std::string::npos) << why;

  // The program's own defaults may be saved; the settings stay lost all the same.
  EXPECT_EQ(WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "2"), 0);
  // A later write of defaults does not clear the loss, and the moved thing stays intact.
  EXPECT_TRUE(SettingsLostThisRun(nullptr));
  EXPECT_TRUE(GetParam().kept(aside[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Things, NotASettingsFile,
    ::testing::Values(NotAFile{"link_to_dev_zero",
                               [](const std::string &p) { fs::create_symlink("/dev/zero", p); },
                               [](const std::string &a) {
                                 return fs::is_symlink(a) && fs::read_symlink(a) == "/dev/zero";
                               }},
                      NotAFile{"fifo",
                               [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                               [](const std::string &a) { return fs::is_fifo(a); }},
                      NotAFile{"huge", MakeHuge,
                               [](const std::string &a) { return fs::file_size(a) == kHugeSize; }}),
    [](const auto &param) { return std::string(param.param.name); });

// A truncated file marks the run as lost, and the store's own save of defaults does not clear that
// mark.
TEST_F(DamagedSettings, ReadableSettingsPutBackEndTheLoss) {
  { std::ofstream(path_) << R"({"HKLM\\SOFTWARE\\Zorvek1\\Language": {"Language": {"type")"; }
  char text[8];
  WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", text, sizeof text,
                   nullptr);
  EXPECT_TRUE(SettingsLostThisRun(nullptr));
  ASSERT_EQ(WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "2"), 0);
  EXPECT_TRUE(SettingsLostThisRun(nullptr)) << "its own save holds defaults only";

  // The operator puts a readable file back.
  fs::remove(path_);
  { std::ofstream(path_) << R"({"HKLM\\SOFTWARE\\Zorvek1\\Ports": {}})"; }
  // After a readable file is put back at the path, the query answers no loss, so it looks at the
  // file again.
  EXPECT_FALSE(SettingsLostThisRun(nullptr));
}

}  // namespace

namespace {

// A readable file in which one key or value is not as the store writes it (an edit, a
// fault): it reads as damaged, never as missing or as a value, and the file is kept.
struct Stored {
  const char *name;
  std::string key;  // the JSON of key SOFTWARE\Zorvek1, whose value "V" is read
  // The codes expected from a text read and from a number read of "V".
  int asText;
  int asNumber;
};

void PrintTo(const Stored &s, std::ostream *os) { *os << s.name; }

class StoredForms : public DamagedSettings, public ::testing::WithParamInterface<Stored> {};

// The file holds a valid Language key next to the key under test. Reads of "V" return the listed
// codes, while the valid key, the file's bytes, the missing aside copy and the empty report list
// show the file was neither moved nor rewritten.
TEST_P(StoredForms, ReadAsTheyAreNeverAsMissing) {
  const std::string file = std::string(R"({"HKLM\\SOFTWARE\\Zorvek1\\Language": )") +
                           R"({"Language": {"type": "string", "value": "4"}}, )" +
                           R"("HKLM\\SOFTWARE\\Zorvek1": )" + GetParam().key + "}";
  { std::ofstream(path_) << file; }
  char text[16] = "unchanged";
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "V", text, sizeof text, nullptr),
            GetParam().asText);
  // A failed text read empties the buffer; a successful one gives "x7", which fits.
  if (GetParam().asText != REG_OK) {
    EXPECT_STREQ(text, "");
  }
  unsigned long number = 99;
  EXPECT_EQ(WT_RegReadULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "V", &number), GetParam().asNumber);
  if (GetParam().asNumber != REG_OK) {
    // Unlike text, a failed number read leaves the output at its earlier value.
    EXPECT_EQ(number, 99u);
  }

  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", text,
                             sizeof text, nullptr),
            REG_OK);
  EXPECT_STREQ(text, "4") << "the rest of the file reads as ever";
  EXPECT_TRUE(Beside(path_, ".damaged-").empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Contents(path_), file);
}

// A short alias keeps the rows of the table below readable.
constexpr int kDamaged = REG_ERR_DAMAGED;

// Numbers must be whole and fit in 32 bits: 4294967295 (2^32−1) reads as REG_OK, while 4294967296,
// -1 and 1.5 read as damaged. The last case splices a raw NUL byte into the JSON by concatenation,
// because a NUL inside a literal would end the char pointer there.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredForms,
    ::testing::Values(
        Stored{"text", R"({"V": {"type": "string", "value": "x7"}})", REG_OK, REG_ERR_WRONG_TYPE},
        Stored{"number", R"({"V": {"type": "number", "value": 4294967295}})", REG_ERR_WRONG_TYPE,
               REG_OK},
        Stored{"no_value", R"({})", REG_ERR_NO_VALUE, REG_ERR_NO_VALUE},
        Stored{"key_a_number", R"(5)", kDamaged, kDamaged},
        Stored{"key_a_text", R"("V")", kDamaged, kDamaged},
        Stored{"key_an_array", R"([{"V": {"type": "string", "value": "x7"}}])", kDamaged, kDamaged},
        Stored{"key_null", R"(null)", kDamaged, kDamaged},
        Stored{"value_a_number", R"({"V": 7})", kDamaged, kDamaged},
        Stored{"value_a_text", R"({"V": "x7"})", kDamaged, kDamaged},
        Stored{"value_null", R"({"V": null})", kDamaged, kDamaged},
        Stored{"no_type", R"({"V": {"value": "x7"}})", kDamaged, kDamaged},
        Stored{"other_type", R"({"V": {"type": "binary", "value": "x7"}})", kDamaged, kDamaged},
        Stored{"text_missing", R"({"V": {"type": "string"}})", kDamaged, kDamaged},
        Stored{"text_a_number", R"({"V": {"type": "string", "value": 5}})", kDamaged, kDamaged},
        Stored{"number_a_text", R"({"V": {"type": "number", "value": "7"}})", kDamaged, kDamaged},
        Stored{"number_negative", R"({"V": {"type": "number", "value": -1}})", kDamaged, kDamaged},
        Stored{"number_past_32_bits", R"({"V": {"type": "number", "value": 4294967296}})", kDamaged,
               kDamaged},
        Stored{"number_a_fraction", R"({"V": {"type": "number", "value": 1.5}})", kDamaged,
               kDamaged},
        // A C text ends at its first NUL: read as one, the text would be shorter than stored.
        Stored{"text_a_nul", R"({"V": {"type": "string", "value": "\u0000"}})", kDamaged, kDamaged},
        Stored{"text_nul_first", R"({"V": {"type": "string", "value": "\u0000x7"}})", kDamaged,
               kDamaged},
        Stored{"text_nul_inside", R"({"V": {"type": "string", "value": "x\u00007"}})", kDamaged,
               kDamaged},
        Stored{"text_nul_last", R"({"V": {"type": "string", "value": "x7\u0000"}})", kDamaged,
               kDamaged},
        Stored{"text_nul_byte",
               std::string(R"({"V": {"type": "string", "value": "x)") + '\0' + R"(7"}})", kDamaged,
               kDamaged}),
    [](const auto &param) { return std::string(param.param.name); });

}  // namespace
