// One label setter per panel: puts the texts of the text table (`etiqueta`) on a loaded panel.
// A setter changes texts only: no value of the meter, no timer, no dimming.
#pragma once

void Zorvek1_Poner_Etiquetas_PRINCIPAL(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_CALIDAD(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_CONFIGURACION(int panel, char **texts);
// The relay-outputs panel and the digital-inputs panel share this title.
void Zorvek1_Poner_Etiquetas_Config_RELES(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_DEMANDA(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_ENERGIAS(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_Energias_TARIFAS(int panel, char **texts);
// For a costs panel and a CO2 panel; no panel of this program's file uses them.
void Zorvek1_Poner_Etiquetas_Energia_COSTES(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_Energias_CO2(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_HARMONICOS(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_Harmonicos_HARMGRAPH(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_MAXMIN(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_MODULOS(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_TOMADATOS(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_VERSION(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_XK1(int panel, char **texts);
void Zorvek1_Poner_Etiquetas_INPUTS(int panel, char **texts);
// Run after every successful read of the Ethernet module, not at the panel's opening.
void Zorvek1_Poner_Etiquetas_XK11(int panel, char **texts);
// The events panel keeps the captions of the panel file.
void Zorvek1_Poner_Etiquetas_EVENTOS(int panel, char **texts);
