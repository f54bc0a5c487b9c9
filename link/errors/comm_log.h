// The link-error log, "comm.log" in the folder the program runs in.
#pragma once

#include <string>

inline constexpr char kCommLogName[] = "comm.log";

std::string CommLogPath();
// Appends one line: dd-mm-yyyy, a blank, hh:mm:ss, a blank, the message with its line
// breaks turned into blanks, and one line feed. A file that cannot be opened loses the
// entry silently.
void AppendCommLog(const char *message);
// 1 when the message carries one of the link-failure texts that are logged and filtered
// (22 COM port, 23 write, 24 no reply, 25 CRC).
int IsLinkFailureMessage(const char *message);
