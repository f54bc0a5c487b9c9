// The reader of a CONTAZARA CZ2000 meter bus on a COM port at 2400 baud: one meter by its
// serial number, or every meter of the bus. Each reader opens the port for one dialogue
// and closes it; a modem call on the port is hung up before the port is opened.
#pragma once

#include "link/cz2000/cz2000_text.h"

// A reply buffer: what came before EOT and its terminating NUL, so at most 1799 characters.
inline constexpr int kCzReplySize = 1800;
inline constexpr int kCzPageReplySize = 2000;
inline constexpr int kCzBusTextSize = 13000;

// The access code that opens a dialogue: setting SOFTWARE\Zorvek1\CZ2000\AccessCode (up to
// nine digits and capital letters), default 5QRWZ7160. Never shown.
void CZ_CodigoAcceso(char *out /* 10 bytes */);

// One framed exchange on a port opened with the dialogue's settings: text (with room for 6
// more characters) becomes the frame sent; reply (kCzReplySize bytes) gets what came
// before EOT. 0 success, 1 failure.
int CZ_TransmitirDatos(int port, char *text, char *reply, int readReply, int showErrors);

// 0 found with a good CRC; -1 not found, short reply or bad CRC (value 0); 1 the port
// cannot be opened. The first reports its failures, the second is silent.
int CZ_CZ2000_LeerContador(int port, int page, int serial, int *value);
int CZ_CZ2000_LeerContadorCont(int port, int page, int serial, int *value);
// Pages 0 to 7 into the caller's arrays of kCzBusEntries. 0 parsed, -1 fewer than 32
// characters came, 1 the port cannot be opened.
int CZ_CZ2000_LeerBUS(int port, int *serials, int *values);
