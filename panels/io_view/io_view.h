// The input/output view: both digital inputs and both relay outputs together, kept current
// by the panel's timer. It only reads: nothing on it writes to the meter or switches an
// output.
#pragma once

#include "meters/zorvek1/commands/zorvek1_records.h"

// Reads the inputs block, then the relay block, into `bloque` (kBytesBloqueModulos bytes);
// -1 at the first failure, leaving `bloque` untouched.
int Zorvek1_Leer_Bloque_Modulos(int puerto, int identidad, unsigned char *bloque,
                                const char *telefono, int tcpPuerto, const char *ip);
void Zorvek1_Mostrar_Modulos(int panel, const unsigned char *bloque);

int Zorvek1_Modulos(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);
int Quorin_Zorvek1_ModulosTimer(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
int Zorvek1_Terminar_Modulos(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);

void RegisterIoViewCallbacks();
