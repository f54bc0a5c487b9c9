// The logger-memory clear of both download panels: one routine, two prompt titles.
#pragma once

int Zorvek1_Borrar_Historicos(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int Zorvek1_Borrar_Curva_Carga(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);
