#include "link/relay/relay_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "link/relay/relay_settings.h"
#include "platform/clock/clock.h"

std::FILE *QuorinLog_FP = nullptr;

namespace {

// The log this side opened (empty when QuorinLog_FP came from elsewhere), its bound and the
// bytes it holds.
std::string logPath;
long logLimit = 0;
long logSize = 0;

std::FILE *OpenForAppending(const std::string &path) {
  // The log holds the requests' numbers and ports: other users of the machine may not read it.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return nullptr;
  std::FILE *file = fdopen(fd, "a");
  if (!file) close(fd);
  return file;
}

long SizeOf(std::FILE *file) {
  struct stat info {};
  return fstat(fileno(file), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

// Makes room for a line of `length` bytes: sets the full log aside as "<log>.1" (replacing
// the one set aside before) and begins it afresh. false when the line cannot be written
// within the bound.
bool RoomFor(long length) {
  if (logLimit <= 0) logLimit = RelayLogMaxBytes();  // a log opened elsewhere
  if (logPath.empty()) logSize = SizeOf(QuorinLog_FP);
  if (logSize + length <= logLimit) return true;
  if (logPath.empty() || length > logLimit) return false;
  std::fclose(QuorinLog_FP);
  std::rename(logPath.c_str(), (logPath + ".1").c_str());
  QuorinLog_FP = OpenForAppending(logPath);
  logSize = 0;
  return QuorinLog_FP != nullptr;
}

}  // namespace

int Quorin_Relay_Abrir_Log(const char *path) {
  Quorin_Relay_Cerrar_Log();
  if (!path) return -1;
  QuorinLog_FP = OpenForAppending(path);
  if (!QuorinLog_FP) return -1;
  logPath = path;
  logLimit = RelayLogMaxBytes();
  logSize = SizeOf(QuorinLog_FP);
  return 0;
}

void Quorin_Relay_Cerrar_Log() {
  if (QuorinLog_FP) std::fclose(QuorinLog_FP);
  QuorinLog_FP = nullptr;
  logPath.clear();
  logLimit = 0;
  logSize = 0;
}

const char *Dame_la_Hora() {
  // English names whatever locale the user interface has set.
  static constexpr const char *kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char *kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static char text[64];
  const std::time_t now = CurrentClock().WallTime();
  std::tm parts{};
  localtime_r(&now, &parts);
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d\n", kDays[parts.tm_wday % 7],
                kMonths[parts.tm_mon % 12], parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, parts.tm_year + 1900);
  return text;
}

std::string RelayLogEscaped(const char *text) {
  std::string escaped;
  for (const char *c = text ? text : ""; *c; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte == '\r') {
      escaped += "\\r";
    } else if (byte == '\n') {
      escaped += "\\n";
    } else if (byte == '\t') {
      escaped += "\\t";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      escaped += code;
    } else {
      escaped += *c;
    }
  }
  return escaped;
}

void RelayLog(const char *format, ...) {
  if (!QuorinLog_FP) return;
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, arguments);
  va_end(arguments);
  if (line.empty() || !RoomFor(static_cast<long>(line.size()))) return;
  std::fwrite(line.data(), 1, line.size(), QuorinLog_FP);
  std::fflush(QuorinLog_FP);
  logSize += static_cast<long>(line.size());
}
