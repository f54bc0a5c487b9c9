// The one buffer the module panels read their meter block into before they show it.
#pragma once

inline constexpr int kBytesDatosModulo = 300;

// Each panel reads its block into it again before it uses it.
extern unsigned char datos_modulo[kBytesDatosModulo];
