#include "link/relay/relay_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/clock/clock.h"

std::FILE *QuorinLog_FP = nullptr;

int Quorin_Relay_Abrir_Log(const char *path) {
  Quorin_Relay_Cerrar_Log();
  if (!path) return -1;
  // The log holds the requests' numbers and ports: other users of the machine may not read it.
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return -1;
  QuorinLog_FP = fdopen(fd, "a");
  if (!QuorinLog_FP) {
    close(fd);
    return -1;
  }
  return 0;
}

void Quorin_Relay_Cerrar_Log() {
  if (QuorinLog_FP) std::fclose(QuorinLog_FP);
  QuorinLog_FP = nullptr;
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

void RelayLog(const char *format, ...) {
  if (!QuorinLog_FP) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(QuorinLog_FP, format, arguments);
  va_end(arguments);
  std::fflush(QuorinLog_FP);
}
