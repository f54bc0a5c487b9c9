// The two notification-area icons: the link's traffic light and the modem.
#pragma once

extern int icono_comunicaciones_barra_tareas;
extern int icono_modem_barra_tareas;
extern int modo_cliente_remoto;

// Installs the traffic light and, unless modo_cliente_remoto is set, the modem icon with
// its menu (item 1 text 5, a separator, item 3 text 224: hang up).
int Quorin_GEN_Presenta_iconos_comunicaciones();
int Quorin_GEN_Presenta_iconos_comunicaciones_solo_semaforo();
// Both icons' callback: the modem menu's hang-up item hangs up; everything else is ignored.
int Hace_nada_con_el_icono_de_tareas(int icon, int event, int eventData);
