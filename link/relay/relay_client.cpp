/*
 * Talks to a relay server over one long-lived connection. Quorin_Relay_Exchange writes the request
 * as text, then processes system events until the TCP callback, through TakeAnswer, sets
 * recibida_respuesta_de_servidor to 1 or 0, or until the wait ends. waiting, connectionLost and
 * rta_del_servidor are shared between the exchange and the callback.
 */
#include "link/relay/relay_client.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "link/errors/error_popup.h"
#include "link/relay/relay_log.h"
#include "link/relay/relay_settings.h"
#include "link/relay/relay_text.h"
#include "link/tray/traffic_light.h"
#include "platform/clock/clock.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

unsigned int Quorin_handle_tcpip = 0;
int recibida_respuesta_de_servidor = 0;
char rta_del_servidor[301] = "";

namespace {

constexpr unsigned int kConnectMs = 5000;
constexpr unsigned int kWriteMs = 5000;
constexpr unsigned int kReadMs = 500;
// An answer that came after its wait ended may still be queued: a few answers' worth at
// most, which must not be taken for the answer to the next request.
constexpr std::size_t kStaleAnswerMax = 16 * 1024;
constexpr unsigned int kStaleDrainMs = 100;
constexpr double kAnswerPause = 0.2;
constexpr int kNoCursor = -1;

bool waiting = false;
bool connectionLost = false;

// Every failed path clears the answer buffer here, so no old text is left for the next exchange;
// the message runs port, address byte, baud and number together.
int Failure(int port, const unsigned char *request, int baud, const char *telefono,
            int showErrors) {
  SetTrafficLight(kLightFailure);
  if (showErrors) {
    char message[512];
    std::snprintf(message, sizeof message, "%s\n(%i%i%i%s)", Texto(24), port, request[0], baud,
                  telefono ? telefono : "");
    Quorin_Visualiza_mensaje_de_error("TCP/IP", message);
  }
  SetTrafficLight(kLightIdle);
  std::memset(rta_del_servidor, 0, sizeof rta_del_servidor);
  return 1;
}

// The read comes before the waiting check, so a late answer is still taken off the connection and
// cannot pass for the next request's answer.
void TakeAnswer(unsigned int handle) {
  std::memset(rta_del_servidor, 0, sizeof rta_del_servidor);
  const int got = ClientTCPRead(handle, rta_del_servidor, kRelayReadMax, kReadMs);
  if (!waiting) {
    // No request is waiting for it (a late answer after the wait ended): dropped.
    std::memset(rta_del_servidor, 0, sizeof rta_del_servidor);
    return;
  }
  if (got < 0) {
    SetMouseCursor(kNoCursor);
    MessagePopup("TCP/IP", Texto(24));
    RelayLog("CLIENTE %d. Recibir de Servidor. Error: %s Hora: %s\n", static_cast<int>(handle),
             GetTCPErrorString(got), Dame_la_Hora());
    recibida_respuesta_de_servidor = 0;
    return;
  }
  rta_del_servidor[got] = '\0';
  // The server's text as it came, escaped: a hostile server cannot begin a line of the log.
  RelayLog("CLIENTE %d. Recibidos %d bytes. Datos: %s Hora: %s\n", static_cast<int>(handle), got,
           RelayLogEscaped(rta_del_servidor).c_str(), Dame_la_Hora());
  // An answer that begins with "000", or one RelayAnswerWellFormed rejects, sets 0 and ends the
  // wait as a failure.
  const bool failure = std::strncmp(rta_del_servidor, "000", 3) == 0 ||
                       !RelayAnswerWellFormed(rta_del_servidor, static_cast<std::size_t>(got));
  recibida_respuesta_de_servidor = failure ? 0 : 1;
}

}  // namespace

int Quorin_Cliente_TCPIP_conectar(int tcpPort, const char *host) {
  unsigned int handle = 0;
  // A port of 0 or less is not tried: it takes the bad-argument path, with its popups and log
  // line.
  const int status =
      tcpPort > 0
          ? ConnectToTCPServer(&handle, static_cast<unsigned int>(tcpPort), host,
                               Quorin_Cliente_TCPIP_recibir_de_servidor, nullptr, kConnectMs)
          : TCP_ERR_BAD_ARGUMENT;
  if (status != TCP_OK) {
    SetMouseCursor(kNoCursor);
    MessagePopup("TCP/IP", Texto(273));
    MessagePopup("Error: ", GetTCPErrorString(status));
    RelayLog("CLIENTE. NO SE HA PODIDO CONECTAR AL SERVIDOR. ERROR: %s Hora: %s\n",
             GetTCPErrorString(status), Dame_la_Hora());
    return -1;
  }
  // Cleared so that a drop of an earlier connection does not fail the next exchange at once.
  connectionLost = false;
  Quorin_handle_tcpip = handle;
  RelayLog("CLIENTE. CONECTADO AL SERVIDOR. N_CLIENTE = %d  Hora: %s\n", static_cast<int>(handle),
           Dame_la_Hora());
  return static_cast<int>(handle);
}

