// The load-curve panel: the logger's interval records downloaded by date range or by
// record count into a table of 11 columns; exported and cleared from there.
#pragma once

// Commit of the calling panel's button: opens the panel.
int Zorvek1_Curva_Carga(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);
// Commit of the download button; holds the interface thread until the download ends.
int Zorvek1_Descargar_Curva_Carga(int panel, int control, int event, void *callbackData,
                                  int eventData1, int eventData2);
// Commits of the count-choice and date-choice check boxes.
int Zorvek1_Curva_Carga_Cambiar_Regs(int panel, int control, int event, void *callbackData,
                                     int eventData1, int eventData2);
int Zorvek1_Curva_Carga_Cambiar_Fecha(int panel, int control, int event, void *callbackData,
                                      int eventData1, int eventData2);
// Commit of the close button: releases the last export's workbook, closes the panel.
int Zorvek1_Terminar_Curva_Carga(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
