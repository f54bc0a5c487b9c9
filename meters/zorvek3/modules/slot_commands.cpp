// The slot families of modules XK2 to XK9: one function per family takes the slot, and
// each named member hands it its own slot number.
#include <cstdint>

#include "meters/common/big_endian.h"
#include "meters/common/block_read.h"
#include "meters/common/register_write.h"
#include "meters/zorvek3/modules/module_commands.h"
#include "meters/zorvek3/modules/module_register_map.h"
#include "platform/clock/clock.h"

namespace {

using meter::Enlace;
using meter::Tramo;
using namespace zorvek3;

// Reads a states register and puts `cuantos` bits from `primerBit` into out[0..], each
// byte 1 when its bit is set, else 0.
int LeerEstados(const Enlace &e, int registro, int primerBit, int cuantos, unsigned char *out) {
  unsigned char datos[2];
  const meter::Bloque b{meter::kLeerInput, static_cast<std::uint16_t>(registro), 1,
                        meter::kMostrar};
  // A failed read returns before touching out.
  if (meter::LeerBloque(e, b, datos) != 1) return -1;
  const std::uint16_t valor = meter_bytes::U16(datos);
  // Example: slot 3 outputs start at bit 2 x 3 = 6, so a value of 0x0040 gives out[0] = 1 and
  // out[1] = 0.
  for (int i = 0; i < cuantos; ++i) out[i] = (valor >> (primerBit + i)) & 1;
  return 1;
}

// Writes the slot's whole area, so `in` must hold 2 x cuenta bytes: for XK5 in slot 2, 16
// registers from 2160, 32 bytes.
int Escribir(const Enlace &e, AreaRanura a, int ranura, const unsigned char *in) {
  return meter::EscribirRegistros(e, Primero(a, ranura), a.cuenta, in);
}

int LeerXK2(const Enlace &e, int n, ModuloXK2 *out) {
  return meter::LeerBloque(e, EnRanura(kValorXK2, n), out->bytes);
}

int LeerXK3(const Enlace &e, int n, ModuloXK3 *out) {
  return meter::LeerBloque(e, EnRanura(kValorXK3, n), out->bytes);
}

int LeerXK4(const Enlace &e, int n, ModuloXK4 *out) {
  // Bytes 0-1 take setup register 2248 + (n - 1), bytes 2-5 the two value registers; slot 4 reads
  // 2251 and 1318-1319.
  const Tramo tramos[] = {{EnRanura(kAjusteXK4, n), 0}, {EnRanura(kValorXK4, n), 2}};
  return meter::CopiarTramos(e, tramos, out->bytes);
}

int EscribirXK4(const Enlace &e, int n, const unsigned char *in) {
  return Escribir(e, kAjusteXK4, n, in);
}

int LeerXK5(const Enlace &e, int n, ModuloXK5 *out) {
  // The 16 setup registers fill bytes 0-31 and the two value registers 32-35; slot 2 reads
  // 2160-2175 and 1290-1291.
  const Tramo tramos[] = {{EnRanura(kAjusteXK5, n), 0}, {EnRanura(kValorXK5, n), 32}};
  return meter::CopiarTramos(e, tramos, out->bytes);
}

int EscribirXK5(const Enlace &e, int n, const unsigned char *in) {
  return Escribir(e, kAjusteXK5, n, in);
}

int LeerXK6Entradas(const Enlace &e, int n, EntradasXK6 *out) {
  // The states go into bytes 0-1 first; if that read fails no counter or setup register is read.
  if (LeerEstados(e, kEstadosEntradas, PrimerBitEntradas(n), 2, out->bytes) != 1) return -1;
  // Slot 2 reads counters 1328-1331 into bytes 2-9 and setup register 2238 into bytes 10-11.
  const Tramo tramos[] = {{EnRanura(kContadoresXK6, n), 2}, {EnRanura(kAjusteEntradasXK6, n), 10}};
  return meter::CopiarTramos(e, tramos, out->bytes);
}

int LeerXK6Salidas(const Enlace &e, int n, SalidasXK6 *out) {
  // The 18-register output area fills bytes 0-35 (2288-2305 in slot 2) before the two output state
  // bits go to bytes 36 and 37.
  if (meter::LeerBloque(e, EnRanura(kAjusteSalidas, n), out->bytes) != 1) return -1;
  return LeerEstados(e, kEstadosSalidas, PrimerBitSalidas(n), 2, out->bytes + 36);
}

// Both writes are sent whatever the first gave, as the module expects; the result tells
// the caller whether both reached it.
int EscribirXK6(const Enlace &e, int n, const unsigned char *in) {
  const int entradas = Escribir(e, kAjusteEntradasXK6, n, in);
  Delay(1.0);
  // `in` bytes 0-1 are the one input-setup register and bytes 2-37 the 18 output registers.
  const int salidas = Escribir(e, kAjusteSalidas, n, in + 2);
  return entradas == 1 && salidas == 1 ? 1 : -1;
}

// Coil 2n: slot 1 switches coil 2 and slot 4 coil 8, with DO2 one coil above.
int CambiarDO1(const Enlace &e, int n, int estado) {
  return meter::CambiarBobina(e, BobinaDO1(n), estado);
}

int CambiarDO2(const Enlace &e, int n, int estado) {
  return meter::CambiarBobina(e, BobinaDO2(n), estado);
}

int LeerXK7(const Enlace &e, int n, ModuloXK7 *out) {
  // Four state bits from 4(n - 1), then counters 1320 + 8(n - 1) into bytes 4-19 and two setup
  // registers into 20-23; a failed states read stops before them.
  if (LeerEstados(e, kEstadosEntradas, PrimerBitEntradas(n), 4, out->bytes) != 1) return -1;
  const Tramo tramos[] = {{EnRanura(kContadoresXK7, n), 4}, {EnRanura(kAjusteEntradasXK7, n), 20}};
  return meter::CopiarTramos(e, tramos, out->bytes);
}

int EscribirXK7(const Enlace &e, int n, const unsigned char *in) {
  return Escribir(e, kAjusteEntradasXK7, n, in);
}

// Its 36 bytes go to the same output area that the XK6 write's second part targets.
int EscribirXK8(const Enlace &e, int n, const unsigned char *in) {
  return Escribir(e, kAjusteSalidas, n, in);
}

int LeerXK9(const Enlace &e, int n, ModuloXK9 *out) {
  if (LeerEstados(e, kEstadosEntradas, PrimerBitEntradas(n), 1, out->bytes) != 1) return -1;
  unsigned char ajuste[2];
  // Reads one register of the XK6 input-setup area; its low byte, ajuste[1], is dropped.
  if (meter::LeerBloque(e, EnRanura(kAjusteEntradasXK6, n), ajuste) != 1) return -1;
  out->bytes[1] = ajuste[0];  // the setting is the register's high byte
  return 1;
}

// `in` is the full register, 2 bytes, so the setting belongs in in[0].
int EscribirXK9(const Enlace &e, int n, const unsigned char *in) {
  return Escribir(e, kAjusteEntradasXK6, n, in);
}

}  // namespace

