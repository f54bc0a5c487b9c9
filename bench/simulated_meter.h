// The simulated meter for the panel benchmarks: a process of its own listening in both TCP
// framings, and the live link opened on it.
#pragma once

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "link/live/link_state.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"

namespace {

std::string ScriptDelMedidor() {
  if (const char *env = std::getenv("ZORVEK_METER")) return env;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "peers" /
          "zorvek1_meter.py")
      .string();
}

// The simulated meter in a process of its own, listening in both TCP framings.
class Medidor {
 public:
  Medidor() {
    int entrada[2], salida[2];
    if (pipe(entrada) != 0 || pipe(salida) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(entrada[0], 0);
      dup2(salida[1], 1);
      close(entrada[1]);
      close(salida[0]);
      const std::string script = ScriptDelMedidor();
      execl("/usr/bin/python3", "python3", script.c_str(), "--tcp", "0", "--rtu-tcp", "0",
            static_cast<char *>(nullptr));
      _exit(127);
    }
    close(entrada[0]);
    close(salida[1]);
    control_ = fdopen(entrada[1], "w");
    respuestas_ = fdopen(salida[0], "r");
    char linea[128];
    while (std::fgets(linea, sizeof linea, respuestas_)) {
      if (std::sscanf(linea, "TCP %d", &puertoTcp_) == 1) continue;
      if (std::sscanf(linea, "RTUTCP %d", &puertoRtuTcp_) == 1) continue;
      if (std::strncmp(linea, "READY", 5) == 0) break;
    }
  }
  ~Medidor() {
    if (control_) {
      std::fputs("quit\n", control_);
      std::fclose(control_);
    }
    if (respuestas_) std::fclose(respuestas_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int PuertoTcp() const { return puertoTcp_; }
  // One line of the meter's control language ("set input 1756 100"); its answer line,
  // empty when the meter did not answer.
  std::string Orden(const std::string &orden) {
    if (!control_ || !respuestas_) return "";
    std::fputs((orden + "\n").c_str(), control_);
    std::fflush(control_);
    char linea[256];
    if (!std::fgets(linea, sizeof linea, respuestas_)) return "";
    std::string respuesta = linea;
    if (!respuesta.empty() && respuesta.back() == '\n') respuesta.pop_back();
    return respuesta;
  }
  // Requests the meter has answered or refused so far.
  int Peticiones() {
    int n = -1;
    std::sscanf(Orden("requests").c_str(), "REQUESTS %d", &n);
    return n;
  }
  int PuertoRtuTcp() const { return puertoRtuTcp_; }

 private:
  pid_t pid_ = -1;
  FILE *control_ = nullptr;
  FILE *respuestas_ = nullptr;
  int puertoTcp_ = 0;
  int puertoRtuTcp_ = 0;
};

// Port value 100 selects Modbus TCP framing on any TCP port; 99 RTU frames over TCP.
inline bool Enlazar(benchmark::State &state, int puerto, int tcpPuerto) {
  if (tcpPuerto <= 0) {
    state.SkipWithError("the simulated meter did not start");
    return false;
  }
  Puerto = puerto;
  Identidad = 1;
  TCP_Puerto = tcpPuerto;
  std::snprintf(IP, sizeof IP, "%s", "127.0.0.1");
  if (Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(TCP_Puerto), IP) != 0) {
    state.SkipWithError("no connection to the simulated meter");
    return false;
  }
  return true;
}

// Runs the benchmarks on `reloj` against the simulated meter, started here and known to
// them through *medidor; then discards the main panel.
inline int CorrerConMedidor(int principal, Clock &reloj, Medidor **medidor) {
  SetClock(&reloj);
  Medidor m;
  *medidor = &m;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  *medidor = nullptr;
  DiscardPanel(principal);
  SetClock(nullptr);
  return 0;
}

}  // namespace
