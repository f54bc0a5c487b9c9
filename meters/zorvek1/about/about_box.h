// The about box, a modal popup over the main panel.
#pragma once

void Zorvek1_Visualiza_Pantalla_AcercaDe(int menuBar, int parentPanel);
void Zorvek1_Terminar_Visualizar_AcercaDe();
void Zorvek1_Pantalla_HELP(int menuBar, int menuItem, void *callbackData, int panel);
int Zorvek1_Terminar_Help(int panel, int event, void *callbackData, int eventData1,
                          int eventData2);
