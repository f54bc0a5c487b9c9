// The main panel's link switch: copies the link values from the panel, opens or closes
// the link, reports a failed open and dims the controls the chosen link does not use.
#pragma once

// The main-panel controls it reads and dims are those of the panel file's table.
#include "meters/zorvek1/zorvek1_panels.h"

void Zorvek1_Comunicaciones_On_Off(int panel);
// The switch's callback: on commit runs Zorvek1_Comunicaciones_On_Off with the panel.
int Zorvek1_Seleccionar_Puerto(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);
