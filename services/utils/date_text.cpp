#include "services/utils/date_text.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/clock/clock.h"

void Quorin_Trae_Fecha_dd_mm_aaaa(char *out) {
  if (out == nullptr) return;
  // The clock gives mm-dd-yyyy; swapping the two leading pairs is all the reordering needed.
  const std::string platformDate = DateStr();
  char text[kDateTextSize] = {};
  std::strncpy(text, platformDate.c_str(), kDateTextSize - 1);
  std::swap(text[0], text[3]);
  std::swap(text[1], text[4]);
  std::memcpy(out, text, kDateTextSize);
}