// Each generated member builds the link from its own arguments and calls FUNCION with the fixed
// slot N, so the family functions only see slots 1 to 4.
#define DEFINIR_MIEMBRO(FAMILIA, X, N, TIPO, FUNCION)                                           \
  int Quorin_Zorvek3_##FAMILIA##_##X(int puerto, int identidad, TIPO arg, const char *telefono, \
                                     int tcpPuerto, const char *ip) {                           \
    return FUNCION(meter::E(puerto, identidad, telefono, tcpPuerto, ip), N, arg);               \
  }
#define DEFINIR_RANURAS(FAMILIA, TIPO, FUNCION)  \
  DEFINIR_MIEMBRO(FAMILIA, X1, 1, TIPO, FUNCION) \
  DEFINIR_MIEMBRO(FAMILIA, X2, 2, TIPO, FUNCION) \
  DEFINIR_MIEMBRO(FAMILIA, X3, 3, TIPO, FUNCION) \
  DEFINIR_MIEMBRO(FAMILIA, X4, 4, TIPO, FUNCION)

// Sixteen families of four members give the 64 functions declared in module_commands.h; each TIPO
// must match the ARG type given there.
DEFINIR_RANURAS(LeerModuloXK2, ModuloXK2 *, LeerXK2)
DEFINIR_RANURAS(LeerConfigModuloXK3, ModuloXK3 *, LeerXK3)
DEFINIR_RANURAS(LeerConfigModuloXK4, ModuloXK4 *, LeerXK4)
DEFINIR_RANURAS(EscribirConfigModuloXK4, const unsigned char *, EscribirXK4)
DEFINIR_RANURAS(LeerConfigModuloXK5, ModuloXK5 *, LeerXK5)
DEFINIR_RANURAS(EscribirConfigModuloXK5, const unsigned char *, EscribirXK5)
DEFINIR_RANURAS(LeerConfigModuloXK6_DI, EntradasXK6 *, LeerXK6Entradas)
DEFINIR_RANURAS(LeerConfigModuloXK6_DO, SalidasXK6 *, LeerXK6Salidas)
DEFINIR_RANURAS(EscribirConfigModuloXK6, const unsigned char *, EscribirXK6)
DEFINIR_RANURAS(Cambia_Estado_DO1, int, CambiarDO1)
DEFINIR_RANURAS(Cambia_Estado_DO2, int, CambiarDO2)
DEFINIR_RANURAS(LeerConfigModuloXK7, ModuloXK7 *, LeerXK7)
DEFINIR_RANURAS(EscribirConfigModuloXK7, const unsigned char *, EscribirXK7)
DEFINIR_RANURAS(EscribirConfigModuloXK8, const unsigned char *, EscribirXK8)
DEFINIR_RANURAS(LeerConfigModuloXK9, ModuloXK9 *, LeerXK9)
DEFINIR_RANURAS(EscribirConfigModuloXK9, const unsigned char *, EscribirXK9)
