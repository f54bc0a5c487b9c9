// The one program-wide buffer into which the configuration, inputs, input/output view,
// logger-module and events panels read their meter block before they show it. Each panel
// reads its block again before it uses it, so no panel relies on another's contents.
#pragma once

inline constexpr int kBytesDatosModulo = 300;
extern unsigned char datos_modulo[kBytesDatosModulo];
