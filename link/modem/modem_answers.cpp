/*
 * Reads a Hayes modem's answer text and builds the dial command. ModemAnswer keeps a bounded tail
 * of the modem's output. A table maps failure words to dialler results and status texts. The rate
 * is parsed from the characters after CONNECT, and a number may hold only digits and dial
 * modifiers.
 */
#include "link/modem/modem_answers.h"

#include <cstring>

namespace {

// The first match wins; "NO DIALTONE" is listed both with and without its space, so either
// spelling gives -6.
constexpr ModemResultWord kFailureWords[] = {
    {"BUSY", -4, 145},         {"NO ANSWER", -5, 146},  {"NO DIALTONE", -6, 147},
    {"NO DIAL TONE", -6, 147}, {"NO CARRIER", -7, 148}, {"ERROR", -8, 149},
};

constexpr std::size_t kRateWindow = 8;
constexpr char kDialModifiers[] = "PpTtWw,*#+";

// Position just after the first "CONNECT"; npos when there is none.
std::size_t AfterConnect(const std::string &text) {
  const std::size_t at = text.find(kConnectWord.word);
  return at == std::string::npos ? at : at + std::strlen(kConnectWord.word);
}

}  // namespace

void ModemAnswer::Append(const char *bytes, std::size_t count) {
  if (bytes == nullptr) return;
  text_.append(bytes, count);
  // Example: 200 characters held plus 20 appended gives 220, so the first 13 are erased and the
  // last 207 remain.
  if (text_.size() > kModemAnswerMax) text_.erase(0, text_.size() - kModemAnswerMax);
}

const ModemResultWord *ModemFailureWord(const ModemAnswer &answer) {
  for (const ModemResultWord &word : kFailureWords) {
    if (answer.Contains(word.word)) return &word;
  }
  return nullptr;
}

bool ModemDialEnded(const ModemAnswer &answer) {
  return answer.Contains(kConnectWord.word) || ModemFailureWord(answer) != nullptr;
}

bool ModemConnectLineComplete(const ModemAnswer &answer) {
  const std::string &text = answer.Text();
  const std::size_t from = AfterConnect(text);
  if (from == std::string::npos) return false;
  // "CONNECT 9600\r" ends at its line end, while " 1440000" fills the eight-character window
  // without one.
  return text.find_first_of("\r\n", from) != std::string::npos || text.size() - from >= kRateWindow;
}

int ModemConnectRate(const ModemAnswer &answer) {
  const std::string &text = answer.Text();
  const std::size_t from = AfterConnect(text);
  if (from == std::string::npos) return 0;
  const std::string window = text.substr(from, kRateWindow);
  std::size_t i = 0;
  while (i < window.size() && (window[i] == ' ' || window[i] == '\r' || window[i] == '\n')) ++i;
  int rate = 0;
  for (; i < window.size() && window[i] >= '0' && window[i] <= '9'; ++i) {
    rate = rate * 10 + (window[i] - '0');
  }
  return rate;
}

bool ModemNumberAcceptable(const char *number) {
  if (number == nullptr) return false;
  const std::size_t length = std::strlen(number);
  if (length == 0 || length > kModemNumberMax) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = number[i];
    if ((c < '0' || c > '9') && std::strchr(kDialModifiers, c) == nullptr) return false;
  }
  return true;
}

std::string ModemDialCommand(const char *number) {
  // A null number gives "ATDT\r".
  const std::string digits = number != nullptr ? number : "";
  return (digits.starts_with('6') ? "ATD" : "ATDT") + digits + "\r";
}
