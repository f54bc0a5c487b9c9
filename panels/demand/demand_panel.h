// The maximum-demand panel: the meter's maximum-demand values and its three settings,
// which the operator can write back, and the clear of the maximum demand.
#pragma once

int Zorvek1_MaxDemanda(int panel, int control, int event, void *callbackData, int eventData1,
                       int eventData2);
// A tick refreshes the values and the settings; a setting the operator is editing is left
// as the operator has it, and shows the meter's again once the edit is validated or dropped.
int Zorvek1_Actualizar_Max_Demanda_Timer(int panel, int control, int event, void *callbackData,
                                         int eventData1, int eventData2);
// Writes the three settings to the registers they are read from; the next tick shows what
// the meter then holds.
int Zorvek1_Validar_Max_Demanda(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
int Zorvek1_Reset_Max_Demanda(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int Zorvek1_Terminar_Max_Demanda(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);

void RegisterDemandCallbacks();
