/*
 * Defines the shared meter-block buffer, which starts zero-filled.
 */
#include "panels/navigation/device_block.h"

unsigned char datos_modulo[kBytesDatosModulo] = {};
