// Checks the shipped "language.ini" against the rules its reader applies, with a reader of
// its own, so that a gap, a stray directive or a section left in English is caught before a
// panel shows "NO DEF" or the wrong language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLastKey = 432;

struct Section {
  std::string name;
  std::map<std::string, std::string> items;  // tag -> value, quotes already removed
  std::vector<std::string> duplicates;
};

std::string ReadBytes(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string &bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    size_t extra = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = b & 0x07u;
    } else {
      return false;
    }
    if (i + extra >= bytes.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string Trim(const std::string &s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The file's syntax: lines end at CR, LF or NUL; leading blanks skipped; ';' comments;
// "[name]" headers; "tag=value" items, dropped when tag or value is empty; a quoted value
// loses its quotes.
std::vector<Section> ParseSections(const std::string &bytes) {
  std::vector<Section> sections;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t found = bytes.find_first_of(std::string("\r\n\0", 3), pos);
    const size_t stop = found == std::string::npos ? bytes.size() : found;
    std::string line = bytes.substr(pos, stop - pos);
    pos = stop + 1;
    // CR LF and LF CR are one line end each; NUL always ends a line on its own.
    if (pos < bytes.size() && bytes[stop] != '\0' && bytes[stop] != bytes[pos] &&
        (bytes[pos] == '\r' || bytes[pos] == '\n')) {
      ++pos;
    }
    if (line.size() > 1024) line.resize(1024);
    line = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.rfind(']');
      if (close != std::string::npos && close > 0 && Trim(line.substr(close + 1)).empty()) {
        const std::string name = Trim(line.substr(1, close - 1));
        if (!name.empty()) sections.push_back({name, {}, {}});
      }
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || sections.empty()) continue;
    const std::string tag = Trim(line.substr(0, eq));
    std::string value = Trim(line.substr(eq + 1));
    if (tag.empty() || value.empty()) continue;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    Section &section = sections.back();
    if (!section.items.emplace(tag, value).second) section.duplicates.push_back(tag);
  }
  return sections;
}

std::string Key(int n) {
  char key[8];
  std::snprintf(key, sizeof key, "%04d", n);
  return key;
}

struct LanguageFile {
  std::string bytes;
  std::vector<Section> sections;
};

const LanguageFile &Shipped() {
  static const LanguageFile file = [] {
    LanguageFile f;
    f.bytes = ReadBytes(ZORVEK_SOURCE_DIR "/resources/language.ini");
    f.sections = ParseSections(f.bytes);
    return f;
  }();
  return file;
}

TEST(LanguageFile, HoldsFiveLanguagesWithEveryKeyAndClean) {
  const std::string &bytes = Shipped().bytes;
  const std::vector<Section> &sections = Shipped().sections;
  ASSERT_FALSE(bytes.empty()) << "language.ini missing or empty";
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "byte-order mark: the reader takes it as text";
  EXPECT_TRUE(IsValidUtf8(bytes));
  EXPECT_EQ(bytes.find('%'), std::string::npos);

  // The menu's language numbers are the sections' positions in the file.
  const std::vector<std::string> expected = {"Español", "English", "Deutsch", "Português",
                                             "Italiano"};
  ASSERT_EQ(sections.size(), expected.size());
  for (size_t s = 0; s < expected.size(); ++s) {
    const Section &section = sections[s];
    EXPECT_EQ(section.name, expected[s]);
    EXPECT_TRUE(section.duplicates.empty()) << section.name << ": " << section.duplicates.front();
    // Loading stops at the first missing key, so one gap blanks every later text.
    for (int n = 0; n <= kLastKey; ++n) {
      EXPECT_EQ(section.items.count(Key(n)), 1u) << section.name << " lacks " << Key(n);
    }
  }
}

TEST(LanguageFile, TranslationsAreNotCopiesOfEnglish) {
  const std::vector<Section> &sections = Shipped().sections;
  ASSERT_EQ(sections.size(), 5u);
  const Section &english = sections[1];
  for (size_t s : {0u, 2u, 3u, 4u}) {
    const Section &section = sections[s];
    int same = 0;
    for (int n = 0; n <= kLastKey; ++n) {
      const auto en = english.items.find(Key(n));
      const auto other = section.items.find(Key(n));
      if (en == english.items.end() || other == section.items.end()) continue;
      if (en->second.size() > 3 && en->second == other->second) ++same;  // "OK", "CRC" pass
    }
    EXPECT_LT(same * 10, kLastKey + 1) << section.name << ": " << same << " texts as in English";
  }
}

}  // namespace
