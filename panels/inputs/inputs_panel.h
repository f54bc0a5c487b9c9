// The digital inputs panel: DI1's and DI2's state, mode and pulse counter, the modes
// written back, and the pulse counters cleared behind the meter's user password. Opened
// from the basic configuration panel.
#pragma once

// Labels the panel and shows a ConfigEntradas block on it.
void Zorvek1_Mostrar_Config_Inputs(int panel, const unsigned char *bloque);

int Zorvek1_Configurar_Entradas(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
int Zorvek1_Terminar_Config_Inputs(int panel, int control, int event, void *callbackData,
                                   int eventData1, int eventData2);
int Zorvek1_Validar_Config_Inputs(int panel, int control, int event, void *callbackData,
                                  int eventData1, int eventData2);
int Quorin_Zorvek1_INPUTS_CambiaModoDI1(int panel, int control, int event, void *callbackData,
                                        int eventData1, int eventData2);
int Quorin_Zorvek1_INPUTS_CambiaModoDI2(int panel, int control, int event, void *callbackData,
                                        int eventData1, int eventData2);
int Zorvek1_Reset_Cont_Pulsos(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);

void RegisterInputsCallbacks();
