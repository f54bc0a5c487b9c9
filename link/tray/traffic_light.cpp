/*
 * Switches the tray traffic light's picture, holding a picture for 0.15 s with a blocking Delay
 * before returning the light to idle.
 */
#include "link/tray/traffic_light.h"

#include "link/tray/tray_icons.h"
#include "platform/clock/clock.h"
#include "platform/tray/tray.h"

namespace {
constexpr double kLightHoldSeconds = 0.15;
}

void SetTrafficLight(const char *picture) {
  WT_SetTrayIconAttr(icono_comunicaciones_barra_tareas, ATTR_TRAY_ICONFILE, picture);
}

void FlashLinkFailure() {
  SetTrafficLight(kLightFailure);
  Delay(kLightHoldSeconds);
  SetTrafficLight(kLightIdle);
}

void EndExchangeLight() {
  Delay(kLightHoldSeconds);
  SetTrafficLight(kLightIdle);
}
