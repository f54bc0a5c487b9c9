/*
 * Keeps the link-error log: each call appends one timestamped line, opening and closing the file
 * every time, so no handle is held between entries. IsLinkFailureMessage tells which messages are
 * link failures by looking for any of four texts inside them.
 */
#include "link/errors/comm_log.h"

#include <cstdio>
#include <cstring>

#include "platform/clock/clock.h"
#include "platform/files/files.h"
#include "services/texts/text_table.h"
#include "services/utils/date_text.h"

// In the folder the program runs in, which may differ from the program's own folder.
std::string CommLogPath() { return kCommLogName; }

void AppendCommLog(const char *message) {
  char date[kDateTextSize] = "";
  Quorin_Trae_Fecha_dd_mm_aaaa(date);
  std::string line = std::string(date) + " " + TimeStr() + " ";
  for (const char *c = message ? message : ""; *c; ++c) {
    // Line breaks become blanks so each entry stays one line.
    line += (*c == '\n' || *c == '\r') ? ' ' : *c;
  }
  line += '\n';
  std::FILE *file = std::fopen(CommLogPath().c_str(), "a");
  if (!file) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

int IsLinkFailureMessage(const char *message) {
  if (!message) return 0;
  // A substring match: any message containing one of these texts counts.
  for (int text : {24, 25, 22, 23}) {
    if (std::strstr(message, Texto(text))) return 1;
  }
  return 0;
}
