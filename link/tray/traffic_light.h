// The traffic light's pictures during an exchange.
#pragma once

inline constexpr char kLightIdle[] = "trffc_a.ico";
inline constexpr char kLightReply[] = "trffc_b.ico";
inline constexpr char kLightSending[] = "trffc_c.ico";
inline constexpr char kLightFailure[] = "trffc_d.ico";

void SetTrafficLight(const char *picture);
// The failure picture for 0.15 s, then idle.
void FlashLinkFailure();
// 0.15 s of the picture shown now, then idle.
void EndExchangeLight();
