// The three FT1.2 link engines over a COM port or a modem call. Results 0 success, 1 link
// failure; the variable-frame engine also -1 for six bytes that are not its
// acknowledgement. telefono (at most 43 characters) is cut at its first blank in place.
#pragma once

// The frame-count bit: every call of any engine toggles it once, at its start.
extern int fcb_enlace;

// Fixed frame 0x40 + function, no frame-count bit; reads a 6-byte link reply.
int Quorin_TransmitirDatos_Tipo_3_Fijo_rta_enlace(int port, int function, int address,
                                                  unsigned char *reply, int baud, char *telefono,
                                                  int showErrors, int parity, int dataBits,
                                                  int stopBits);
// Fixed frame 0x50 + function + 32 x FCB; reads a variable-length reply into reply (at
// least kFt12MaxReply bytes).
int Quorin_TransmitirDatos_Tipo_3_Fijo(int port, int function, int address, unsigned char *reply,
                                       int baud, char *telefono, int showErrors, int parity,
                                       int dataBits, int stopBits, double extraTimeout);
// Variable frame 0x53 + 32 x FCB with n (0..252) bytes of user data; more than 252 bytes
// cannot be framed and give 1 with nothing sent.
int Quorin_TransmitirDatos_Tipo_3_Variable(int port, int address, const unsigned char *data, int n,
                                           int baud, char *telefono, int showErrors, int parity,
                                           int dataBits, int stopBits);

// The reply time-out of a baud rate before its additions, in seconds.
double Ft12BaseTimeout(int baud, bool variableEngine);
