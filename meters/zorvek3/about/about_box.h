// The Zorvek3's about box: panel 23 of "Zorvek3.uir", a modal popup over the given panel.
#pragma once

// The menu bar is not used: a menu callback hands on its menu bar and its panel.
void Zorvek3_Visualiza_Pantalla_AcercaDe(int menuBar, int parentPanel);
void Zorvek3_Terminar_Visualizar_AcercaDe();
