// The link values of a Zorvek1 command, gathered for the shared helpers.
#pragma once

#include "meters/common/link_values.h"

namespace zorvek1 {

inline meter::Enlace E(int puerto, int identidad, const char *telefono, int tcpPuerto,
                       const char *ip) {
  return {puerto, identidad, telefono, tcpPuerto, ip};
}

}  // namespace zorvek1
