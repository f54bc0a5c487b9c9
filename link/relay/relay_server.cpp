#include "link/relay/relay_server.h"

#include <cstring>
#include <string>

#include "link/errors/error_popup.h"
#include "link/multilink/multilink_engine.h"
#include "link/relay/relay_bursts.h"
#include "link/relay/relay_log.h"
#include "link/relay/relay_settings.h"
#include "link/relay/relay_text.h"
#include "platform/clock/clock.h"
#include "platform/sync/sync.h"
#include "platform/tcp/tcp.h"
#include "services/texts/text_table.h"

int Quorin_Lock = 0;
int datos_read = 0;
int datos_write = 0;

namespace {

constexpr unsigned int kReadMs = 500;
// A client reads each answer before it sends its next request. One whose earlier answers
// still lie unread, or whose connection cannot take an answer at once, is not reading, and
// waiting for it would hold every other client: it is dropped.
constexpr unsigned int kAnswerWriteMs = 100;
constexpr int kUnreadAnswerMax = 10 * 3 * kRelayMaxAnswerBytes;
constexpr int kReplyBufferSize = 300;

char receiveText[kRelayReadMax + 1];
unsigned char replyBuffer[kReplyBufferSize];

void ReportRefusedRequests(const std::string &handle, int unlogged) {
  RelayLog("SERVIDOR %s: %d peticiones rechazadas mas. Hora: %s\n", handle.c_str(), unlogged,
           Dame_la_Hora());
}

void ReportRefusedClients(const std::string &address, int unlogged) {
  RelayLog("SERVIDOR: %d conexiones mas rechazadas de %s. Hora: %s\n", unlogged, address.c_str(),
           Dame_la_Hora());
}

// Requests refused on one connection, and connections of one address off the allow-list.
RelayBursts requestBursts(ReportRefusedRequests, "otros clientes");
RelayBursts clientBursts(ReportRefusedClients, "otras direcciones");

void EndBurst(unsigned int handle) { requestBursts.End(std::to_string(handle)); }

// Whether this refusal is the first of a burst, and so is logged.
bool OpensBurst(unsigned int handle) { return requestBursts.Opens(std::to_string(handle)); }

void Drop(unsigned int handle) {
  EndBurst(handle);
  RelayLog("SERVIDOR %d: Cliente desconectado, no toma sus respuestas. Hora: %s\n",
           static_cast<int>(handle), Dame_la_Hora());
  DisconnectTCPClient(handle);
}

void Answer(unsigned int handle, const char *text, bool logged) {
  const int length = static_cast<int>(std::strlen(text));
  if (logged) {
    RelayLog("SERVIDOR %d. Se van a enviar al CLIENTE %d bytes. Hora: %s\n",
             static_cast<int>(handle), length, Dame_la_Hora());
  }
  // A client that closed while its request ran has no answer to take: its close is told as
  // any other once the request is done, not taken for a client that does not read.
  if (!TCPConnectionAlive(handle)) {
    datos_write = TCP_ERR_DISCONNECTED;
  } else {
    const int unread = ServerTCPUnread(handle);
    datos_write =
        unread >= 0 && unread <= kUnreadAnswerMax
            ? ServerTCPWrite(handle, text, static_cast<std::size_t>(length), kAnswerWriteMs)
            : 0;
  }
  if (logged) {
    RelayLog("SERVIDOR %d. Se han enviado al CLIENTE %d DATOS: %s Longitud: %d Hora: %s\n",
             static_cast<int>(handle), datos_write, text, length, Dame_la_Hora());
  }
  if (datos_write != length && datos_write != TCP_ERR_DISCONNECTED) Drop(handle);
}

void Refuse(unsigned int handle, const char *reason, bool logged) {
  if (logged) {
    RelayLog("SERVIDOR %d: Peticion rechazada: %s Hora: %s\n", static_cast<int>(handle), reason,
             Dame_la_Hora());
  }
  Answer(handle, kRelayFailureAnswer, logged);
}

// Why the request may not run here, or nullptr.
const char *Forbidden(const RelayRequest &request) {
  if (!RelayPortAllowed(request.port)) return "puerto no permitido";
  if (!RelayBaudAllowed(request.baud)) return "velocidad no permitida";
  if (request.telefono[0] != '\0' && !RelayNumberAllowed(request.telefono)) {
    return "telefono no permitido";
  }
  return nullptr;
}

const char *ParseFailure(int result) {
  switch (result) {
    case RELAY_REQUEST_LENGTH:
      return "longitud no coincide";
    case RELAY_REQUEST_TOO_LONG:
      return "peticion demasiado larga";
    default:
      return "peticion mal formada";
  }
}

void LogRead(unsigned int handle) {
  RelayLog("SERVIDOR %d: Recibido del CLIENTE. Error: %s Hora: %s\n", static_cast<int>(handle),
           GetTCPErrorString(datos_read < 0 ? datos_read : TCP_OK), Dame_la_Hora());
}

void Serve(unsigned int handle) {
  std::memset(receiveText, 0, sizeof receiveText);
  replyBuffer[0] = 0;
  datos_read = ServerTCPRead(handle, receiveText, kRelayReadMax, kReadMs);
  if (datos_read < 0) return LogRead(handle);
  receiveText[datos_read] = '\0';

  RelayRequest request{};
  const int parsed = RelayParseRequest(receiveText, static_cast<std::size_t>(datos_read), &request);
  const char *refusal = parsed != RELAY_REQUEST_OK ? ParseFailure(parsed) : Forbidden(request);
  // The engine may process events while it waits (a modem dial): a request that arrives
  // meanwhile is answered at once rather than run over the line in use.
  int obtained = 0;
  if (!refusal) {
    CmtTryToGetLock(Quorin_Lock, &obtained);
    if (!obtained) refusal = "otra peticion en curso";
  }
  const bool logged = refusal ? OpensBurst(handle) : true;
  if (!refusal) EndBurst(handle);
  if (logged) {
    LogRead(handle);
    RelayLog("SERVIDOR %d: Recibidos: %d Mensaje: %s Hora: %s\n", static_cast<int>(handle),
             datos_read, RelayLogEscaped(receiveText).c_str(), Dame_la_Hora());
  }
  if (refusal) return Refuse(handle, refusal, logged);

  std::memset(replyBuffer, 0, sizeof replyBuffer);
  const int result =
      Quorin_TransmitirDatos_Serie(request.port, request.bytes, request.length, replyBuffer,
                                   request.baud, request.telefono, 0, 0);
  CmtReleaseLock(Quorin_Lock);

  const int count = replyBuffer[2] + 5;
  if (result != 0) return Answer(handle, kRelayFailureAnswer, true);
  if (count > kRelayMaxAnswerBytes) return Refuse(handle, "respuesta demasiado larga", true);
  Answer(handle, convierte_mensaje_a_texto(replyBuffer, count), true);
}

// Clients may come and go faster than one popup shows: one popup is up at a time, and the
// next message replaces its text.
void ShowRelayMessage(int text) { ShowErrorWithoutNesting("TCP/IP", Texto(text)); }

// Dropped before anything it sends is read.
void RefuseClient(unsigned int handle, const char *address) {
  if (clientBursts.Opens(address)) {
    RelayLog("SERVIDOR %d: Cliente no permitido: %s Hora: %s\n", static_cast<int>(handle), address,
             Dame_la_Hora());
  }
  DisconnectTCPClient(handle);
}

}  // namespace

