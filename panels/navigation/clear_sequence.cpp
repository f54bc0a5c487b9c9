#include "panels/navigation/clear_sequence.h"

#include <charconv>
#include <cstring>
#include <string>

#include "link/live/link_state.h"
#include "meters/common/big_endian.h"
#include "meters/common/secret.h"
#include "meters/zorvek1/commands/configuration_commands.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

// Longer than any password, so an entry the prompt had to cut is seen as too long.
constexpr int kTamEntrada = 32;

// The caption of the masked entry ("Password"), and what a wrong entry is told: that the
// password was wrong and nothing was cleared, so that it never looks like a clear.
constexpr int kTextoPassword = 211;
constexpr int kTextoPasswordIncorrecta = 430;

}  // namespace

bool Zorvek1_Interpretar_Password(const char *texto, std::uint16_t *password) {
  const std::size_t n = std::strlen(texto);
  if (n == 0 || n >= kTamEntrada - 1) return false;
  std::uint16_t valor = 0;
  const auto [fin, error] = std::from_chars(texto, texto + n, valor, 10);
  if (error != std::errc() || fin != texto + n) return false;
  *password = valor;
  return true;
}

int Zorvek1_Secuencia_Borrado(int panel, int temporizador, const char *titulo, const char *pregunta,
                              ComandoBorrado borrar) {
  if (temporizador > 0) SetCtrlAttribute(panel, temporizador, ATTR_ENABLED, 0);

  unsigned char leido[kBytesPasswordUsuario] = {};
  if (Quorin_Zorvek1_LeerPasswordUsuario(Puerto, Identidad & 0xFF, leido, Telefono, TCP_Puerto,
                                         IP) != 1)
    return kBorradoFallido;
  std::uint16_t delMedidor = meter_bytes::U16(leido);
  meter::Olvidar(leido, sizeof leido);

  char entrada[kTamEntrada] = {};
  std::uint16_t tecleado = 0;
  // The question, then the entry's caption just above the entry, so the operator knows
  // that it wants the meter's password and not a yes.
  const std::string mensaje = std::string(pregunta) + "\n\n" + Texto(kTextoPassword) + ":";
  const bool confirmado = PromptPopup(titulo, mensaje.c_str(), entrada, sizeof entrada, 1) == 1;
  const bool coincide =
      confirmado && Zorvek1_Interpretar_Password(entrada, &tecleado) && tecleado == delMedidor;
  meter::Olvidar(entrada, sizeof entrada);
  meter::Olvidar(&tecleado, sizeof tecleado);
  if (confirmado && !coincide) MessagePopup(titulo, Texto(kTextoPasswordIncorrecta));

  int resultado = kBorradoNoEnviado;
  if (coincide) {
    resultado = borrar(Puerto, Identidad & 0xFF, delMedidor, Telefono, TCP_Puerto, IP) == 1
                    ? kBorradoEnviado
                    : kBorradoFallido;
  }
  meter::Olvidar(&delMedidor, sizeof delMedidor);

  if (temporizador > 0) SetCtrlAttribute(panel, temporizador, ATTR_ENABLED, 1);
  return resultado;
}
