#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/settings/settings_store.h"

namespace {

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SettingsFilePath();
    path_ = ::testing::TempDir() + "zorvek1-settings-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/s.json";
    std::remove(path_.c_str());
    SetSettingsFilePath(path_);
  }
  void TearDown() override { SetSettingsFilePath(previous_); }
  std::string path_, previous_;
};

TEST_F(SettingsStore, TextsAndNumbersAreKeptApartAndMatchedIgnoringCase) {
  ASSERT_EQ(WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", "2"), 0);
  ASSERT_EQ(WT_RegWriteULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", 7), 0);

  char text[16];
  std::size_t size = 0;
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "software\\ZORVEK1\\language", "LANGUAGE", text,
                             sizeof text, &size),
            0);
  EXPECT_STREQ(text, "2");
  EXPECT_EQ(size, 2u);

  unsigned long number = 0;
  EXPECT_EQ(WT_RegReadULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "extra_timeout", &number), 0);
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(WT_RegReadULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\Language", "Language", &number),
            REG_ERR_WRONG_TYPE);
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", text,
                             sizeof text, nullptr),
            REG_ERR_WRONG_TYPE);
}

TEST_F(SettingsStore, MissingKeysValuesAndShortBuffersFailWithAnEmptyText) {
  char text[4] = "xyz";
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Nothing", "v", text, sizeof text, nullptr),
            REG_ERR_NO_KEY);
  EXPECT_STREQ(text, "");
  WT_RegWriteString(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "Main", "abcd");
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "Other", text, sizeof text, nullptr),
            REG_ERR_NO_VALUE);
  EXPECT_EQ(WT_RegReadString(REGKEY_HKLM, "SOFTWARE\\Zorvek1", "Main", text, sizeof text, nullptr),
            REG_ERR_BUFFER_TOO_SMALL);
  EXPECT_STREQ(text, "");
}

TEST_F(SettingsStore, FileIsPrivateToTheUserAndSurvivesAReload) {
  WT_RegWriteULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", 0xFFFFFFFFul);
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  unsigned long number = 0;
  EXPECT_EQ(WT_RegReadULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", &number), 0);
  EXPECT_EQ(number, 0xFFFFFFFFul);
}

}  // namespace
