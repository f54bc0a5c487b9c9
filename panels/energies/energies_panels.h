// The energies panel (energy and hour counters, their clears) and the tariffs panel it
// opens, which stops the energies refresh while it shows.
#pragma once

int Zorvek1_Energias(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int Zorvek1_Actualizar_Energia_Timer(int panel, int control, int event, void *callbackData,
                                     int eventData1, int eventData2);
int Zorvek1_Borrar_Contadores_Energia(int panel, int control, int event, void *callbackData,
                                      int eventData1, int eventData2);
int Zorvek1_Borrar_Contadores_Horas(int panel, int control, int event, void *callbackData,
                                    int eventData1, int eventData2);
int Zorvek1_Terminar_Energias(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);

int Zorvek1_Visualizar_Tarifas(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);
int Zorvek1_Tarifas_Visualizar_Timer(int panel, int control, int event, void *callbackData,
                                     int eventData1, int eventData2);
int Zorvek1_Terminar_Tarifas(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);

// An hour counter in seconds as whole hours and the minutes left, with their fraction;
// both keep the counter's sign.
struct HorasMinutos {
  double horas;
  double minutos;
};
HorasMinutos Zorvek1_Horas_Minutos(double segundos);

// The energies panel while it is open (the tariffs panel returns to it), else 0.
extern int panel_energias;

void RegisterEnergiesCallbacks();
