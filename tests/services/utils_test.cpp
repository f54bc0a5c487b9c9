// The general utilities: date text, settings helpers, text edits, dates, disk space, the
// microcontroller number and the table clear.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/clock/clock.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "services/utils/date_text.h"
#include "services/utils/date_time.h"
#include "services/utils/disk_and_folders.h"
#include "services/utils/micro_float.h"
#include "services/utils/registry_helpers.h"
#include "services/utils/table_clear.h"
#include "services/utils/text_edits.h"

namespace {

// Runs a test in a given time zone and puts the process's zone back afterwards.
class ZoneGuard {
 public:
  // Copies the old TZ text, since getenv's pointer may not survive setenv. tzset makes the
  // local-time functions read the new zone.
  explicit ZoneGuard(const char *zone) {
    const char *old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    if (hadZone_) oldZone_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Puts TZ back as it was, or removes it if it was unset, then reloads the zone.
  ~ZoneGuard() {
    if (hadZone_) {
      setenv("TZ", oldZone_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Tells an unset TZ apart from one set to an empty text.
  bool hadZone_ = false;
  std::string oldZone_;
};

// A settings file of the test's own, removed afterwards.
class SettingsFileTest : public ::testing::Test {
 protected:
  // The path holds the process id, so parallel test processes do not share a file. Removing it
  // first means each test starts with no settings at all.
  void SetUp() override {
    previous_ = SettingsFilePath();
    path_ = (std::filesystem::temp_directory_path() /
             ("zk-utils-settings-" + std::to_string(getpid()) + ".json"))
                .string();
    std::filesystem::remove(path_);
    SetSettingsFilePath(path_);
  }
  // The previous path is restored before the file is removed, so later tests never point at a
  // deleted file.
  void TearDown() override {
    SetSettingsFilePath(previous_);
    std::filesystem::remove(path_);
  }

 private:
  std::string previous_;
  std::string path_;
};

}  // namespace

TEST(DateText, IsDayMonthYearOfTheClocksLocalDate) {
  ZoneGuard zone("UTC0");
  struct Case {
    std::time_t wall;
    const char *text;
  };
  // In UTC, 1577836799 falls on 31-12-2019 and the next second is on 01-01-2020, so the day, month
  // and year all roll over together.
  const Case cases[] = {
      {1583402400, "05-03-2020"},  // 5 March 2020 10:00
      {1577836799, "31-12-2019"},  // last second of 2019
      {1577836800, "01-01-2020"},
  };
  for (const Case &c : cases) {
    VirtualClock clock(c.wall);
    Clock *previous = SetClock(&clock);
    char text[kDateTextSize + 4];
    // Four spare 'x' bytes: the one at kDateTextSize must survive, so the text and its NUL fit in
    // kDateTextSize bytes.
    std::memset(text, 'x', sizeof text);
    Quorin_Trae_Fecha_dd_mm_aaaa(text);
    // SetClock returns the clock it replaced. Restoring it at once keeps the stack-held `clock`
    // from staying installed after the loop body ends.
    SetClock(previous);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(text[kDateTextSize], 'x') << "wrote past the date text";
  }
}

TEST(DateText, ReadsBackAtFixedPositions) {
  ZoneGuard zone("UTC0");
  VirtualClock clock(1583402400);
  Clock *previous = SetClock(&clock);
  char text[kDateTextSize];
  Quorin_Trae_Fecha_dd_mm_aaaa(text);
  SetClock(previous);
  // atoi stops at each '-', so the fields sit at offsets 0, 3 and 6.
  EXPECT_EQ(std::atoi(text + 0), 5);
  EXPECT_EQ(std::atoi(text + 3), 3);
  EXPECT_EQ(std::atoi(text + 6), 2020);
}

using RegistryHelpers = SettingsFileTest;

TEST_F(RegistryHelpers, NumberMissingGivesZeroAndNegativeStatus) {
  int number = 99;
  // A missing value fails with a status below zero, and sets the output to 0 instead of leaving 99
  // in it.
  EXPECT_LT(Quorin_GEN_Leer_int_REG("GSM", "Extra_timeout", &number), 0);
  EXPECT_EQ(number, 0);
}

TEST_F(RegistryHelpers, NumbersRoundTripUnderTheProgramsKey) {
  // Covers zero, a negative number and the largest int.
  for (int value : {7, 0, -5, 2147483647}) {
    ASSERT_EQ(Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", value), 0);
    int number = 12345;
    EXPECT_EQ(Quorin_GEN_Leer_int_REG("GSM", "Extra_timeout", &number), 0);
    EXPECT_EQ(number, value);
  }
  unsigned long stored = 0;
  ASSERT_EQ(Quorin_GEN_Escribir_int_REG("GSM", "Extra_timeout", 7), 0);
  // The value lies under the program's key plus the given subkey, as an unsigned long.
  EXPECT_EQ(WT_RegReadULong(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\GSM", "Extra_timeout", &stored), 0);
  EXPECT_EQ(stored, 7u);
}

TEST_F(RegistryHelpers, TextsUpTo399CharactersReadWholeLongerOnesNot) {
  struct Case {
    std::size_t length;
    bool fits;
  };
  // 399 characters plus the NUL fill the 400-byte text; from 400 on, the read fails.
  for (const Case &c :
       {Case{0, true}, Case{1, true}, Case{399, true}, Case{400, false}, Case{1000, false}}) {
    const std::string stored(c.length, 'a');
    ASSERT_EQ(Quorin_GEN_Escribir_char_REG("Test", "Text", stored.c_str()), 0);
    char out[kRegTextSize + 8];
    // The 'z' fill shows that a failed read writes an empty text, and that no read touches the
    // byte at kRegTextSize.
    std::memset(out, 'z', sizeof out);
    const int status = Quorin_GEN_Leer_char_REG("Test", "Text", out);
    if (c.fits) {
      EXPECT_EQ(status, 0) << c.length;
      EXPECT_EQ(std::string(out), stored) << c.length;
    } else {
      EXPECT_LT(status, 0) << c.length;
      EXPECT_STREQ(out, "") << c.length;
    }
    EXPECT_EQ(out[kRegTextSize], 'z') << "read past the 400-byte text, length " << c.length;
  }
}

// A text read as a number, a number read as text, and a missing key each fail and clear the
// output: 0 for a number, "" for a text.
TEST_F(RegistryHelpers, WrongTypeOrMissingKeyLeavesOutputsEmpty) {
  ASSERT_EQ(Quorin_GEN_Escribir_char_REG("Test", "Text", "12"), 0);
  int number = 99;
  EXPECT_LT(Quorin_GEN_Leer_int_REG("Test", "Text", &number), 0);
  EXPECT_EQ(number, 0);
  ASSERT_EQ(Quorin_GEN_Escribir_int_REG("Test", "Number", 12), 0);
  char text[kRegTextSize] = "old";
  EXPECT_LT(Quorin_GEN_Leer_char_REG("Test", "Number", text), 0);
  EXPECT_STREQ(text, "");
  std::strcpy(text, "old");
  EXPECT_LT(Quorin_GEN_Leer_char_REG("NoSuchKey", "Text", text), 0);
  EXPECT_STREQ(text, "");
}

// `longest` plus the 17-character prefix reaches kRegKeyPathMax characters; `tooLong` is one more.
// Number writes, text writes and reads all refuse it, and the refused read still zeroes its
// output.
TEST_F(RegistryHelpers, KeyPathsOf300CharactersOrMoreAreRefused) {
  // "SOFTWARE\Zorvek1\" is 17 characters.
  const std::string longest(kRegKeyPathMax - 17, 'k');
  const std::string tooLong(kRegKeyPathMax - 16, 'k');
  EXPECT_EQ(Quorin_GEN_Escribir_int_REG(longest.c_str(), "V", 1), 0);
  int number = 0;
  EXPECT_EQ(Quorin_GEN_Leer_int_REG(longest.c_str(), "V", &number), 0);
  EXPECT_EQ(number, 1);
  EXPECT_LT(Quorin_GEN_Escribir_int_REG(tooLong.c_str(), "V", 1), 0);
  EXPECT_LT(Quorin_GEN_Escribir_char_REG(tooLong.c_str(), "V", "x"), 0);
  number = 5;
  EXPECT_LT(Quorin_GEN_Leer_int_REG(tooLong.c_str(), "V", &number), 0);
  EXPECT_EQ(number, 0);
}

TEST(TextEdits, TrimRemovesTrailingBlanksButNeverTheFirstCharacter) {
  struct Case {
    const char *in;
    const char *out;
  };
  // Only spaces are removed (the tab stays), and index 0 never goes, so "   " becomes " ".
  const Case cases[] = {
      {"ab  ", "ab"}, {"ab   ", "ab"}, {"   ", " "},    {"", ""},
      {" ", " "},     {"a", "a"},      {"a b ", "a b"}, {"ab\t ", "ab\t"},
  };
  for (const Case &c : cases) {
    char text[32];
    std::strcpy(text, c.in);
    Quorin_GEN_recortar_texto(text);
    EXPECT_STREQ(text, c.out) << '"' << c.in << '"';
  }
}

TEST(TextEdits, AlignRightPadsToTheWidthWithinTheWorkingText) {
  struct Case {
    std::string in;
    int width;
    std::string out;
  };
  // Trailing blanks are trimmed first, then the text is left-padded: "12  " at width 5 becomes
  // "12", then "   12". A longer text is kept as it is, and so is a width of kAlignWorkSize or
  // more, or a negative one.
  const Case cases[] = {
      {"12  ", 5, "   12"},
      {"abcdef", 5, "abcdef"},
      {"abc", 3, "abc"},
      {"ab  ", 2, "ab"},
      {"", 3, "   "},
      {"x", kAlignWorkSize - 1, std::string(kAlignWorkSize - 2, ' ') + "x"},
      // A field the working text cannot hold is left as trimmed, not overrun.
      {"x  ", kAlignWorkSize, "x"},
      {"x", 500, "x"},
      {"x", -3, "x"},
  };
  for (const Case &c : cases) {
    char text[600];
    // The '#' fill would appear in the result if the function left its text unterminated.
    std::memset(text, '#', sizeof text);
    std::strcpy(text, c.in.c_str());
    Quorin_GEN_agregar_espacios(text, c.width);
    EXPECT_EQ(std::string(text), c.out) << '"' << c.in << "\" width " << c.width;
  }
}

TEST(TextEdits, CharacterReplacements) {
  struct Case {
    const char *remove;  // nullptr: points to commas
    const char *in;
    const char *out;
  };
  // Every '.' becomes ','. In the removal function, each occurrence of the first argument's first
  // character becomes a space, so "-x" turns "a-x" into "a x", and "" changes nothing.
  const Case cases[] = {
      {nullptr, "1.234.5", "1,234,5"},
      {nullptr, "1234", "1234"},
      {nullptr, "", ""},
      {"-", "05-03-2020", "05 03 2020"},
      {"-x", "a-x", "a x"},
      {"q", "abc", "abc"},
      {"", "abc", "abc"},
  };
  for (const Case &c : cases) {
    char text[32];
    std::strcpy(text, c.in);
    if (c.remove == nullptr) {
      Quorin_GEN_Cambia_Puntos_por_Comas(text);
    } else {
      Quorin_GEN_Quitar_caracter_a_texto(c.remove, text);
    }
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

TEST(MicroFloat, DecodesSignMantissaAndPowerOfTwo) {
  struct Case {
    unsigned char bytes[4];
    double value;
  };
  // The value is (b1 + 256·b2) / 65536 × 2^(signed b3), negated when b0 is odd. For example,
  // {01,00,C0,02} gives 0xC000/65536 = 0.75, times 4 = 3, so -3.
  const Case cases[] = {
      {{0x00, 0x00, 0x80, 0x01}, 1.0},
      {{0x01, 0x00, 0xC0, 0x02}, -3.0},
      {{0x00, 0xFF, 0xFF, 0x00}, 65535.0 / 65536.0},
      {{0x00, 0x00, 0x00, 0x05}, 0.0},
      {{0x01, 0x00, 0x00, 0x7F}, 0.0},
      {{0x02, 0x00, 0x80, 0x01}, 1.0},       // only the parity of b0 counts
      {{0xFF, 0x00, 0x80, 0x01}, -1.0},      // -1 is odd
      {{0x00, 0x00, 0x80, 0xFF}, 0.25},      // b3 = -1
      {{0x00, 0x01, 0x00, 0x10}, 1.0},       // low byte first: 1/65536 x 2^16
      {{0x00, 0x00, 0x80, 0x80}, 0x1p-129},  // b3 = -128
  };
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(Quorin_GEN_convierte_float_micro(c.bytes), c.value)
        << int(c.bytes[0]) << ' ' << int(c.bytes[1]) << ' ' << int(c.bytes[2]) << ' '
        << int(c.bytes[3]);
  }
}

// The date functions force the daylight-saving flag on, and this C library then shifts
// every time outside summer time by an hour. These cases run in a zone that is in summer
// time on each of their dates, so only the date rules decide.
constexpr char kSouthernSummerZone[] = "AEST-10AEDT,M10.1.0,M4.1.0/3";

TEST(Dates, CheckAcceptsOnlyRealDatesAndTimes) {
  ZoneGuard zone(kSouthernSummerZone);
  struct Case {
    int day, month, year, hour, minute, second;
    int result;
  };
  // 29 February passes only in leap year 2020. Day 0, month 13, hour 24, minute 60 and second 60
  // are each refused with -1.
  const Case cases[] = {
      {29, 2, 2021, 10, 0, 0, -1},   {29, 2, 2020, 10, 0, 0, 0},  {28, 2, 2021, 10, 0, 0, 0},
      {31, 11, 2020, 10, 0, 0, -1},  {30, 11, 2020, 10, 0, 0, 0}, {1, 13, 2020, 10, 0, 0, -1},
      {1, 1, 2020, 24, 0, 0, -1},    {1, 1, 2020, 23, 60, 0, -1}, {1, 1, 2020, 23, 59, 60, -1},
      {31, 12, 2020, 23, 59, 59, 0}, {0, 1, 2020, 10, 0, 0, -1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Quorin_GEN_Fecha_Correcta(c.day, c.month, c.year, c.hour, c.minute, c.second),
              c.result)
        << c.day << '/' << c.month << '/' << c.year << ' ' << c.hour << ':' << c.minute << ':'
        << c.second;
  }
}

TEST(Dates, SummerTimeDatesPassInANorthernZoneToo) {
  ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // July is summer time in this zone, so 10:00 local is 08:00 UTC.
  EXPECT_EQ(Quorin_GEN_Fecha_Correcta(15, 7, 2020, 10, 0, 0), 0);
  std::time_t t = 0;
  Quorin_GEN_fecha_a_time_t(15, 7, 2020, 10, 0, 0, &t);
  EXPECT_EQ(t, 1594800000);  // 08:00 UTC
}

// Every valid date is valid in every zone, winter or summer, and converts to the instant
// its wall-clock time names there, and back to the same wall-clock time.
TEST(Dates, WinterAndSummerInZonesWithSummerTime) {
  struct Case {
    const char *zone;
    int day, month, hour;
    std::time_t utc;
  };
  // Noon on each date in 2026, in winter and in summer in each hemisphere, with the UTC instant it
  // names there.
  const Case cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", 15, 1, 12, 1768474800},  // winter: 11:00 UTC
      {"CET-1CEST,M3.5.0,M10.5.0/3", 15, 7, 12, 1784109600},  // summer: 10:00 UTC
      {kSouthernSummerZone, 15, 7, 12, 1784080800},           // southern winter: 02:00 UTC
      {kSouthernSummerZone, 15, 1, 12, 1768438800},           // southern summer: 01:00 UTC
  };
  for (const Case &c : cases) {
    // Each iteration gets its own zone; the guard restores the old one when the iteration ends.
    ZoneGuard zone(c.zone);
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.day) + "/" + std::to_string(c.month));
    EXPECT_EQ(Quorin_GEN_Fecha_Correcta(c.day, c.month, 2026, c.hour, 0, 0), 0);
    std::time_t t = 0;
    Quorin_GEN_fecha_a_time_t(c.day, c.month, 2026, c.hour, 0, 0, &t);
    EXPECT_EQ(t, c.utc);
    int day = 0, month = 0, year = 0, hour = 0, minute = -1, second = -1, weekday = -1;
    Quorin_GEN_time_t_a_fecha(c.utc, &day, &month, &year, &hour, &minute, &second, &weekday);
    EXPECT_EQ(hour, c.hour);
    EXPECT_EQ(day, c.day);
  }
  // The hour that summer time skips does not exist.
  ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // In this zone, 29 March 2026 is the last Sunday of March, when clocks jump from 02:00 to 03:00,
  // so 02:30 does not exist.
  EXPECT_EQ(Quorin_GEN_Fecha_Correcta(29, 3, 2026, 2, 30, 0), -1);
}

TEST(Dates, ConversionsBothWays) {
  ZoneGuard zone(kSouthernSummerZone);
  std::time_t t = 0;
  Quorin_GEN_fecha_a_time_t(5, 3, 2020, 10, 0, 0, &t);
  // Summer time here is UTC+11, so 10:00 on 5 March is 23:00 UTC on 4 March.
  EXPECT_EQ(t, 1583362800);  // 4 March 2020 23:00 UTC

  int day = 31, month = 11, year = 2020, hour = 10, minute = 0, second = 0, weekday = -1;
  // The checking form corrects its fields in place: 31 November becomes 1 December. Its weekday
  // counts Tuesday as 2.
  Quorin_GEN_fecha_a_time_t_comprobando(&day, &month, &year, &hour, &minute, &second, &weekday, &t);
  EXPECT_EQ(t, 1606777200);  // 30 November 2020 23:00 UTC
  EXPECT_EQ(day, 1);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(year, 2020);
  EXPECT_EQ(hour, 10);
  EXPECT_EQ(weekday, 2);  // Tuesday

  Quorin_GEN_time_t_a_fecha(1583402400, &day, &month, &year, &hour, &minute, &second, &weekday);
  EXPECT_EQ(day, 5);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(year, 2020);
  // 10:00 UTC plus 11 hours gives 21:00 on the same day, a Thursday, so 4.
  EXPECT_EQ(hour, 21);
  EXPECT_EQ(minute, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(weekday, 4);  // Thursday
}

TEST(DiskSpace, DriveLetterPathsAskForTheDriveAlone) {
  struct Case {
    const char *path;
    const char *drive;
  };
  // Only a letter followed by ':' is cut to those two characters; "1:\x", lacking a letter, and
  // plain paths come back unchanged.
  const Case cases[] = {
      {"C:\\data", "C:"}, {"c:", "c:"}, {"/tmp/x", "/tmp/x"},
      {"1:\\x", "1:\\x"}, {"C", "C"},   {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(Quorin_GEN_Unidad_de_ruta(c.path), c.drive) << c.path;
}

TEST(DiskSpace, MissingDriveGivesNegativeStatusAndZeros) {
  for (const char *path : {"C:\\data", "/no/such/folder/zorvek1", ""}) {
    // Each output starts at 1, so the zeros show that a failure writes all three.
    double total = 1, freeSpace = 1, percent = 1;
    EXPECT_LT(Quorin_GEN_Espacio_Libre_HD(path, &total, &freeSpace, &percent), 0) << path;
    EXPECT_EQ(total, 0.0) << path;
    EXPECT_EQ(freeSpace, 0.0) << path;
    EXPECT_EQ(percent, 0.0) << path;
  }
}

TEST(DiskSpace, ExistingFolderReportsMegabytesAndShare) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  double total = 0, freeSpace = 0, percent = -1;
  ASSERT_EQ(Quorin_GEN_Espacio_Libre_HD(folder.c_str(), &total, &freeSpace, &percent), 0);
  EXPECT_GT(total, 0.0);
  EXPECT_GE(freeSpace, 0.0);
  EXPECT_LE(freeSpace, total);
  // The share is 100 × free / total.
  EXPECT_NEAR(percent, 100.0 * freeSpace / total, 1e-9);
}

TEST(Folders, CreateOnceThenRefuse) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zk-utils-dir-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  EXPECT_EQ(Quorin_GEN_Crea_Directorio(folder.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // An existing folder is refused, and so is a folder whose parent is missing; only one level is
  // made.
  EXPECT_LT(Quorin_GEN_Crea_Directorio(folder.c_str()), 0);
  EXPECT_LT(Quorin_GEN_Crea_Directorio((folder / "a" / "b").c_str()), 0);
  std::filesystem::remove_all(folder);
}

TEST(TableClear, RemovesEveryColumnAndRowAndShowsTheTable) {
  const int panel = NewPanel(0, "table", 0, 0, 200, 300);
  ASSERT_GT(panel, 0);
  const int table = NewCtrl(panel, CTRL_TABLE, "", 0, 0);
  ASSERT_GT(table, 0);
  ASSERT_EQ(InsertTableColumns(panel, table, -1, 3), 0);
  ASSERT_EQ(InsertTableRows(panel, table, -1, 4), 0);
  Quorin_GEN_Borra_tabla(panel, table);
  int columns = -1, rows = -1, visible = 0;
  GetNumTableColumns(panel, table, &columns);
  GetNumTableRows(panel, table, &rows);
  GetCtrlAttribute(panel, table, ATTR_VISIBLE, &visible);
  EXPECT_EQ(columns, 0);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(visible, 1);
  // Clearing a table that already has no rows or columns must also leave it empty.
  Quorin_GEN_Borra_tabla(panel, table);  // an empty table stays empty without complaint
  GetNumTableRows(panel, table, &rows);
  EXPECT_EQ(rows, 0);
  DiscardPanel(panel);
}
