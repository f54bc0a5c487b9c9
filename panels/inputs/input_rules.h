// How the digital inputs' block (ConfigEntradas) is shown: states, modes and pulse
// counters. The inputs panel and the input/output view show it with these rules.
#pragma once

#include "meters/zorvek1/zorvek1_panels.h"

// The mode in which an input counts pulses: only then is its counter undimmed.
inline constexpr int kModoEntradaPulsos = 1;

// Shows a kBytesConfigEntradas block on the two inputs' controls.
void Zorvek1_Mostrar_Entradas(int panel, const ControlesEntrada &di1, const ControlesEntrada &di2,
                              const unsigned char *bloque);
