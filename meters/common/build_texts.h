// The maker's texts of the about box, fixed for the build.
#pragma once

inline constexpr const char *kMakerCompanyName = "Quorin Sistemas Electrónicos, S.L.";
inline constexpr const char *kMakerShortLine = "Quorin © 2026";
