/*
 * Installs the notification-area icons and handles their events through one shared callback. The
 * traffic light is always installed. The modem icon and its menu are installed only when
 * modo_cliente_remoto is zero, so a remote client shows the light alone.
 */
#include "link/tray/tray_icons.h"

#include "link/modem/modem_state.h"
#include "link/tray/traffic_light.h"
#include "platform/tray/tray.h"
#include "services/texts/text_table.h"

int icono_comunicaciones_barra_tareas = 0;
int icono_modem_barra_tareas = 0;
int modo_cliente_remoto = 0;

namespace {

constexpr char kModemIdle[] = "phone_c.ico";
// Menu items count in insertion order with the separator as item 2, so the hang-up text 224 is
// item 3.
constexpr int kHangUpItem = 3;

void InstallModemIcon() {
  WT_InstallSysTrayIcon(kModemIdle, nombre_programa, Hace_nada_con_el_icono_de_tareas,
                        &icono_modem_barra_tareas);
  WT_AttachTrayIconMenu(icono_modem_barra_tareas);
  WT_InsertTrayIconMenuItem(icono_modem_barra_tareas, Texto(5), nullptr);
  WT_InsertTrayIconMenuItem(icono_modem_barra_tareas, nullptr, nullptr);
  WT_InsertTrayIconMenuItem(icono_modem_barra_tareas, Texto(224), nullptr);
  // Item 1, text 5, becomes the menu's default item.
  WT_SetTrayIconMenuAttr(icono_modem_barra_tareas, 1, ATTR_TRAY_MENU_DEFAULT, 1);
}

}  // namespace

int Quorin_GEN_Presenta_iconos_comunicaciones() {
  WT_InstallSysTrayIcon(kLightIdle, nombre_programa, Hace_nada_con_el_icono_de_tareas,
                        &icono_comunicaciones_barra_tareas);
  if (modo_cliente_remoto) return 0;
  InstallModemIcon();
  return 0;
}

int Quorin_GEN_Presenta_iconos_comunicaciones_solo_semaforo() {
  WT_InstallSysTrayIcon(kLightIdle, nombre_programa, Hace_nada_con_el_icono_de_tareas,
                        &icono_comunicaciones_barra_tareas);
  return 0;
}

int Hace_nada_con_el_icono_de_tareas(int icon, int event, int eventData) {
  (void)icon;
  // Every other event, including any from the traffic light, which gets no menu, is ignored and 0
  // returned.
  if (event == EVENT_TRAY_MENU_ITEM && eventData == kHangUpItem) {
    // Marked as up first, so the hang-up acts even when no call is recorded.
    modem_conectado = 1;
    Quorin_Colgar_Modem_Bandeja();
  }
  return 0;
}
