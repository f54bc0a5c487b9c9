// Identity, serial-number, device-type, reset and float commands over the multi-link
// engine, the 300-baud engine with its echo, and the small number helpers beside them.
#pragma once

// Registers of the commands.
inline constexpr int kRegIdentity = 0x32E4;
inline constexpr int kRegSerialBlock = 0x32DA;
inline constexpr int kRegDeviceType = 0x32E5;
inline constexpr int kRegReset = 0x3930;

// 0 ok, -1 failure (the outputs are then left as they were).
int Quorin_LeerIdentidad(int port, int address, char *identity, int baud, char *telefono,
                         const char *ip, int tcpPort);
int Quorin_LeerNumeroSerie(int port, int address, char *serial, int baud, char *telefono,
                           int showErrors, const char *ip, int tcpPort);
int Quorin_LeerTipoAparato(int port, int address, char *type, int baud, char *telefono,
                           int showErrors, const char *ip, int tcpPort);
int Quorin_EscribirIdentidad(int port, int address, int newAddress, int baud, char *telefono,
                             const char *ip, int tcpPort);
// The engine's own result: 0 ok, 1 failure.
int Quorin_ResetInstrumento(int port, int address, int baud, char *telefono, const char *ip,
                            int tcpPort);
// A float in two registers; swap puts the low 16 bits in the first register.
int Quorin_Escribir_Float(int port, int address, int baud, char *telefono, int registerHigh,
                          int registerLow, float value, int swap, const char *ip, int tcpPort);
int Quorin_Leer_Float(int port, int address, int baud, char *telefono, int registerHigh,
                      int registerLow, float *value, int swap, const char *ip, int tcpPort);

// One exchange at 300 baud on a COM port it opens and closes: the echo of the request is
// read back, then `expected` reply bytes (CRC included) over it. 0 ok, 1 failure.
int Quorin_TransmitirDatos_ASCII(int port, unsigned char *request, int length, unsigned char *reply,
                                 int showErrors, int expected);

// Exchanges bytes 0 and 2 and bytes 1 and 3.
void Quorin_CambioModbusJbus(unsigned char *bytes);
// " " and the value's integer part right-aligned in 5 places, '.', 3 truncated decimals
// (10 characters and a terminating zero). Meant for 0 <= value < 100000. Returns 0.
int Quorin_FloatToAscii(float value, char *out);
// The two characters 48 + value / 10 and 48 + value % 10, no terminating zero. Returns 0.
int Quorin_CharTo2Ascii(unsigned char value, char *out);
