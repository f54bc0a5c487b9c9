// Callbacks of the first-start language dialog.
#pragma once

int AceptarIdioma(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Salir_de_Instalacion(int panel, int control, int event, void *callbackData, int eventData1,
                         int eventData2);
