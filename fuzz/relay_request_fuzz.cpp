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
    // What the parser accepts, the client would have built the same way.
    std::string again;
    if (request.telefono[0] != '0' && request.length > 0 &&
        RelayBuildRequest(request.port, request.baud, "", request.bytes, request.length, &again)) {
      RelayRequest reparsed{};
      if (RelayParseRequest(again.c_str(), again.size(), &reparsed) != RELAY_REQUEST_OK ||
          std::memcmp(reparsed.bytes, request.bytes, static_cast<std::size_t>(request.length))) {
        __builtin_trap();
      }
    }
  }
  RelayAnswerWellFormed(text, std::strlen(text));
  texto_a_mensaje(text);
  convierte_mensaje_a_texto(reinterpret_cast<const unsigned char *>(text),
                            static_cast<int>(std::strlen(text)));
  return 0;
}
