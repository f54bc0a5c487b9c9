/*
 * Answers the relay's permission and limit questions from the "Relay" key of the settings store,
 * reading the stored value on every call so nothing is cached. Reads fall back to built-in
 * defaults when the store has no usable value, and each allow-check looks for an exact word in a
 * stored list.
 */
#include "link/relay/relay_settings.h"

#include <cstdlib>
#include <sstream>

#include "services/utils/registry_helpers.h"

namespace {

constexpr char kKey[] = "Relay";
constexpr char kDefaultBind[] = "127.0.0.1";
constexpr char kDefaultClients[] = "127.0.0.1";
constexpr char kDefaultBauds[] = "300,600,1200,2400,4800,9600,19200";
constexpr int kDefaultWaitSeconds = 360;
constexpr int kDefaultIdleSeconds = 600;
constexpr int kDefaultLogMaxBytes = 10 * 1024 * 1024;

std::string Text(const char *value, const char *fallback) {
  char text[kRegTextSize] = "";
  // A failed read gives the fallback, but a successful read is returned as stored, so a stored
  // list with no words allows nothing.
  if (Quorin_GEN_Leer_char_REG(kKey, value, text) != 0) return fallback;
  return text;
}

// A positive number, or the fallback.
int Positive(const char *value, int fallback) {
  int number = 0;
  // Zero or a negative stored value also gives the fallback: IdleSeconds = 0 yields 600.
  if (Quorin_GEN_Leer_int_REG(kKey, value, &number) != 0 || number <= 0) return fallback;
  return number;
}

// Commas, semicolons and blanks all separate words, and only a whole word matches: "1,12" holds
// "12" but not "2".
bool ListHolds(const std::string &list, const std::string &item) {
  std::string spaced = list;
  for (char &c : spaced) {
    if (c == ',' || c == ';') c = ' ';
  }
  std::istringstream words(spaced);
  for (std::string word; words >> word;) {
    if (word == item) return true;
  }
  return false;
}

}  // namespace

std::string RelayBindAddress() { return Text("BindAddress", kDefaultBind); }

bool RelayClientAllowed(const char *address) {
  return address && address[0] && ListHolds(Text("AllowedClients", kDefaultClients), address);
}

bool RelayPortAllowed(int port) {
  return ListHolds(Text("AllowedPorts", ""), std::to_string(port));
}

bool RelayBaudAllowed(int baud) {
  return ListHolds(Text("AllowedBauds", kDefaultBauds), std::to_string(baud));
}

bool RelayNumberAllowed(const char *telefono) {
  int dialling = 0;
  // A failed read leaves dialling at 0, so dialling stays off unless the stored value is exactly
  // 1.
  Quorin_GEN_Leer_int_REG(kKey, "AllowDialling", &dialling);
  return dialling == 1 && telefono && telefono[0] &&
         ListHolds(Text("AllowedNumbers", ""), telefono);
}

double RelayClientWaitSeconds() { return Positive("ClientWaitSeconds", kDefaultWaitSeconds); }

double RelayIdleSeconds() { return Positive("IdleSeconds", kDefaultIdleSeconds); }

long RelayLogMaxBytes() { return Positive("LogMaxBytes", kDefaultLogMaxBytes); }
