/*
 * Builds the title "<text 21> - <program name>" and the message from the backend's format; COM
 * links pass an empty host, so port 3's message ends "(:3)", and the popup shows both.
 */
#include "link/live/link_messages.h"

#include <cstdio>

#include "link/errors/error_popup.h"
#include "services/texts/text_table.h"

void ShowLinkError(const LinkBackend &backend, const ExchangeCall &call, int text) {
  char title[256];
  char message[512];
  std::snprintf(title, sizeof title, "%s - %s", Texto(21), nombre_programa);
  if (backend.namesHost) {
    std::snprintf(message, sizeof message, backend.messageFormat, Texto(text),
                  call.ip ? call.ip : "", call.tcpPort);
  } else {
    std::snprintf(message, sizeof message, backend.messageFormat, Texto(text), "", call.port);
  }
  Quorin_Visualiza_mensaje_de_error(title, message);
}
