// Program-wide values of the second link engines (the multi-link engine, the 300-baud
// engine and the FT1.2 engines). The dump switches live with the modem dialler
// (link/modem/dump_switches.h) and modo_cliente_remoto with the tray icons.
#pragma once

// 1: after a complete write, read back the echo of the request before the reply.
extern int Quitar_ECO_232;
// Seconds added to the reply time-out of modem calls to numbers that begin with 6; grows
// once per run by the setting SOFTWARE\Zorvek1\GSM\Extra_timeout.
extern float extra_gsm;
extern int extra_gsm_leido;
