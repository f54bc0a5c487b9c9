/*
 * Defines the module panels' shared block buffer, which starts zero-filled.
 */
#include "panels/navigation/module_block.h"

unsigned char datos_modulo[kBytesDatosModulo] = {};
