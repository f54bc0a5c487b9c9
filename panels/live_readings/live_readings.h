// The live-readings panel: the meter's 30 instantaneous values, refreshed once a second.
#pragma once

// The live readings refresh at this pace whatever the panel file says.
inline constexpr double kIntervaloTomaDatos = 1.0;

// Commit of the calling panel's button: opens the panel.
int Zorvek1_Toma_Datos(int panel, int control, int event, void *callbackData, int eventData1,
                       int eventData2);
// Tick of the panel's timer: reads the values and shows them; polling goes on after a
// failed read, so the panel recovers by itself once the meter answers again.
int Zorvek1_Toma_Datos_Timer(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
// Commit of the close button: closes the panel and shows its caller.
int Zorvek1_Terminar_Toma_Datos(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);

// Binds the panel file's callback names of this panel family.
void RegisterLiveReadingsCallbacks();
