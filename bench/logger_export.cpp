// The historic table's export of 10,000 rows (36 columns) through the workbook stand-in,
// against /usr/bin/python3 with openpyxl writing the same rows in the same run, and the
// program's memory around the export.
//
// The table is filled once with rows decoded from made-up records as the download decodes
// them. Each run then, one after the other on the same machine:
//   - presses the panel's export button, as the operator does (the table read into the
//     workbook, the .xlsx written, the file named): its wall time, and the process's peak
//     resident memory during it (the peak is reset before, /proc/self/clear_refs);
//   - does the same steps through the ExcelRpt_* calls directly, timing the table's copy
//     into the sheet and the save apart;
//   - runs openpyxl on the same rows, in its normal and its write-only mode: the time from
//     the workbook's creation to its file saved (the interpreter's start and the reading
//     of the rows are left out), and the whole process's wall time.
// Idle memory is the program's resident memory with the panel showing its rows, before
// any export; per row, what the rows added to it. While the button's export runs, a 10 ms
// timer of the event loop measures how long the window went without servicing its events
// (the largest gap between two ticks).
//
//   bench_logger_export [runs, default 5] [rows, default 10000]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/panel_bench_support.h"
#include "meters/common/meter_records.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/logger/historic_rows.h"
#include "panels/logger/table_export.h"
#include "platform/excel/excel_report.h"

namespace {

namespace fs = std::filesystem;

int kFilas = 10000;

double Ahora() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when missing.
long MemoriaKb(const char *campo) {
  std::ifstream status("/proc/self/status");
  std::string linea;
  const std::string clave = std::string(campo) + ":";
  while (std::getline(status, linea))
    if (linea.rfind(clave, 0) == 0) return std::atol(linea.c_str() + clave.size());
  return -1;
}

// Starts the peak resident memory again from the current one; false where the kernel
// does not allow it.
bool ReiniciarPico() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
  f.flush();
  return static_cast<bool>(f);
}

// Records like a logger's: a plausible time stamp, then values spread over their range.
std::vector<UiCellValue> FilasInventadas(int filas) {
  std::vector<UiCellValue> celdas;
  celdas.reserve(static_cast<std::size_t>(filas) * kColumnasHistorico);
  std::uint32_t semilla = 12345;
  unsigned char registro[kBytesRegistroHistorico];
  for (int f = 0; f < filas; ++f) {
    for (unsigned char &b : registro) {
      semilla = semilla * 1664525u + 1013904223u;
      b = static_cast<unsigned char>(semilla >> 24);
    }
    const unsigned char sello[6] = {20,
                                    static_cast<unsigned char>(1 + f / 2976 % 12),
                                    static_cast<unsigned char>(1 + f / 96 % 28),
                                    static_cast<unsigned char>(f / 4 % 24),
                                    static_cast<unsigned char>(f % 4 * 15),
                                    0};
    std::memcpy(registro, sello, sizeof sello);
    const FilaHistorico fila = Zorvek1_Fila_Historico(registro, {40.0f, 1.0f});
    celdas.insert(celdas.end(), fila.begin(), fila.end());
  }
  return celdas;
}

// The rows as CSV for openpyxl, captions first; integer cells as integers.
void EscribirCsv(const std::string &ruta, int panel, const std::vector<UiCellValue> &celdas) {
  std::ofstream csv(ruta);
  for (int c = 1; c <= kColumnasHistorico; ++c) {
    char titulo[64] = {};
    GetTableColumnLabel(panel, HISTORICOS_TABLA, c, titulo, sizeof titulo);
    std::string t = titulo;
    std::string citado;
    for (char ch : t) citado += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    csv << (c > 1 ? "," : "") << '"' << citado << '"';
  }
  csv << '\n';
  char numero[40];
  for (std::size_t i = 0; i < celdas.size(); ++i) {
    const UiCellValue &v = celdas[i];
    if (v.type == VAL_CELL_DOUBLE) {
      std::snprintf(numero, sizeof numero, "%.17g", v.number);
      if (!std::strpbrk(numero, ".eEni")) std::strcat(numero, ".0");
    } else {
      std::snprintf(numero, sizeof numero, "%.0f", v.number);
    }
    csv << numero << ((i + 1) % kColumnasHistorico == 0 ? '\n' : ',');
  }
}

struct Python {
  double escritura = -1;  // the script's own time, creation to save
  double proceso = -1;    // the whole process
  long picoKb = -1;
};

