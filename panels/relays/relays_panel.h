// The relay outputs panel: DO1's and DO2's configuration shown and written, and each
// output switched on or off with its toggle. Opened from the basic configuration panel.
#pragma once

#include "meters/zorvek1/commands/zorvek1_records.h"

// Shows a relay block (kBytesConfigReles bytes) on the relay panel.
void Zorvek1_Mostrar_Config_Reles(int panel, const unsigned char *bloque);

int Zorvek1_Configurar_Reles(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
int Zorvek1_Terminar_Config_Reles(int panel, int control, int event, void *callbackData,
                                  int eventData1, int eventData2);
// Writes DO1's image, pauses 1.0 s, writes DO2's. An entry that does not fit its field
// writes nothing and tells the operator which one.
int Zorvek1_Validar_Config_Reles(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int Zorvek1_ConfigRelesCambiaModo_DO1(int panel, int control, int event, void *callbackData,
                                      int eventData1, int eventData2);
int Zorvek1_ConfigRelesCambiaModo_DO2(int panel, int control, int event, void *callbackData,
                                      int eventData1, int eventData2);
int Zorvek1_ConfigRelesCambiaVarUnidades_DO1(int panel, int control, int event, void *callbackData,
                                             int eventData1, int eventData2);
int Zorvek1_ConfigRelesCambiaVarUnidades_DO2(int panel, int control, int event, void *callbackData,
                                             int eventData1, int eventData2);
int Zorvek1_ConfigRelesCambiaPulsoUnidades_DO1(int panel, int control, int event,
                                               void *callbackData, int eventData1, int eventData2);
int Zorvek1_ConfigRelesCambiaPulsoUnidades_DO2(int panel, int control, int event,
                                               void *callbackData, int eventData1, int eventData2);
// Only the operator's change of a toggle switches an output. After a failed switch the
// toggle shows the output's real state again, read back from the meter.
int Zorvek1_Config_Cambia_Estado_DO1(int panel, int control, int event, void *callbackData,
                                     int eventData1, int eventData2);
int Zorvek1_Config_Cambia_Estado_DO2(int panel, int control, int event, void *callbackData,
                                     int eventData1, int eventData2);

void RegisterRelaysCallbacks();
