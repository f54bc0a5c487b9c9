// The multi-link engine: one Modbus RTU exchange over a link chosen for each call (a COM
// port opened for it, a modem call, a TCP connection for this one request, or the text
// relay), with its helpers. Results: 0 a valid reply, 1 failure.
#pragma once

inline constexpr int kEngineReplySize = 264;
// The longest request taken: its echo (with the CRC) must fit the reply buffer.
inline constexpr int kEngineMaxRequest = kEngineReplySize - 2;

// request: the RTU request without CRC with 2 spare bytes behind it; reply: kEngineReplySize
// bytes, cleared before every send. telefono (at most 43 characters) is cut at its first
// blank in place. With an IP: the direct TCP path (refused when modo_cliente_remoto is
// set); without: the relay when modo_cliente_remoto is set, else the modem or the direct
// COM port. A reply counts only when it answers this request: it comes from the address
// asked (any, for a broadcast to 0), its function byte is the request's, and a read's byte
// count is the one the request asked for.
int Quorin_TransmitirDatos(int port, unsigned char *request, int length, unsigned char *reply,
                           int baud, char *telefono, int showErrors, int extra, const char *ip,
                           int tcpPort);
// The serial or modem path alone, whatever modo_cliente_remoto says: the relay server runs
// its clients' requests on its own line with it.
int Quorin_TransmitirDatos_Serie(int port, unsigned char *request, int length, unsigned char *reply,
                                 int baud, char *telefono, int showErrors, int extra);

// The base reply time-out of the serial path for a baud rate, in seconds.
double EngineSerialTimeout(int baud);

// CRC-16/MODBUS of length bytes, written behind them low byte first.
void Quorin_CalculoCRC(unsigned char *buffer, int length);
void Quorin_CalculoCRC_Tipo_3(unsigned char *buffer, int length);

// Reads one byte at a time, each within timeoutMs, until count bytes are stored or a read
// brings none. Returns the bytes stored.
int Quorin_ClientTCPRead(int handle, unsigned char *buffer, int count, int timeoutMs);
// One read of up to 100 bytes within 200 ms; what arrives is dropped.
void Flush_TCP_Conn(int handle);
// The callback of each per-request connection: ignores every event.
int Quorin_Cliente_TCPIP_recibir_de_servidor2(unsigned int handle, int event, int error,
                                              void *callbackData);
