// What the link benchmarks share: libmodbus's own client reading the same registers, and
// the processor time of the calling thread. The server is the tests' libmodbus peer.
#pragma once

#include <benchmark/benchmark.h>
#include <modbus/modbus.h>
#include <time.h>

#include <cstdint>

#include "tests/support/peers_libmodbus.h"

namespace linkbench {

// Reads 60 input registers from register 6 through libmodbus's client for as long as the
// benchmark runs; takes ownership of ctx.
inline void LibmodbusRead60(benchmark::State &state, modbus_t *ctx) {
  if (!ctx) {
    state.SkipWithError("libmodbus context failed");
    return;
  }
  modbus_set_slave(ctx, 1);
  if (modbus_connect(ctx) != 0) {
    state.SkipWithError("libmodbus open failed");
    modbus_free(ctx);
    return;
  }
  std::uint16_t registers[60];
  for (auto _ : state) {
    if (modbus_read_input_registers(ctx, 6, 60, registers) != 60) {
      state.SkipWithError("read failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  modbus_close(ctx);
  modbus_free(ctx);
}

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace linkbench
