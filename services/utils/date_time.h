// Conversions between broken-down local dates (day 1-31, month 1-12, four-digit year) and
// time_t. The daylight-saving flag is always set to in-effect before normalising, as the
// meter's records expect; where the zone is in winter time, mktime may shift the hour.
#pragma once

#include <ctime>

// 0 when normalising leaves all six fields as given (a real date and time), else -1.
int Quorin_GEN_Fecha_Correcta(int day, int month, int year, int hour, int minute, int second);
// *out is -1 when the time cannot be represented.
void Quorin_GEN_fecha_a_time_t(int day, int month, int year, int hour, int minute, int second,
                               std::time_t *out);
// As above, and writes the normalised fields back (31 April comes back as 1 May) with the
// day of the week (0 = Sunday).
void Quorin_GEN_fecha_a_time_t_comprobando(int *day, int *month, int *year, int *hour, int *minute,
                                           int *second, int *weekday, std::time_t *out);
void Quorin_GEN_time_t_a_fecha(std::time_t t, int *day, int *month, int *year, int *hour,
                               int *minute, int *second, int *weekday);
