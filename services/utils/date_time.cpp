/*
 * Converts between local broken-down dates and time_t through mktime and localtime_r. BrokenDown
 * builds the struct tm that the three forward converters hand to mktime, turning the month 1-12
 * into tm_mon 0-11 and the year into years since 1900. Validation uses mktime's normalising: an
 * out-of-range field is folded into its neighbours, so comparing the result with the input shows
 * whether the date was real.
 */
#include "services/utils/date_time.h"

namespace {

std::tm BrokenDown(int day, int month, int year, int hour, int minute, int second) {
  std::tm t{};
  t.tm_mday = day;
  t.tm_mon = month - 1;
  t.tm_year = year - 1900;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;  // the C library knows whether summer time applies on that date
  return t;
}

}  // namespace

int Quorin_GEN_Fecha_Correcta(int day, int month, int year, int hour, int minute, int second) {
  std::tm t = BrokenDown(day, month, year, hour, minute, second);
  if (std::mktime(&t) == static_cast<std::time_t>(-1)) return -1;
  // Example: 31 April becomes tm_mday 1 and tm_mon 4 (May), so the day check fails and -1 comes
  // back; a local hour skipped by a clock change also moves and is rejected.
  const bool unchanged = t.tm_mday == day && t.tm_mon == month - 1 && t.tm_year == year - 1900 &&
                         t.tm_hour == hour && t.tm_min == minute && t.tm_sec == second;
  return unchanged ? 0 : -1;
}

void Quorin_GEN_fecha_a_time_t(int day, int month, int year, int hour, int minute, int second,
                               std::time_t *out) {
  std::tm t = BrokenDown(day, month, year, hour, minute, second);
  const std::time_t seconds = std::mktime(&t);
  if (out != nullptr) *out = seconds;
}

void Quorin_GEN_fecha_a_time_t_comprobando(int *day, int *month, int *year, int *hour, int *minute,
                                           int *second, int *weekday, std::time_t *out) {
  // Without every field pointer nothing is converted or written back; only *out is set, to -1.
  if (day == nullptr || month == nullptr || year == nullptr || hour == nullptr ||
      minute == nullptr || second == nullptr) {
    if (out != nullptr) *out = static_cast<std::time_t>(-1);
    return;
  }
  std::tm t = BrokenDown(*day, *month, *year, *hour, *minute, *second);
  const std::time_t seconds = std::mktime(&t);
  // The fields below are copied from t after mktime has normalised it, so the caller sees the
  // corrected date.
  if (out != nullptr) *out = seconds;
  *day = t.tm_mday;
  *month = t.tm_mon + 1;
  *year = t.tm_year + 1900;
  *hour = t.tm_hour;
  *minute = t.tm_min;
  *second = t.tm_sec;
  if (weekday != nullptr) *weekday = t.tm_wday;
}

void Quorin_GEN_time_t_a_fecha(std::time_t t, int *day, int *month, int *year, int *hour,
                               int *minute, int *second, int *weekday) {
  std::tm parts{};
  // When localtime_r cannot convert t, every output keeps the value it had.
  if (localtime_r(&t, &parts) == nullptr) return;
  if (day != nullptr) *day = parts.tm_mday;
  if (month != nullptr) *month = parts.tm_mon + 1;
  if (year != nullptr) *year = parts.tm_year + 1900;
  if (hour != nullptr) *hour = parts.tm_hour;
  if (minute != nullptr) *minute = parts.tm_min;
  if (second != nullptr) *second = parts.tm_sec;
  if (weekday != nullptr) *weekday = parts.tm_wday;
}
