// What the dialler sends to a Hayes modem and how it reads the modem's answers.
#pragma once

#include <cstddef>
#include <string>

// The answer text keeps the modem's most recent output, at most this many characters.
inline constexpr std::size_t kModemAnswerMax = 207;

class ModemAnswer {
 public:
  void Clear() { text_.clear(); }
  // Keeps the latest kModemAnswerMax characters: result words come last.
  void Append(const char *bytes, std::size_t count);
  bool Contains(const char *word) const { return text_.find(word) != std::string::npos; }
  const std::string &Text() const { return text_; }

 private:
  std::string text_;
};

// A result word that ends a dial, with the dialler's result and the text number of its
// status line.
struct ModemResultWord {
  const char *word;
  int result;
  int text;
};

inline constexpr ModemResultWord kConnectWord = {"CONNECT", 0, 144};

// The first failure word the answer holds, in the order they are tested; nullptr when
// there is none. A failure word wins over a "CONNECT" in the same answer.
const ModemResultWord *ModemFailureWord(const ModemAnswer &answer);
// Whether the dial has an outcome: a failure word or "CONNECT".
bool ModemDialEnded(const ModemAnswer &answer);

// True once the line after "CONNECT" can no longer change the rate: a line end follows the
// word, or the eight characters the rate is read from have all arrived.
bool ModemConnectLineComplete(const ModemAnswer &answer);
// The rate after "CONNECT": blanks and line ends skipped, then decimal digits up to the
// first other character, within the eight characters after the word; 0 without digits.
int ModemConnectRate(const ModemAnswer &answer);

inline constexpr int kModemNumberMax = 43;
// A number the modem may be given: 1 to 43 characters, each a digit or one of the dial
// modifiers P T W , * # + (either case for the letters). Anything else, among it a line
// end or the ';' that returns the modem to command mode, could make the modem run a
// command of the caller's text.
bool ModemNumberAcceptable(const char *number);
// "ATD<number>" for mobile numbers (first digit 6), else "ATDT<number>", with its CR.
std::string ModemDialCommand(const char *number);