Python CorrerOpenpyxl(const std::string &script, const std::string &csv, const std::string &xlsx,
                      const char *modo) {
  int tubo[2];
  Python r;
  if (pipe(tubo) != 0) return r;
  const double t0 = Ahora();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(tubo[1], 1);
    close(tubo[0]);
    execl("/usr/bin/python3", "python3", script.c_str(), csv.c_str(), xlsx.c_str(), modo,
          static_cast<char *>(nullptr));
    _exit(127);
  }
  close(tubo[1]);
  std::string salida;
  char trozo[256];
  ssize_t n;
  while ((n = read(tubo[0], trozo, sizeof trozo)) > 0)
    salida.append(trozo, static_cast<std::size_t>(n));
  close(tubo[0]);
  int estado = 0;
  rusage uso{};
  wait4(pid, &estado, 0, &uso);
  r.proceso = Ahora() - t0;
  int filas = 0;
  if (std::sscanf(salida.c_str(), "WRITE_S %lf ROWS %d PEAK_KB %ld", &r.escritura, &filas,
                  &r.picoKb) != 3 ||
      filas != kFilas)
    r.escritura = -1;
  return r;
}

// The largest gap between the ticks of a 10 ms timer of the event loop while it runs.
class Latido {
 public:
  Latido() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Marcar(); });
  }
  void Empezar() {
    mayor_ = 0;
    ultimo_ = Ahora();
    timer_.start(10);
  }
  double Acabar() {
    Marcar();
    timer_.stop();
    return mayor_;
  }

 private:
  void Marcar() {
    const double t = Ahora();
    mayor_ = std::max(mayor_, t - ultimo_);
    ultimo_ = t;
  }
  QTimer timer_;
  double ultimo_ = 0, mayor_ = 0;
};

struct Piezas {
  double copia = -1;     // the table's cells into the sheet
  double guardado = -1;  // the sheet written as .xlsx
};

// The export's steps through the instrument directly, the two long ones timed apart.
Piezas PorPiezas(int panel) {
  Piezas p;
  CAObjHandle aplicacion = 0, libro = 0, hoja = 0;
  if (ExcelRpt_ApplicationNew(0, &aplicacion) < 0) return p;
  ExcelRpt_WorkbookNew(aplicacion, &libro);
  ExcelRpt_GetWorksheetFromIndex(libro, 1, &hoja);
  for (int c = 0; c < kColumnasHistorico; ++c) {
    char titulo[64] = {};
    GetTableColumnLabel(panel, HISTORICOS_TABLA, c + 1, titulo, sizeof titulo);
    ExcelRpt_SetCellValue(hoja, celdas_cabecera_historicos[c], ExRConst_dataString, titulo);
  }
  char rango[32];
  std::snprintf(rango, sizeof rango, "A2:AJ%d", kFilas + 1);
  const double t0 = Ahora();
  const bool copiado =
      ExcelRpt_WriteDataFromTableControl(hoja, rango, panel, HISTORICOS_TABLA) == 0;
  const double t1 = Ahora();
  const bool guardado =
      ExcelRpt_WorkbookSave(libro, "bench_piezas", ExRConst_DefaultFileFormat) == 0;
  const double t2 = Ahora();
  if (copiado) p.copia = t1 - t0;
  if (guardado) p.guardado = t2 - t1;
  char ruta[512] = {};
  ExcelRpt_GetWorkbookPath(libro, ruta, sizeof ruta);
  ExcelRpt_WorkbookClose(libro, 0);
  ExcelRpt_ApplicationQuit(aplicacion);
  for (CAObjHandle h : {hoja, libro, aplicacion}) CA_DiscardObjHandle(h);
  fs::remove(ruta);
  return p;
}

double Mediana(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Carga() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

}  // namespace

