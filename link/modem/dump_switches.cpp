/*
 * Define both dump switches; each starts at zero, which means off.
 */
#include "link/modem/dump_switches.h"

int volcado_decimal = 0;
int volcado_hexadecimal = 0;
