// The firmware versions panel: the meter's two version texts, read once at opening.
#pragma once

int Zorvek1_Versiones(int panel, int control, int event, void *callbackData, int eventData1,
                      int eventData2);
int Zorvek1_Terminar_Versiones(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);

// A version text of the meter: the bytes up to the first zero byte, at most `longitud`
// of them, read as Latin-1 where they are not valid UTF-8. `texto` holds at least
// 2 x longitud + 1 bytes.
void Zorvek1_Texto_Version(const unsigned char *bytes, int longitud, char *texto);

void RegisterVersionsCallbacks();