int main(int argc, char **argv) {
  const int corridas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (argc > 2) kFilas = std::max(1, std::atoi(argv[2]));
  const fs::path carpeta =
      fs::temp_directory_path() / ("zorvek1-bench-export-" + std::to_string(getpid()));
  fs::create_directories(carpeta / "Documents");
  setenv("ZORVEK_DOCUMENTS_DIR", (carpeta / "Documents").c_str(), 1);
  setenv("ZORVEK_OPEN_WORKBOOKS", "0", 1);
  const int principal = panelbench::IniciarPanelesGuiados(1, argv);
  ProcessSystemEvents();
  const long arranqueKb = MemoriaKb("VmRSS");

  const int panel = LoadPanel(0, kPanelFile, PANEL_HISTORICOS);
  if (panel <= 0) {
    std::fprintf(stderr, "the historic-records panel did not load\n");
    return 1;
  }
  DisplayPanel(panel);
  const std::string csv = (carpeta / "rows.csv").string();
  {
    // The benchmark's own copy of the rows is gone before the idle memory is read.
    const std::vector<UiCellValue> celdas = FilasInventadas(kFilas);
    AppendTableRows(panel, HISTORICOS_TABLA, celdas.data(), kFilas, kColumnasHistorico);
    EscribirCsv(csv, panel, celdas);
  }
  ProcessSystemEvents();
  const std::string script = (fs::path(__FILE__).parent_path() / "openpyxl_write.py").string();
  ProcessSystemEvents();
  const long reposoKb = MemoriaKb("VmRSS");

  std::printf("load before: %s\n", Carga().c_str());
  std::printf("memory: %.1f MB at start, %.1f MB idle with the %d rows shown (%.2f KB a row)\n",
              static_cast<double>(arranqueKb) / 1024, static_cast<double>(reposoKb) / 1024, kFilas,
              static_cast<double>(reposoKb - arranqueKb) / kFilas);
  std::vector<double> nuestras, copias, guardados, normales, soloEscritura, procesos, picos, huecos;
  Latido latido;
  bool picoFiable = true;
  for (int r = 1; r <= corridas; ++r) {
    picoFiable = ReiniciarPico() && picoFiable;
    const long antesKb = MemoriaKb("VmRSS");
    const double t0 = Ahora();
    latido.Empezar();
    UiTest_Commit(panel, HISTORICOS_EXPORTAR);
    const double hueco = latido.Acabar();
    const double exportacion = Ahora() - t0;
    const long picoKb = MemoriaKb("VmHWM");
    char ruta[512] = {};
    ExcelRpt_GetWorkbookPath(excel_libro, ruta, sizeof ruta);
    const auto tamano = fs::exists(ruta) ? fs::file_size(ruta) : 0;
    Zorvek1_Liberar_Excel();
    fs::remove(ruta);

    const Piezas piezas = PorPiezas(panel);
    const std::string xlsx = (carpeta / "openpyxl.xlsx").string();
    const Python normal = CorrerOpenpyxl(script, csv, xlsx, "normal");
    const auto tamanoPy = fs::exists(xlsx) ? fs::file_size(xlsx) : 0;
    const Python rapido = CorrerOpenpyxl(script, csv, xlsx, "write_only");
    fs::remove(xlsx);

    std::printf(
        "run %d: export %.1f ms (copy %.1f + save %.1f, largest gap in the events %.1f ms), "
        "file %ju bytes; peak %.1f MB "
        "(before %.1f MB); openpyxl %.1f ms (process %.1f ms, peak %.1f MB, file %ju bytes), "
        "write-only %.1f ms\n",
        r, exportacion * 1e3, piezas.copia * 1e3, piezas.guardado * 1e3, hueco * 1e3,
        static_cast<std::uintmax_t>(tamano), static_cast<double>(picoKb) / 1024,
        static_cast<double>(antesKb) / 1024, normal.escritura * 1e3, normal.proceso * 1e3,
        static_cast<double>(normal.picoKb) / 1024, static_cast<std::uintmax_t>(tamanoPy),
        rapido.escritura * 1e3);
    std::fflush(stdout);
    nuestras.push_back(exportacion);
    copias.push_back(piezas.copia);
    guardados.push_back(piezas.guardado);
    normales.push_back(normal.escritura);
    soloEscritura.push_back(rapido.escritura);
    procesos.push_back(normal.proceso);
    picos.push_back(static_cast<double>(picoKb));
    huecos.push_back(hueco);
  }
  const double m = Mediana(nuestras);
  std::printf("load after: %s\n", Carga().c_str());
  std::printf(
      "median of %d: export %.1f ms (copy %.1f, save %.1f); openpyxl %.1f ms (%.1fx), "
      "write-only %.1f ms (%.1fx), openpyxl process %.1f ms\n",
      corridas, m * 1e3, Mediana(copias) * 1e3, Mediana(guardados) * 1e3, Mediana(normales) * 1e3,
      Mediana(normales) / m, Mediana(soloEscritura) * 1e3, Mediana(soloEscritura) / m,
      Mediana(procesos) * 1e3);
  std::printf("largest gap in the events during an export: median %.1f ms, worst %.1f ms\n",
              Mediana(huecos) * 1e3, *std::max_element(huecos.begin(), huecos.end()) * 1e3);
  std::printf("memory: peak while exporting %.1f MB = %.2fx idle (%.2fx the start)%s\n",
              Mediana(picos) / 1024, Mediana(picos) / static_cast<double>(reposoKb),
              Mediana(picos) / static_cast<double>(arranqueKb),
              picoFiable ? "" : " [peak could not be reset: process peak]");
  DiscardPanel(panel);
  DiscardPanel(principal);
  fs::remove_all(carpeta);
  return 0;
}
