// The relay's optional log: one line per step of either side, appended while QuorinLog_FP
// holds an open file.
#pragma once

#include <cstdio>
#include <string>

extern std::FILE *QuorinLog_FP;

// Opens (creating it readable and writable by its owner only) the log at path for
// appending, in QuorinLog_FP. Returns 0 or -1. The log is bounded ("LogMaxBytes"): a line
// that would take it past the bound first sets it aside as "<path>.1". A file put into
// QuorinLog_FP by other means is not set aside; lines past the bound are left out.
int Quorin_Relay_Abrir_Log(const char *path);
void Quorin_Relay_Cerrar_Log();

// The local time as "Www Mmm dd hh:mm:ss yyyy" and a line end; valid until the next call.
const char *Dame_la_Hora();

// A text from outside as one log line may show it: backslash, control characters and bytes
// beyond ASCII written as escapes ("\\", "\r", "\n", "\t", "\xHH"), so no text can
// begin a line of its own.
std::string RelayLogEscaped(const char *text);

// Appends one formatted line when the log is open.
void RelayLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
