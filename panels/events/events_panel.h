// The events panel: the meter's last six events, the event register and the logger's
// record count, refreshed by the panel's timer. It opens only when the meter answers.
#pragma once

void Zorvek1_Mostrar_Eventos(int panel, const unsigned char *bloque);

int Zorvek1_Eventos(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);
int Quorin_Zorvek1_Eventos_Timer(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int Zorvek1_Eventos_Terminar(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);

void RegisterEventsCallbacks();
