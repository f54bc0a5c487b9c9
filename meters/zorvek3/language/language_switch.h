// The Zorvek3 library's language switchers: the same five as the Zorvek1's.
#pragma once

void Zorvek3_Selecciona_Idioma_ESP();
void Zorvek3_Selecciona_Idioma_ENG();
void Zorvek3_Selecciona_Idioma_ALE();
void Zorvek3_Selecciona_Idioma_POR();
void Zorvek3_Selecciona_Idioma_ITA();
