// The main panel's link switch: copies the link values from the panel, opens or closes
// the link, reports a failed open and dims the controls the chosen link does not use.
#pragma once

// Main-panel controls the switch reads and dims.
enum MainPanelLinkControl : int {
  PRINCIPAL_PUERTO = 2,
  PRINCIPAL_IDENTIDAD = 3,
  PRINCIPAL_IP = 4,
  PRINCIPAL_TCP_PUERTO = 5,
  PRINCIPAL_VELOCIDAD = 19,
  PRINCIPAL_MODO = 20,
  PRINCIPAL_ON_OFF = 21,
};

void Zorvek1_Comunicaciones_On_Off(int panel);
// The switch's callback: on commit runs Zorvek1_Comunicaciones_On_Off with the panel.
int Zorvek1_Seleccionar_Puerto(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);
