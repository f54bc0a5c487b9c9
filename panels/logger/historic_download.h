// The historic-records panel: the logger's records downloaded one by one into a table of
// 36 columns, scaled by the meter's transformer ratios; exported and cleared from there.
#pragma once

// Commit of the logger-module panel's button: opens the panel.
int Zorvek1_Descarga_Registrador(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
// Commit of the download button. Holds the interface thread until the download ends,
// servicing events between records.
int Zorvek1_Descargar_Historicos(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
// Commits of the count-choice and date-choice check boxes.
int Zorvek1_Historicos_Cambiar_Regs(int panel, int control, int event, void *callbackData,
                                    int eventData1, int eventData2);
int Zorvek1_Historicos_Cambiar_Fecha(int panel, int control, int event, void *callbackData,
                                     int eventData1, int eventData2);
// Commit of the close button: releases the workbook of the last export, closes the panel
// and shows the logger-module panel again.
int Zorvek1_Terminar_Historicos(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
