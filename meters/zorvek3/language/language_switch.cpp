/*
 * Five menu handlers, each passing the shared SwitchLanguage its own fixed number, 1 for ESP
 * through 5 for ITA.
 */
#include "meters/zorvek3/language/language_switch.h"

#include "meters/common/language_switch.h"

void Zorvek3_Selecciona_Idioma_ESP() { SwitchLanguage(1); }
void Zorvek3_Selecciona_Idioma_ENG() { SwitchLanguage(2); }
void Zorvek3_Selecciona_Idioma_ALE() { SwitchLanguage(3); }
void Zorvek3_Selecciona_Idioma_POR() { SwitchLanguage(4); }
void Zorvek3_Selecciona_Idioma_ITA() { SwitchLanguage(5); }
