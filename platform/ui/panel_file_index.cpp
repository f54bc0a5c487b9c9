/*
 * Scans JSON bytes once without building a document and returns, for each element of the top-level
 * "panels" list, its byte range keyed by its number, or nothing when the text is not strict JSON
 * or lacks that list. A cursor walks the bytes: Sequence and Members handle brackets and commas,
 * Value skips any value up to a nesting limit, and String, Utf8 and Number check each token as it
 * passes. A failed check returns false up the whole chain, so one error anywhere rejects the file.
 */
#include "platform/ui/panel_file_index.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace ui {

namespace {

// Bounds the recursion through Value, so deeply nested input fails instead of exhausting the
// stack.
constexpr int kMaxDepth = 512;

// A strict scanner of JSON text: it accepts no more than Qt's reader does, so a file it
// accepts holds no problem that a full read would report.
class Scanner {
 public:
  explicit Scanner(const QByteArray &bytes)
      : at_(bytes.constData()), begin_(bytes.constData()), end_(at_ + bytes.size()) {}

  std::optional<PanelFileIndex> Index() {
    PanelFileIndex index;
    bool sawPanels = false;
    Space();
    const bool read = Members(true, [&](const std::string &key) {
      // Other top-level members are skipped but still fully checked.
      if (key != "panels") return Value(1);
      // A second "panels" member rejects the whole file.
      if (sawPanels) return false;
      sawPanels = true;
      return Panels(&index);
    });
    Space();
    // Text after the closing brace, or no panels list at all, gives no index.
    if (!read || at_ != end_ || !sawPanels) return std::nullopt;
    return index;
  }

 private:
  // A list or an object: `open`, then `each` for every element between commas, `close`.
  template <typename Each>
  bool Sequence(char open, char close, Each each) {
    if (!Take(open)) return false;
    Space();
    // Only an immediate close is empty; a trailing comma such as [1,] fails because the element
    // after it fails.
    if (Take(close)) return true;
    do {
      Space();
      if (!each()) return false;
      Space();
    } while (Take(','));
    return Take(close);
  }

  // An object, `member` reading each value; with `named`, it is given the member's name.
  template <typename Member>
  bool Members(bool named, Member member) {
    return Sequence('{', '}', [&] {
      std::string key;
      // Unnamed objects still have their keys checked, only not kept.
      if (!String(named ? &key : nullptr)) return false;
      Space();
      if (!Take(':')) return false;
      Space();
      return member(key);
    });
  }

  bool Panels(PanelFileIndex *index) {
    return Sequence('[', ']', [&] {
      const char *first = at_;
      int number = 0;
      if (!Panel(&number)) return false;
      // Offsets run from the element's first byte to just past its last; try_emplace keeps the
      // first element of a given number, so elements numbered 2, 5, 2 give two entries with 2
      // pointing at the first.
      index->panels.try_emplace(number, first - begin_, at_ - begin_);
      return true;
    });
  }

  // One element of the list; its number as Qt's toInt() reads it (0 where it is none).
  bool Panel(int *number) {
    // An element that is not an object is skipped as a value and indexed under 0.
    if (at_ == end_ || *at_ != '{') return Value(2);
    bool sawNumber = false;
    return Members(true, [&](const std::string &key) {
      if (key != "number") return Value(3);
      if (sawNumber) return false;
      sawNumber = true;
      // A "number" member that is not numeric is skipped and leaves the element at 0.
      if (at_ == end_ || (*at_ != '-' && (*at_ < '0' || *at_ > '9'))) return Value(3);
      double value = 0;
      if (!Number(&value)) return false;
      // Only whole numbers within int are taken: 4e0 gives 4, while 2.5 or 3e10 leave 0.
      if (value == std::floor(value) && value >= std::numeric_limits<int>::min() &&
          value <= std::numeric_limits<int>::max())
        *number = static_cast<int>(value);
      return true;
    });
  }

  bool Value(int depth) {
    if (depth > kMaxDepth || at_ == end_) return false;
    switch (*at_) {
      case '{':
        return Members(false, [&](const std::string &) { return Value(depth + 1); });
      case '[':
        return Sequence('[', ']', [&] { return Value(depth + 1); });
      case '"':
        return String(nullptr);
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default: {
        double ignored;
        return Number(&ignored);
      }
    }
  }

  // Keys are compared as bytes: a file with a key written with escapes is read whole.
  bool String(std::string *out) {
    if (!Take('"')) return false;
    const char *start = at_;
    bool escaped = false;
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        // A named key containing an escape fails the scan, so the file gets no index.
        if (out && escaped) return false;
        if (out) *out = std::string(start, at_);
        ++at_;
        return true;
      }
      // Raw control characters are not allowed inside strings.
      if (c < 0x20) return false;
      if (c == '\\') {
        escaped = true;
        if (++at_ == end_) return false;
        const char e = *at_++;
        if (e == 'u') {
          for (int i = 0; i < 4; ++i, ++at_)
            if (at_ == end_ || !std::isxdigit(static_cast<unsigned char>(*at_))) return false;
        } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
          return false;
        }
      } else if (c >= 0x80) {
        if (!Utf8()) return false;
      } else {
        ++at_;
      }
    }
    return false;
  }

  // One well-formed UTF-8 sequence: no overlong forms, no surrogates, nothing past U+10FFFF.
  bool Utf8() {
    const auto c = static_cast<unsigned char>(*at_);
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // 0xC0 and 0xC1 can only start overlong forms and leads above 0xF4 exceed U+10FFFF; the length
    // test rejects a sequence cut off by the end.
    if (more < 0 || c < 0xC2 || c > 0xF4 || end_ - at_ <= more) return false;
    // Keeps the lead byte's payload bits: 0x1F for two-byte, 0x0F for three-byte, 0x07 for
    // four-byte sequences.
    unsigned code = c & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
      const auto n = static_cast<unsigned char>(at_[i]);
      if ((n & 0xC0) != 0x80) return false;
      code = (code << 6) | (n & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so is overlong; ED A0 80 decodes to 0xD800, a surrogate.
    if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    at_ += more + 1;
    return true;
  }

  bool Number(double *value) {
    const char *start = at_;
    Take('-');
    // A leading 0 takes no further digits, so in "01" the 1 is left over and fails the caller's
    // comma or close.
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    std::string text(start, at_);
    char *parsed = nullptr;
    *value = std::strtod(text.c_str(), &parsed);
    // strtod must consume the whole token, and an overflow such as 1e999 is rejected as not
    // finite.
    return parsed == text.c_str() + text.size() && std::isfinite(*value);
  }

  bool Digits() {
    const char *start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ != start;
  }

  bool Word(const char *word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(end_ - at_) < n || std::memcmp(at_, word, n) != 0) return false;
    at_ += n;
    return true;
  }

  // Only the four JSON whitespace characters are skipped.
  void Space() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
  }

  bool Take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  const char *at_;
  const char *begin_;
  const char *end_;
};

}  // namespace

std::optional<PanelFileIndex> IndexPanelFile(const QByteArray &bytes) {
  return Scanner(bytes).Index();
}

}  // namespace ui
