// Panels of "Zorvek3.uir" and the controls its label setters and link switch name. Of
// the panel numbers only the about box's (23) is fixed by the library; the others are
// this file's own.
#pragma once

inline constexpr const char *kPanelFileZorvek3 = "Zorvek3.uir";

enum Zorvek3Panel : int {
  ZK3_PANEL_PRINCIPAL = 1,
  ZK3_PANEL_CALIDAD = 2,
  ZK3_PANEL_CONFIGURACION = 3,
  ZK3_PANEL_DEMANDA = 4,
  ZK3_PANEL_XK1 = 5,
  ZK3_PANEL_XK11 = 6,
  ZK3_PANEL_ENERGIAS = 7,
  ZK3_PANEL_TARIFAS = 8,
  ZK3_PANEL_HARMGRAPH = 9,
  ZK3_PANEL_HARMONICOS = 10,
  ZK3_PANEL_COSTES = 12,
  ZK3_PANEL_CO2 = 13,
  ZK3_PANEL_RELES = 14,
  ZK3_PANEL_MAXMIN = 15,
  ZK3_PANEL_MODULOS = 16,
  ZK3_PANEL_TOMADATOS = 17,
  ZK3_PANEL_VERSION = 18,
  ZK3_PANEL_XK5 = 19,
  ZK3_PANEL_XK6 = 20,
  ZK3_PANEL_XK7 = 21,
  ZK3_PANEL_XK9 = 22,
  ZK3_PANEL_ACERCADE = 23,
  ZK3_PANEL_XK12 = 24,
  ZK3_PANEL_XK13 = 25,
};

// Main panel: the link settings and switch, the buttons that carry the panels' titles,
// and the menus of its menu bar.
enum Zorvek3Principal : int {
  ZK3_PRINCIPAL_PUERTO = 2,
  ZK3_PRINCIPAL_IDENTIDAD = 3,
  ZK3_PRINCIPAL_IP = 4,
  ZK3_PRINCIPAL_TCP_PUERTO = 5,
  ZK3_PRINCIPAL_BOTON_CONFIGURACION = 7,
  ZK3_PRINCIPAL_BOTON_TOMADATOS = 8,
  ZK3_PRINCIPAL_BOTON_DEMANDA = 9,
  ZK3_PRINCIPAL_BOTON_MAXMIN = 10,
  ZK3_PRINCIPAL_BOTON_CALIDAD = 11,
  ZK3_PRINCIPAL_BOTON_HARMONICOS = 12,
  ZK3_PRINCIPAL_BOTON_ENERGIAS = 13,
  ZK3_PRINCIPAL_BOTON_MODULOS = 14,
  ZK3_PRINCIPAL_BOTON_VERSION = 15,
  ZK3_PRINCIPAL_VELOCIDAD = 16,
  ZK3_PRINCIPAL_MODO = 17,
  ZK3_PRINCIPAL_SWITCH = 18,
  ZK3_PRINCIPAL_MENU_IDIOMA = 2,
  ZK3_PRINCIPAL_MENU_ACERCADE = 8,
};
