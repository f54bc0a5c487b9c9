// The program's start-up, event loop and shut-down, and the main panel's quit commands.
#pragma once

extern int panel_principal;

// The whole program: returns the process exit code (0 after a quit, -1 when start-up fails).
int ProgramMain(int argc, char *argv[]);

int panelCB(int panel, int event, void *callbackData, int eventData1, int eventData2);
int Terminar_Programa(int panel, int control, int event, void *callbackData, int eventData1,
                      int eventData2);
