#include "link/live/modbus_exchange.h"

#include "link/builders/reply_match.h"
#include "link/builders/request_builders.h"
#include "link/live/link_backend.h"
#include "link/live/link_messages.h"
#include "link/live/reply_length.h"
#include "link/tray/traffic_light.h"

namespace {

constexpr int kTextException = 21;
constexpr int kTextNoReply = 24;
constexpr int kTextCrc = 25;

int Fail(const LinkBackend &backend, const ExchangeCall &call, int showErrors, int text,
         int result) {
  if (showErrors == 1) ShowLinkError(backend, call, text);
  FlashLinkFailure();
  return result;
}

}  // namespace

int Quorin_Transmitir_Modbus(int puerto, unsigned char *request, int requestLength,
                             unsigned char *reply, int expectedLength, int showErrors,
                             const char *telefono, int tcpPuerto, const char *ip) {
  (void)telefono;
  SetTrafficLight(kLightIdle);
  const LinkBackend &backend = SelectBackend(puerto, tcpPuerto);
  if (backend.namesHost && (!ip || ip[0] == '\0')) return -3;
  if (!request || !reply || requestLength < 2 || requestLength > kMaxRequestLength ||
      CheckExpectedLength(request[1], expectedLength) == kReplyRefused) {
    FlashLinkFailure();
    return -1;
  }

  ExchangeCall call{puerto, request, requestLength, reply, expectedLength, tcpPuerto, ip, 0};
  int length = backend.transact(backend, call);
  if (length == 0) return Fail(backend, call, showErrors, kTextNoReply, -1);
  if (length < 0) return length;
  const bool fromAskedMeter = ReplyFromAskedMeter(request, reply);
  // The exception test comes before the checksum test; another meter's exception is no
  // refusal of this one.
  if ((reply[1] & 0x80) && fromAskedMeter) {
    return Fail(backend, call, showErrors, kTextException, -3);
  }
  // Whatever the way, a reply holds exactly the bytes its header announces: one cut short
  // fails here, even when the meter closed it with a checksum that is right for what it sent.
  const bool checksum = backend.framing->checksum;
  if (length < kReplyHeaderBytes || length != WholeReplyLength(reply, expectedLength, checksum) ||
      (checksum && ModbusCrc16(reply, length) != 0)) {
    return Fail(backend, call, showErrors, kTextCrc, -2);
  }
  // An intact frame that is not this request's answer: on a shared line another meter's
  // reply, or a write that the meter does not confirm as asked.
  if (!fromAskedMeter || !ReplyEchoesWrite(request, reply)) {
    return Fail(backend, call, backend.reportsNoAnswer ? showErrors : 0, kTextNoReply, -1);
  }
  EndExchangeLight();
  return 1;
}
