/*
 * Prints request and reply frames byte by byte, each byte followed by '+', in decimal, in
 * hexadecimal or in both as the two dump switches select. EachFormat runs the same dump once for
 * each selected format and calls the caller's ending after each one.
 */
#include "link/multilink/engine_dumps.h"

#include <cstdio>

#include "link/modem/dump_switches.h"

namespace {

void Dump(const char *caption, const unsigned char *bytes, int count, const char *format) {
  std::fputs(caption, stdout);
  for (int i = 0; i < count; ++i) std::printf(format, bytes[i]);
}

template <typename Ending>
void EachFormat(const char *caption, const unsigned char *bytes, int count, Ending ending) {
  if (volcado_decimal) {
    Dump(caption, bytes, count, "%i+");
    ending();
  }
  if (volcado_hexadecimal) {
    Dump(caption, bytes, count, "%xH+");
    ending();
  }
  // stdout is flushed once after both formats, and not at all when neither switch is set.
  if (volcado_decimal || volcado_hexadecimal) std::fflush(stdout);
}

}  // namespace

void EngineDumpRequest(const unsigned char *frame, int length) {
  EachFormat("Pregunta :", frame, length, [] { std::fputs("\n", stdout); });
}

void EngineDumpReply(const unsigned char *reply, int received, int expected) {
  EachFormat("Respuesta :", reply, received, [&] {
    if (received == expected) {
      std::fputs("\n\n", stdout);
    } else {
      std::printf("ERROR:Leidos %i-%i\n\n", expected, received);
    }
  });
}
