// The main panel's language items: store the choice, rebuild the texts, ask for a restart.
#pragma once

#include "meters/common/language_switch.h"

void Zorvek1_Selecciona_Idioma_ESP();
void Zorvek1_Selecciona_Idioma_ENG();
void Zorvek1_Selecciona_Idioma_ALE();
void Zorvek1_Selecciona_Idioma_POR();
void Zorvek1_Selecciona_Idioma_ITA();

void Zorvek1_Cambia_Idioma_ESP(int menuBar, int menuItem, void *callbackData, int panel);
void Zorvek1_Cambia_Idioma_ENG(int menuBar, int menuItem, void *callbackData, int panel);
void Zorvek1_Cambia_Idioma_ALE(int menuBar, int menuItem, void *callbackData, int panel);
void Zorvek1_Cambia_Idioma_POR(int menuBar, int menuItem, void *callbackData, int panel);
void Zorvek1_Cambia_Idioma_ITA(int menuBar, int menuItem, void *callbackData, int panel);
