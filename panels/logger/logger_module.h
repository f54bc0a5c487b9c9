// The logger-module panel: the XK1 module's clock and recording interval, read once at
// opening; it writes nothing to the meter.
#pragma once

// Commit of the calling panel's button: opens the panel.
int Zorvek1_Registrador(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);
// Commit of the close button.
int Zorvek1_Terminar_Registrador(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
// Commit: copies the PC's clock into the clock fields; nothing is sent.
int Zorvek1_Sincronizar_Hora_PC(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
// The validate and events-download buttons and the timer: they do nothing.
int Zorvek1_Validar_Registrador(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
int Zorvek1_Descarga_Eventos(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
int Zorvek1_Actualizar_Registrador(int panel, int control, int event, void *callbackData,
                                   int eventData1, int eventData2);
