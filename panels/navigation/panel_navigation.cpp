/*
 * Holds the return handles of the operator panels and the steps every panel uses to open, to start
 * its refresh timer and to close. Opening records the caller before hiding it, so closing can show
 * that caller again.
 */
#include "panels/navigation/panel_navigation.h"

#include "meters/zorvek1/zorvek1_panels.h"
#include "services/texts/text_table.h"

int panel_anterior = 0;
int panel_modulo = 0;
int panel_configuracion = 0;

int Zorvek1_Abrir_Panel(int llamante, int numero, int *retorno, PonerEtiquetasPanel etiquetas) {
  *retorno = llamante;
  const int panel = LoadPanel(0, kPanelFile, numero);
  HidePanel(llamante);
  // etiqueta is the program's table of translated texts, set at start-up.
  if (etiquetas != nullptr) etiquetas(panel, etiqueta);
  return panel;
}

void Zorvek1_Abandonar_Apertura(int panel, int llamante) {
  DisplayPanel(llamante);
  DiscardPanel(panel);
}

void Zorvek1_Arrancar_Temporizador(int panel, int temporizador, double intervalo) {
  // The interval first, so the first tick already comes at the new pace.
  if (intervalo > 0.0) SetCtrlAttribute(panel, temporizador, ATTR_INTERVAL, intervalo);
  SetCtrlAttribute(panel, temporizador, ATTR_ENABLED, 1);
}

void Zorvek1_Cerrar_Panel(int panel, int temporizador, int retorno) {
  if (temporizador > 0) SetCtrlAttribute(panel, temporizador, ATTR_ENABLED, 0);
  DiscardPanel(panel);
  DisplayPanel(retorno);
}
