// The relay client: the multi-link engine's way to a meter through another instance's
// relay server.
#pragma once

extern unsigned int Quorin_handle_tcpip;  // the connection to the relay server
// -1 while the engine waits, 0 failure answer or failed read, 1 answer received.
extern int recibida_respuesta_de_servidor;
extern char rta_del_servidor[301];

// Returns the connection handle (also kept in Quorin_handle_tcpip), or -1 after the two
// message popups.
int Quorin_Cliente_TCPIP_conectar(int tcpPort, const char *host);
void Quorin_Cliente_TCPIP_desconectar(unsigned int handle);
int Quorin_Cliente_TCPIP_recibir_de_servidor(unsigned int handle, int event, int error,
                                             void *callbackData);

// One request through the relay: 0 with the reply in the reply buffer, 1 failure. The wait
// is bounded (RelayClientWaitSeconds) and ends early when the connection drops or the
// request cannot be written; an answer that comes after the wait is dropped.
int Quorin_Relay_Exchange(int port, const unsigned char *request, int length, unsigned char *reply,
                          int baud, const char *telefono, int showErrors);
