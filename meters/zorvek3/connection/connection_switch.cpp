/*
 * Binds the shared link switch to the Zorvek3 main panel's seven controls and keeps this switch's
 * own last-open record, handed to RunLinkSwitch on each commit and returned by
 * Zorvek3_UltimaApertura.
 */
#include "meters/zorvek3/connection/connection_switch.h"

#include "meters/zorvek3/zorvek3_panels.h"

namespace {

constexpr LinkSwitchControls kControls = {
    ZK3_PRINCIPAL_IDENTIDAD,  ZK3_PRINCIPAL_SWITCH, ZK3_PRINCIPAL_PUERTO,
    ZK3_PRINCIPAL_VELOCIDAD,  ZK3_PRINCIPAL_MODO,   ZK3_PRINCIPAL_IP,
    ZK3_PRINCIPAL_TCP_PUERTO,
};

LinkOpenRecord lastOpen;

}  // namespace

void Zorvek3_Comunicaciones_On_Off(int panel) { RunLinkSwitch(panel, kControls, &lastOpen); }

const LinkOpenRecord &Zorvek3_UltimaApertura() { return lastOpen; }
