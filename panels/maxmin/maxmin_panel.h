// The maximum and minimum panel: the meter's 54 maximum and minimum values and their clear.
#pragma once

int Zorvek1_MaxMin(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int Zorvek1_MaxMin_Visualizar_Timer(int panel, int control, int event, void *callbackData,
                                    int eventData1, int eventData2);
int Zorvek1_Reset_Max_Min(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
int Zorvek1_Terminar_Max_Min(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);

void RegisterMaxMinCallbacks();