int Quorin_Servidor_TCPIP_conectar(int tcpPort) {
  if (Quorin_Lock == 0 && CmtNewLock("Quorin_Lock", 0, &Quorin_Lock) != CMT_OK) return -1;
  const std::string address = RelayBindAddress();
  if (tcpPort <= 0 || RegisterTCPServer(static_cast<unsigned int>(tcpPort),
                                        Quorin_Servidor_TCPIP_recibir_de_cliente, nullptr,
                                        address.c_str()) != TCP_OK) {
    ShowRelayMessage(272);
    return -1;
  }
  SetTCPServerIdleTimeout(static_cast<unsigned int>(tcpPort), RelayIdleSeconds());
  RelayLog("SERVIDOR CONECTADO. Hora: %s\n", Dame_la_Hora());
  return 0;
}

void Quorin_Servidor_TCPIP_desconectar(int tcpPort) {
  UnregisterTCPServer(static_cast<unsigned int>(tcpPort));
  requestBursts.EndAll();
  clientBursts.EndAll();
  RelayLog("SERVIDOR DESCONECTADO. Hora: %s\n", Dame_la_Hora());
}

int Quorin_Servidor_TCPIP_recibir_de_cliente(unsigned int handle, int event, int error, void *) {
  switch (event) {
    case TCP_CONNECT: {
      char address[64] = "";
      GetTCPPeerAddr(handle, address, sizeof address);
      if (!RelayClientAllowed(address)) {
        RefuseClient(handle, address);
        return 0;
      }
      ShowRelayMessage(274);
      return 0;
    }
    case TCP_DISCONNECT:
      EndBurst(handle);
      RelayLog(error == TCP_ERR_TIMEOUT ? "SERVIDOR %d: Cliente inactivo desconectado. Hora: %s\n"
                                        : "SERVIDOR %d: Cliente desconectado. Hora: %s\n",
               static_cast<int>(handle), Dame_la_Hora());
      ShowRelayMessage(275);
      return 0;
    case TCP_DATAREADY:
      Serve(handle);
      return 0;
    // A shortage is logged once as it begins, and with its count of pauses as it ends.
    case TCP_ACCEPT_PAUSED:
      RelayLog("SERVIDOR: No se pueden aceptar clientes: %s. Se reintenta cada %.0f s. Hora: %s\n",
               GetTCPErrorString(error), kTcpAcceptPauseSeconds, Dame_la_Hora());
      return 0;
    case TCP_ACCEPT_RESUMED:
      RelayLog("SERVIDOR: Se aceptan clientes de nuevo, tras %d pausas. Hora: %s\n", error,
               Dame_la_Hora());
      return 0;
    default:
      RelayLog("SERVIDOR %d: Recibido del CLIENTE. Error: %s Hora: %s\n", static_cast<int>(handle),
               GetTCPErrorString(error), Dame_la_Hora());
      return 0;
  }
}
