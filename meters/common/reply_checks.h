// A reply is only decoded once its shape matches the request: a meter that answers
// another request, or a garbled frame that passed the link's checks, must not reach a
// record. Replies are in RTU shape: address, function code, then the function's fields.
// Which meter answered, and a write's echo, the exchange judges itself.
#pragma once

namespace meter {

// Read of `cuenta` registers: same function, byte count twice the register count.
inline bool EsRespuestaLectura(const unsigned char *reply, int funcion, int cuenta) {
  return reply[1] == funcion && reply[2] == 2 * cuenta;
}

// File record read of `bytesDatos` data bytes: the response length counts the
// sub-response length byte, the reference type and the data; the sub-response length
// counts the reference type and the data.
inline bool EsRespuestaFichero(const unsigned char *reply, int bytesDatos) {
  return reply[1] == 0x14 && reply[2] == bytesDatos + 2 && reply[3] == bytesDatos + 1;
}

}  // namespace meter
