// Three small input dialogs built at run time: an unsigned number within a range, a device
// identity (0 to 255) and a port (COM 1 to 16, or TCP/IP). Each waits for the operator in
// a loop of its own and ends only that loop.
#pragma once

#include <cstdint>

// The port dialog's value for a TCP link, as `Puerto` holds it.
inline constexpr int kPuertoTCP = 99;

// 0 with the entered value in *salida; -1 with 0 in *salida when the operator cancels
// (Cancel or the window's close box) or the dialog cannot be built. Every value of the
// range is a value, 4042745074 included.
int Quorin_Seleccionar_Numero_Int_Generico(int inicial, unsigned int *salida, const char *titulo,
                                           unsigned int minimo, unsigned int maximo,
                                           int panel_padre);
// The entered identity 0 to 255, also stored in *salida; -1, with *salida untouched, when
// the window is closed or the dialog cannot be built.
int Quorin_Seleccionar_Identidad(unsigned int inicial, std::uint8_t *salida);
// The chosen port (1 to 16, or kPuertoTCP), also stored in *salida; -1, with *salida
// untouched, when the window is closed or the dialog cannot be built.
int Quorin_Seleccionar_Puerto(int *salida);

// Control callbacks of the dialogs; each acts on the commit event only.
int Aceptar_Numero_Int_Generico(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
int Cancelar_Numero_Int_Generico(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int Aceptar_Identidad(int panel, int control, int event, void *callbackData, int eventData1,
                      int eventData2);
int Aceptar_Puerto(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
