/*
 * Maps each of the five language menu items to SwitchLanguage with a fixed number from 1 to 5. The
 * Cambia callbacks ignore their menu-bar, item, callback-data and panel arguments and just call
 * the matching Selecciona function, so both paths give the same number for each language.
 */
#include "meters/zorvek1/language/language_switch.h"

void Zorvek1_Selecciona_Idioma_ESP() { SwitchLanguage(1); }
void Zorvek1_Selecciona_Idioma_ENG() { SwitchLanguage(2); }
void Zorvek1_Selecciona_Idioma_ALE() { SwitchLanguage(3); }
void Zorvek1_Selecciona_Idioma_POR() { SwitchLanguage(4); }
void Zorvek1_Selecciona_Idioma_ITA() { SwitchLanguage(5); }

void Zorvek1_Cambia_Idioma_ESP(int, int, void *, int) { Zorvek1_Selecciona_Idioma_ESP(); }
void Zorvek1_Cambia_Idioma_ENG(int, int, void *, int) { Zorvek1_Selecciona_Idioma_ENG(); }
void Zorvek1_Cambia_Idioma_ALE(int, int, void *, int) { Zorvek1_Selecciona_Idioma_ALE(); }
void Zorvek1_Cambia_Idioma_POR(int, int, void *, int) { Zorvek1_Selecciona_Idioma_POR(); }
void Zorvek1_Cambia_Idioma_ITA(int, int, void *, int) { Zorvek1_Selecciona_Idioma_ITA(); }
