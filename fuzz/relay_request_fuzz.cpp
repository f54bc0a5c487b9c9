// The relay server's request parser and the client's answer checks, on any bytes a peer
// may send in one read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "link/relay/relay_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > kRelayReadMax) size = kRelayReadMax;  // one read never brings more
  char text[kRelayReadMax + 1];
  std::memcpy(text, data, size);
  text[size] = '\0';
  RelayRequest request{};
  if (RelayParseRequest(text, size, &request) == RELAY_REQUEST_OK) {
    // What the parser accepts, the client builds the same way, to the character (a number
    // too large for the client to send is the one thing it cannot build).
    std::string again;
    if (RelayBuildRequest(request.port, request.baud, request.telefono, request.bytes,
                          request.length, &again)) {
      RelayRequest reparsed{};
      if (again != std::string(text, std::strlen(text)) ||
          RelayParseRequest(again.c_str(), again.size(), &reparsed) != RELAY_REQUEST_OK ||
          std::memcmp(reparsed.bytes, request.bytes, static_cast<std::size_t>(request.length))) {
        __builtin_trap();
      }
    } else if (request.length > 0 && std::strlen(request.telefono) < 10) {
      __builtin_trap();  // every request with a number the client can dial rebuilds
    }
  }
  RelayAnswerWellFormed(text, std::strlen(text));
  texto_a_mensaje(text);
  convierte_mensaje_a_texto(reinterpret_cast<const unsigned char *>(text),
                            static_cast<int>(std::strlen(text)));
  return 0;
}
