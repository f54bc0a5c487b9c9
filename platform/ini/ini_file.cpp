#include "platform/ini/ini_file.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kMaxLineBytes = 1024;

struct Item {
  std::string tag;
  std::string value;  // as written: escapes are decoded when the text is read
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A name as SameName compares it: trimmed, each byte in lower case.
std::string Folded(std::string_view name) {
  name = Trim(name);
  std::string folded(name);
  for (char &c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// A section's item lines are read into items at the first look into the section: the
// language file holds five languages and the program reads one.
struct Section {
  std::string name;
  std::vector<std::string_view> lines;  // into the file's bytes, kept by the IniFile
  const std::vector<Item> &Items() const;
  const Item *Find(std::string_view tag) const;

 private:
  mutable bool read_ = false;
  mutable std::vector<Item> items_;
  // Folded tag -> its first item, made at the first look-up: a language table asks for
  // every one of hundreds of tags in turn.
  mutable std::unordered_map<std::string, std::size_t> firstByTag_;
};

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Splits at CR, LF or NUL; CR LF and LF CR each count as one line end.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    char c = bytes[i];
    if (c == '\r' || c == '\n' || c == '\0') {
      lines.push_back(bytes.substr(start, i - start));
      ++i;
      if (i < bytes.size() && ((c == '\r' && bytes[i] == '\n') || (c == '\n' && bytes[i] == '\r')))
        ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// "Tag Line12" -> ("Tag", 12); anything else -> number 0.
std::pair<std::string_view, long> SplitLineSuffix(std::string_view tag) {
  constexpr std::string_view kLine = " line";
  std::size_t digits = tag.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(tag[digits - 1]))) --digits;
  if (digits == tag.size() || digits < kLine.size() || tag.size() - digits > 9) return {tag, 0};
  if (!SameName(tag.substr(digits - kLine.size(), kLine.size()), kLine)) return {tag, 0};
  std::string_view common = tag.substr(0, digits - kLine.size());
  if (Trim(common).empty()) return {tag, 0};
  return {common, std::stol(std::string(tag.substr(digits)))};
}

// Joins runs of "<tag> Line1", "<tag> Line2", ... into one item under <tag>.
void JoinContinuationLines(std::vector<Item> &items) {
  std::vector<Item> joined;
  joined.reserve(items.size());
  for (std::size_t i = 0; i < items.size();) {
    auto [common, number] = SplitLineSuffix(items[i].tag);
    if (number != 1) {
      joined.push_back(std::move(items[i++]));
      continue;
    }
    Item whole{std::string(common), std::move(items[i].value)};
    long expected = 2;
    std::size_t j = i + 1;
    for (; j < items.size(); ++j, ++expected) {
      auto [nextCommon, nextNumber] = SplitLineSuffix(items[j].tag);
      if (nextNumber != expected || !SameName(nextCommon, whole.tag)) break;
      whole.value += items[j].value;
    }
    joined.push_back(std::move(whole));
    i = j;
  }
  items = std::move(joined);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodeEscapes(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      text += raw[i];
      continue;
    }
    if (++i == raw.size()) break;  // a lone backslash at the end is dropped
    switch (char c = raw[i]) {
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      case 'x':
        if (i + 2 < raw.size() && HexDigit(raw[i + 1]) >= 0 && HexDigit(raw[i + 2]) >= 0) {
          text += static_cast<char>(HexDigit(raw[i + 1]) * 16 + HexDigit(raw[i + 2]));
          i += 2;
        } else {
          text += c;
        }
        break;
      default:
        text += c;
    }
  }
  return text;
}

const std::vector<Item> &Section::Items() const {
  if (read_) return items_;
  read_ = true;
  for (std::string_view line : lines) {
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view tag = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    if (tag.empty() || value.empty()) continue;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    items_.push_back(Item{std::string(tag), std::string(value)});
  }
  JoinContinuationLines(items_);
  return items_;
}

const Item *Section::Find(std::string_view tag) const {
  const std::vector<Item> &items = Items();
  if (firstByTag_.empty())
    for (std::size_t i = items.size(); i-- > 0;) firstByTag_[Folded(items[i].tag)] = i;
  auto it = firstByTag_.find(Folded(tag));
  return it == firstByTag_.end() ? nullptr : &items[it->second];
}

}  // namespace

struct IniFile {
  std::string bytes;
  std::vector<Section> sections;

  const Section *Find(const char *name) const {
    if (!name) return nullptr;
    for (const auto &s : sections)
      if (SameName(s.name, name)) return &s;
    return nullptr;
  }

  // Finds the sections and their lines; what the lines hold is read when asked for.
  void Parse(std::string text) {
    sections.clear();
    bytes = std::move(text);
    for (std::string_view line : SplitLines(bytes)) {
      if (line.size() > kMaxLineBytes) line = line.substr(0, kMaxLineBytes);
      while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        std::size_t close = line.rfind(']');
        if (close != std::string_view::npos && close > 0) {
          // A header with text after its last "]" is ignored, never read as an item.
          std::string_view name = Trim(line.substr(1, close - 1));
          if (!name.empty() && Trim(line.substr(close + 1)).empty())
            sections.emplace_back().name = std::string(name);
          continue;
        }
      }
      if (!sections.empty()) sections.back().lines.push_back(line);
    }
  }
};

IniText Ini_New(int /*autoSort*/) { return new IniFile; }
void Ini_Dispose(IniText ini) { delete ini; }

int Ini_ReadFromFile(IniText ini, const char *path) {
  if (!ini || !path) return -1;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return -2;
  std::string bytes;
  if (const std::streamoff size = in.tellg(); size > 0 && in.seekg(0)) {
    bytes.resize(static_cast<std::size_t>(size));  // in one read, not byte by byte
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    in.clear();
    in.seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) return -3;
  ini->Parse(std::move(bytes));
  return 0;
}

int Ini_ReadFromText(IniText ini, const std::string &bytes) {
  if (!ini) return -1;
  ini->Parse(bytes);
  return 0;
}

int Ini_NumberOfSections(IniText ini) { return ini ? static_cast<int>(ini->sections.size()) : 0; }

int Ini_NthSectionName(IniText ini, int n, std::string *name) {
  if (!ini || n < 1 || n > static_cast<int>(ini->sections.size())) return 0;
  if (name) *name = ini->sections[static_cast<std::size_t>(n - 1)].name;
  return 1;
}

int Ini_NumberOfItems(IniText ini, const char *section) {
  const Section *s = ini ? ini->Find(section) : nullptr;
  return s ? static_cast<int>(s->Items().size()) : 0;
}

int Ini_GetStringCopy(IniText ini, const char *section, const char *tag, std::string *text) {
  const Section *s = ini ? ini->Find(section) : nullptr;
  const Item *item = s && tag ? s->Find(tag) : nullptr;
  if (!item) return 0;
  if (text) *text = DecodeEscapes(item->value);
  return 1;
}
