// Exchanges per second reading 60 input registers over loopback Modbus TCP: the live
// link against libmodbus's own client, both talking to the same libmodbus server in the
// same run. The link's fixed 0.15 s waits are taken out by a virtual clock; the polls for
// the reply are real waits on the socket. A last benchmark measures the processor time
// the link spends while a reply is late.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/link_bench_support.h"
#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "platform/clock/clock.h"

namespace {

void OpenModbusTcp(int port) {
  Puerto = 100;  // Modbus TCP framing on any TCP port
  TCP_Puerto = port;
  std::snprintf(IP, sizeof IP, "127.0.0.1");
  Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(port), IP);
}

void LiveLink_ModbusTcp_Read60(benchmark::State &state) {
  LibmodbusServer server(PeerFraming::kModbusTcp);
  if (!server.ok()) {
    state.SkipWithError("no libmodbus server");
    return;
  }
  VirtualClock clock;
  Clock *previous = SetClock(&clock);
  OpenModbusTcp(server.port());
  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(1, 4, 6, 60, request);
  for (auto _ : state) {
    if (Quorin_Transmitir_Modbus(Puerto, request, 6, reply, 0, 0, "", TCP_Puerto, IP) != 1) {
      state.SkipWithError("exchange failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  Quorin_Cerrar_Puerto(Puerto);
  SetClock(previous);
}

void Libmodbus_ModbusTcp_Read60(benchmark::State &state) {
  LibmodbusServer server(PeerFraming::kModbusTcp);
  if (!server.ok()) {
    state.SkipWithError("no libmodbus server");
    return;
  }
  linkbench::LibmodbusRead60(state, modbus_new_tcp("127.0.0.1", server.port()));
}

// A server that answers every request 0.5 s late: the link's thread should sleep, not
// spin, while its polls wait.
void LiveLink_ModbusTcp_CpuWhileWaiting(benchmark::State &state) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
  std::atomic<bool> stop{false};
  std::thread late([&] {
    int peer = accept(listener, nullptr, nullptr);
    unsigned char frame[300];
    while (!stop) {
      pollfd watch{peer, POLLIN, 0};
      if (poll(&watch, 1, 100) <= 0) continue;
      ssize_t n = recv(peer, frame, sizeof frame, 0);
      if (n < 12) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      unsigned char answer[9 + 120] = {frame[0], frame[1], 0, 0, 0, 123, frame[6], 4, 120};
      send(peer, answer, sizeof answer, MSG_NOSIGNAL);
    }
    close(peer);
  });
  VirtualClock clock;
  Clock *previous = SetClock(&clock);
  OpenModbusTcp(ntohs(address.sin_port));
  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(1, 4, 6, 60, request);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double cpu0 = linkbench::ThreadCpuSeconds(), wall0 = linkbench::WallSeconds();
    int result = Quorin_Transmitir_Modbus(Puerto, request, 6, reply, 0, 0, "", TCP_Puerto, IP);
    cpu += linkbench::ThreadCpuSeconds() - cpu0;
    wall += linkbench::WallSeconds() - wall0;
    if (result != 1) {
      state.SkipWithError("exchange failed");
      break;
    }
  }
  state.counters["cpu_percent_of_a_core"] = wall > 0 ? 100.0 * cpu / wall : 0;
  Quorin_Cerrar_Puerto(Puerto);
  SetClock(previous);
  stop = true;
  late.join();
  close(listener);
}

}  // namespace

BENCHMARK(LiveLink_ModbusTcp_Read60)->UseRealTime()->MinTime(2.0);
BENCHMARK(Libmodbus_ModbusTcp_Read60)->UseRealTime()->MinTime(2.0);
BENCHMARK(LiveLink_ModbusTcp_CpuWhileWaiting)->UseRealTime()->Iterations(4);

BENCHMARK_MAIN();
