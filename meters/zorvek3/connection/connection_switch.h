// The Zorvek3 main panel's link switch: the Zorvek1's switch on the Zorvek3 panel's
// controls (identity 3, switch 18, port 2, baud rate 16, mode 17, IP 4, TCP port 5).
#pragma once

#include "meters/common/link_switch.h"

// Called with the Zorvek3 main panel when its switch is committed.
void Zorvek3_Comunicaciones_On_Off(int panel);
// What this switch's last open gave, kept apart from the Zorvek1 switch's.
const LinkOpenRecord &Zorvek3_UltimaApertura();
