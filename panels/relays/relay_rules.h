// How a relay output's 18-byte register image is shown and built: modes, variable codes
// with their units and scales, the k/M prefixes of the thresholds, pulse units. The relay
// panel and the input/output view show the same block with these rules on their own
// controls.
#pragma once

#include <cstdint>

#include "meters/zorvek1/zorvek1_panels.h"

// Each output's current scale (meter units per shown unit), set whenever a variable code
// of 0 to 49 reaches the output's variable ring; shared by both panels that show outputs.
extern float escala_DO1;
extern float escala_DO2;

inline constexpr int kBytesSalidaRele = 18;
inline constexpr int kByteEstadosSalidas = 37;  // low byte of register 293 in the relay block
inline constexpr int kCodigoValorUnico = 50;

// Modes of an output.
enum ModoSalida : int { kModoSinParametros = 0, kModoTiempo = 1, kModoAlarma = 2, kModoPulsos = 3 };

// The unit text and scale of variable codes 0 to 49; nullptr for any other code.
struct FilaVariable {
  int hasta;  // last code of the row
  const char *unidad;
  float escala;
};
const FilaVariable *Zorvek1_Fila_Variable(int codigo);

// A threshold as shown: the prefix ring's power of ten and the value in that unit.
struct UmbralMostrado {
  int prefijo;
  double valor;
};
UmbralMostrado Zorvek1_Umbral_Mostrado(std::int32_t medidor, float escala);
// The meter value of a shown threshold, computed in one step and rounded to the nearest
// unit, so a value shown from the meter goes back unchanged. False when it does not fit
// the signed 32-bit field.
bool Zorvek1_Umbral_Medidor(double mostrado, int prefijo, float escala, std::int32_t *medidor);

// The output's state: toggle value, "ON"/"OFF" label and the contact's picture.
void Zorvek1_Mostrar_Estado_Salida(int panel, int control, int encendida);

// Dims or undims, by mode, the controls of an output as the mode ring's handler does.
void Zorvek1_Dimar_Por_Modo(int panel, const ControlesSalidaRele &c, int modo);

// Shows one output: its state bit and its 18 bytes; `escala` is the output's scale.
void Zorvek1_Mostrar_Salida(int panel, const ControlesSalidaRele &c, const unsigned char *bytes,
                            int encendida, float *escala);

// Puts the unit texts and the scale of a variable code; codes outside 0-49 change nothing.
void Zorvek1_Poner_Unidades(int panel, const ControlesSalidaRele &c, int codigo, float *escala);

// An output's image built from its controls.
struct ImagenSalida {
  int registros;       // registers to write from the output's first: 1, 2, 5 or 9; 0 none
  int fuera_de_rango;  // the control whose value does not fit its field, 0 when all fit
  unsigned char bytes[kBytesSalidaRele];
};
ImagenSalida Zorvek1_Imagen_Salida(int panel, const ControlesSalidaRele &c, float escala);
