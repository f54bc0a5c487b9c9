// The relay server: runs the requests of relay clients on this program's own COM ports and
// modem, one at a time, for the clients and within the limits the settings allow.
#pragma once

extern int Quorin_Lock;  // held around each exchange; made by the first registration
extern int datos_read;   // result of the last read
extern int datos_write;  // result of the last answer write

// Listens on the port at the configured address (127.0.0.1 unless the settings name
// another). Returns 0, or -1 after the message of text 272.
int Quorin_Servidor_TCPIP_conectar(int tcpPort);
void Quorin_Servidor_TCPIP_desconectar(int tcpPort);
int Quorin_Servidor_TCPIP_recibir_de_cliente(unsigned int handle, int event, int error,
                                             void *callbackData);