void Quorin_Cliente_TCPIP_desconectar(unsigned int handle) {
  DisconnectFromTCPServer(handle);
  if (handle == Quorin_handle_tcpip) Quorin_handle_tcpip = 0;
  RelayLog("CLIENTE. DESONECTADO DEL SERVIDOR. N_CLIENTE: %d  Hora: %s\n", static_cast<int>(handle),
           Dame_la_Hora());
}

int Quorin_Cliente_TCPIP_recibir_de_servidor(unsigned int handle, int event, int, void *) {
  // A drop during a wait sets 0, so the exchange loop stops at its next pass.
  if (event == TCP_DISCONNECT) {
    connectionLost = true;
    if (waiting) recibida_respuesta_de_servidor = 0;
    SetMouseCursor(kNoCursor);
    MessagePopup("TCP/IP", Texto(276));
    RemovePopup(REMOVE_ALL_POPUPS);
    // Without the server this program cannot work: its event loop ends.
    if (EventLoopDepth() > 0) QuitUserInterface(0);
    return 0;
  }
  if (event == TCP_DATAREADY) TakeAnswer(handle);
  return 0;
}

int Quorin_Relay_Exchange(int port, const unsigned char *request, int length, unsigned char *reply,
                          int baud, const char *telefono, int showErrors) {
  SetTrafficLight(kLightSending);
  std::string text;
  if (!RelayBuildRequest(port, baud, telefono, request, length, &text)) {
    return Failure(port, request, baud, telefono, showErrors);
  }
  // Answers left queued are discarded first; when the discard reports TCP_ERR_FLOOD, the exchange
  // fails without sending.
  if (ClientTCPDiscard(Quorin_handle_tcpip, kStaleAnswerMax, kStaleDrainMs) == TCP_ERR_FLOOD) {
    return Failure(port, request, baud, telefono, showErrors);
  }
  // -1 marks the wait; a short write or a lost connection turns it to 0, which skips the loop
  // below.
  recibida_respuesta_de_servidor = -1;
  // The terminating zero travels with the text.
  const int written = ClientTCPWrite(Quorin_handle_tcpip, text.c_str(), text.size() + 1, kWriteMs);
  RelayLog("CLIENTE: Quorin_TransmitirDatos: %d %s  Hora: %s\n", written, text.c_str(),
           Dame_la_Hora());
  if (written != static_cast<int>(text.size() + 1) || connectionLost) {
    recibida_respuesta_de_servidor = 0;
  }

  // waiting is raised only after the write went through, so TakeAnswer keeps answers only from
  // here until the loop ends.
  waiting = recibida_respuesta_de_servidor == -1;
  // Each pass waits for the next event (the answer's, most often) or the bound.
  const double bound = Timer() + RelayClientWaitSeconds();
  while (recibida_respuesta_de_servidor == -1) {
    ProcessSystemEventsUntil(bound);
    if (recibida_respuesta_de_servidor != -1) break;
    // The connection and the time bound are checked too, since ProcessSystemEventsUntil can return
    // without an answer having set the result.
    if (connectionLost || !TCPConnectionAlive(Quorin_handle_tcpip) || Timer() >= bound) {
      recibida_respuesta_de_servidor = 0;
      break;
    }
  }
  waiting = false;

  if (recibida_respuesta_de_servidor != 1)
    return Failure(port, request, baud, telefono, showErrors);
  SetTrafficLight(kLightReply);
  const std::size_t answerLength = std::strlen(rta_del_servidor);
  // The answer holds three characters per reply byte: a 24-character answer puts 8 bytes into
  // reply.
  const std::size_t count = answerLength / 3;
  std::memcpy(reply, texto_a_mensaje(rta_del_servidor), count);
  std::memset(rta_del_servidor, 0, sizeof rta_del_servidor);
  Delay(kAnswerPause);
  SetTrafficLight(kLightIdle);
  return 0;
}
