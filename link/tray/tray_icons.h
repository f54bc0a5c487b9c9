// The two notification-area icons: the link's traffic light and the modem.
#pragma once

extern int icono_comunicaciones_barra_tareas;
extern int icono_modem_barra_tareas;
extern int modo_cliente_remoto;

int Quorin_GEN_Presenta_iconos_comunicaciones();
