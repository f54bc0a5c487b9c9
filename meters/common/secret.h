// Passwords pass through the program only to be compared: their buffers are wiped once
// used, in a way the compiler may not drop as a dead store.
#pragma once

#include <cstddef>
#include <cstring>

namespace meter {

inline void Olvidar(void *p, std::size_t n) { explicit_bzero(p, n); }

}  // namespace meter
