// One label setter per panel of "Zorvek3.uir": puts the texts of the text table on a
// loaded panel. A setter changes texts only: no value of the meter, no timer, no dimming.
#pragma once

void Zorvek3_Poner_Etiquetas_PRINCIPAL(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_CALIDAD(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_CONFIGURACION(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_Config_RELES(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_DEMANDA(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_ENERGIAS(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_Energias_TARIFAS(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_Energia_COSTES(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_Energias_CO2(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_HARMONICOS(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_Harmonicos_HARMGRAPH(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_MAXMIN(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_MODULOS(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_TOMADATOS(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_VERSION(int panel, char **texts);
// The logger panel keeps the title of the panel file.
void Zorvek3_Poner_Etiquetas_XK1(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_XK5(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_XK6(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_XK7(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_XK9(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_XK11(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_XK12(int panel, char **texts);
void Zorvek3_Poner_Etiquetas_XK13(int panel, char **texts);
