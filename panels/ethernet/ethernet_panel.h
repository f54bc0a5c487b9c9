// The XK11 Ethernet module panel: the module's address and settings, read by the panel's
// one-shot timer after opening and after each write, and written back on validate.
#pragma once

int Zorvek1_Configurar_Ethernet(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
int Zorvek1_Ethernet_Timer(int panel, int control, int event, void *callbackData, int eventData1,
                           int eventData2);
// Writes the panel's values to the module and arms the timer, so the next tick shows what
// the module then holds. Stays dimmed until the panel holds values read from the module.
int Zorvek1_Ethernet_Validar(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
// Offered after a failed read: arms the timer for another read.
int Zorvek1_Ethernet_Releer(int panel, int control, int event, void *callbackData, int eventData1,
                            int eventData2);
int Zorvek1_Ethernet_Terminar(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);

void RegisterEthernetCallbacks();
