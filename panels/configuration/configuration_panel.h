// The basic configuration panel: the meter's identity, baud rate and parity, settings,
// wiring, transformer ratios and auxiliary-variable codes, read once at opening and
// written back in five register writes after a Yes/No question. Parent of the relay
// outputs and digital inputs panels.
#pragma once

int Zorvek1_Configuracion(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
// Asks, then writes 2052-2053, 2060-2065, 2058, 2066-2071 and last 2054-2055, 1.0 s apart,
// stopping at the first write the meter does not take.
int Zorvek1_Validar_Configuracion(int panel, int control, int event, void *callbackData,
                                  int eventData1, int eventData2);
int Zorvek1_Terminar_Configuracion(int panel, int control, int event, void *callbackData,
                                   int eventData1, int eventData2);

void RegisterConfigurationCallbacks();
