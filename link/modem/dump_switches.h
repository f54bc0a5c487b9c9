// Diagnostic switches that make the link engines and the modem dialler print what they
// exchange on standard output. Both start off and nothing in the program switches them on.
#pragma once

extern int volcado_decimal;
extern int volcado_hexadecimal;
