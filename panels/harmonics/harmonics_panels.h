// The harmonics panels: distortion values and spectra in tables, and the spectra as bar
// graphs on a second panel that stops the tables' refresh while it shows.
#pragma once

int Zorvek1_Harmonicos(int panel, int control, int event, void *callbackData, int eventData1,
                       int eventData2);
int Zorvek1_Harmonicos_Visualizar_Timer(int panel, int control, int event, void *callbackData,
                                        int eventData1, int eventData2);
int Zorvek1_Terminar_Harmonicos(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);

int Zorvek1_Harmonicos_Modo_Grafico(int panel, int control, int event, void *callbackData,
                                    int eventData1, int eventData2);
int Zorvek1_Harmonicos_Modo_Grafico_Timer(int panel, int control, int event, void *callbackData,
                                          int eventData1, int eventData2);
int Zorvek1_Terminar_Harmonicos_Grafico(int panel, int control, int event, void *callbackData,
                                        int eventData1, int eventData2);

// The spectrum registers hold hundredths of a percent.
inline constexpr double kDivisorEspectro = 100.0;

// The table panel while it is open (the graph panel returns to it), else 0.
extern int panel_harmonicos;

void RegisterHarmonicsCallbacks();
