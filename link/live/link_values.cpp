/*
 * Defines the live link's settings and TCP receive state, each starting zeroed or empty until
 * assigned.
 */
#include "link/live/link_state.h"

int Puerto = 0;
int Velocidad = 0;
int Modo = 0;
int Bits = 0;
int Paridad = 0;
int Stops = 0;
int Identidad = 0;
char IP[16] = "";
int TCP_Puerto = 0;
char Telefono[20] = "";

unsigned int TCP_handle = 0;
int Contador_TCP = 0;
int TCP_Rx_Status = 0;
int TCP_Bytes_Rx = 0;
unsigned char buffer_rx_tcp[kTcpRxBufferSize] = {};
