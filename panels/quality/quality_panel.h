// The quality panel: fourteen of the meter's fifteen power-quality values, scaled.
#pragma once

int Zorvek1_Calidad(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);
int Zorvek1_Calidad_Visualizar_Timer(int panel, int control, int event, void *callbackData,
                                     int eventData1, int eventData2);
int Zorvek1_Terminar_Visualizar_Calidad(int panel, int control, int event, void *callbackData,
                                        int eventData1, int eventData2);

void RegisterQualityCallbacks();
