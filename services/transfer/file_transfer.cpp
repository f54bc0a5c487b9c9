#include "services/transfer/file_transfer.h"

#include <arpa/inet.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/crypt/password_hash.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "services/utils/registry_helpers.h"

namespace {

constexpr const char *kTitulo = "FTP Service";
constexpr const char *kScriptAntiguo = "script.ftp";
constexpr const char *kParcial = ".part";
// The client prints a mark per block moved, which is how a slow line shows it is alive.
constexpr const char *kBloqueMarca = "16384";

// Names reach the FTP client's command lines and the archiver's arguments: no blank, quote,
// line break or other character that either, or a command interpreter, reads specially,
// and nothing that starts like an option.
bool NombreValido(const char *texto, bool carpeta) {
  if (!texto || (!carpeta && !*texto) || texto[0] == '-') return false;
  for (const char *c = texto; *c; ++c) {
    auto b = static_cast<unsigned char>(*c);
    if (b <= 0x20 || b == 0x7F || std::strchr("\"'`\\$&|;<>()*?[]{}!~#%^=,", *c)) return false;
    if (*c == '/' && !carpeta) return false;
  }
  if (!carpeta) return std::strcmp(texto, ".") != 0 && std::strcmp(texto, "..") != 0;
  if (texto[0] == '/') return false;
  for (const auto &parte : std::filesystem::path(texto))
    if (parte == "..") return false;
  return true;
}

// A host name (labels of letters, digits and inner hyphens, joined by dots) or an IP
// address literal, and nothing else: the client reads a text with ':' or '/' as a URL to
// fetch by itself, with a login and a target of its own choosing.
bool ServidorValido(const std::string &servidor) {
  unsigned char direccion[sizeof(in6_addr)];
  if (inet_pton(AF_INET, servidor.c_str(), direccion) == 1 ||
      inet_pton(AF_INET6, servidor.c_str(), direccion) == 1)
    return true;
  if (servidor.empty() || servidor.size() > 253) return false;
  std::size_t inicio = 0;
  for (;;) {
    std::size_t fin = servidor.find('.', inicio);
    if (fin == std::string::npos) fin = servidor.size();
    const std::string etiqueta = servidor.substr(inicio, fin - inicio);
    if (etiqueta.empty() || etiqueta.size() > 63 || etiqueta.front() == '-' ||
        etiqueta.back() == '-')
      return false;
    for (char c : etiqueta)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    if (fin == servidor.size()) return true;
    inicio = fin + 1;
  }
}

// A line break would end the login line early and start a command of the text's choice.
bool SinControles(const std::string &texto) {
  for (char c : texto) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

struct Ajustes {
  std::string servidor, usuario, password;
  int puerto = kFtpDefaultPort;
  int parada = kFtpDefaultStallSeconds;
  ~Ajustes() { WipeSecret(password.data(), password.size()); }
};

std::string LeerTexto(const char *nombre) {
  char texto[kRegTextSize] = {};
  Quorin_GEN_Leer_char_REG(kFtpSettingsKey, nombre, texto);
  std::string valor = texto;
  WipeSecret(texto, sizeof texto);
  return valor;
}

bool LeerAjustes(Ajustes *a) {
  a->servidor = LeerTexto("Host");
  a->usuario = LeerTexto("User");
  a->password = LeerTexto("Password");
  int puerto = 0;
  if (Quorin_GEN_Leer_int_REG(kFtpSettingsKey, "Port", &puerto) == 0) a->puerto = puerto;
  int parada = 0;
  if (Quorin_GEN_Leer_int_REG(kFtpSettingsKey, "StallSeconds", &parada) == 0 && parada > 0)
    a->parada = parada;
  return ServidorValido(a->servidor) && !a->usuario.empty() && SinControles(a->usuario) &&
         SinControles(a->password) && a->puerto > 0 && a->puerto < 65536;
}

// The client reads a backslash as "take the next character as it is", so every character
// of the login travels literally, blanks and quotes included.
std::string Literal(const std::string &texto) {
  std::string salida;
  for (char c : texto) {
    salida += '\\';
    salida += c;
  }
  return salida;
}

// One FTP session: log in, binary mode, the given commands, quit. The login travels only
// through the pipe; the text is wiped after use. The session runs as long as it moves
// data or talks, and ends after `parada` seconds without either. Returns the client's
// output.
std::string Sesion(const Ajustes &a, const std::string &carpeta,
                   const std::vector<std::string> &ordenes) {
  std::string entrada = "user " + Literal(a.usuario) + " " + Literal(a.password) +
                        "\nbinary\nhash " + kBloqueMarca + "\n";
  for (const auto &orden : ordenes) entrada += orden + "\n";
  entrada += "close\nquit\n";
  ProgramRun run;
  run.workingDirectory = carpeta;
  run.input = &entrada;
  run.timeoutSeconds = 0;
  run.stallSeconds = a.parada;
  RunProgram(
      kFtpClient,
      {"-n", "-v", "-p", "-q", std::to_string(a.parada), a.servidor, std::to_string(a.puerto)},
      &run);
  WipeSecret(entrada.data(), entrada.size());
  return run.output;
}

// Where the server's reply `codigo` starts a line at or after `desde`; npos when none does.
std::size_t Respuesta(const std::string &salida, const char *codigo, std::size_t desde) {
  std::string marca = std::string(codigo) + " ";
  for (std::size_t p = desde; p < salida.size();) {
    if (salida.compare(p, marca.size(), marca) == 0) return p;
    p = salida.find('\n', p);
    if (p == std::string::npos) break;
    ++p;
  }
  return std::string::npos;
}

bool Conectado(const std::string &salida) {
  return Respuesta(salida, "230", 0) != std::string::npos;
}

// A data transfer opened (150 or 125) and then reported complete (226 or 250).
bool Transferido(const std::string &salida) {
  std::size_t abierto = std::min(Respuesta(salida, "150", 0), Respuesta(salida, "125", 0));
  if (abierto == std::string::npos) return false;
  return Respuesta(salida, "226", abierto) != std::string::npos ||
         Respuesta(salida, "250", abierto) != std::string::npos;
}

bool Renombrado(const std::string &salida) {
  std::size_t listo = Respuesta(salida, "350", 0);
  return listo != std::string::npos && Respuesta(salida, "250", listo) != std::string::npos;
}

// 7za reports its progress while it works; it runs as long as it does.
int Archivador(const Ajustes &a, const std::string &carpeta, std::vector<std::string> argumentos) {
  argumentos.insert(argumentos.begin() + 1, "-bsp1");
  ProgramRun run;
  run.workingDirectory = carpeta;
  run.timeoutSeconds = 0;
  run.stallSeconds = a.parada;
  return RunProgram(kArchiver, argumentos, &run);
}

int Informar(int resultado, const char *texto) {
  MessagePopup(kTitulo, texto);
  return resultado;
}

int Enviar(const Ajustes &a, const std::string &local, const std::string &archivo,
           const std::string &zip) {
  if (!FileExists(JoinPath(local, archivo), nullptr))
    return Informar(FTP_ERROR_ARCHIVO, "The database file was not found.");
  if (Archivador(a, local, {"a", "-tzip", "-y", zip, archivo}) != 0)
    return Informar(FTP_ERROR_ARCHIVO, "The database file could not be packed.");
  // The server's archive is replaced only once the new one is there in full; a partial
  // upload is removed again.
  const std::string parcial = zip + kParcial;
  const auto fallo = [&](int resultado, const char *texto) {
    Sesion(a, local, {"delete " + parcial});
    return Informar(resultado, texto);
  };
  std::string salida = Sesion(a, local, {"put " + zip + " " + parcial});
  if (!Conectado(salida))
    return Informar(FTP_ERROR_CONEXION,
                    "No connection to the FTP server, or the login was refused.");
  if (!Transferido(salida))
    return fallo(FTP_ERROR_TRANSFERENCIA, "The FTP server did not take the archive.");
  salida = Sesion(a, local, {"rename " + parcial + " " + zip});
  if (Conectado(salida) && !Renombrado(salida)) {
    // Servers that rename onto no existing name need the old archive out of the way.
    salida = Sesion(a, local, {"delete " + zip, "rename " + parcial + " " + zip});
  }
  if (!Conectado(salida))
    return fallo(FTP_ERROR_CONEXION, "No connection to the FTP server, or the login was refused.");
  if (!Renombrado(salida))
    return fallo(FTP_ERROR_TRANSFERENCIA, "The FTP server did not take the archive.");
  return Informar(FTP_HECHO, "The database has been sent.");
}

int Recibir(const Ajustes &a, const std::string &local, const std::string &archivo,
            const std::string &zip) {
  // The fetched archive and the unpacked file keep temporary names until both are complete,
  // so a failed fetch leaves the local archive and the database as they were.
  const std::string parcial = zip + kParcial;
  const std::string rutaParcial = JoinPath(local, parcial);
  std::remove(rutaParcial.c_str());
  std::string salida = Sesion(a, local, {"get " + zip + " " + parcial});
  if (!Conectado(salida)) {
    std::remove(rutaParcial.c_str());
    return Informar(FTP_ERROR_CONEXION,
                    "No connection to the FTP server, or the login was refused.");
  }
  if (!Transferido(salida) || !FileExists(rutaParcial, nullptr)) {
    std::remove(rutaParcial.c_str());
    return Informar(FTP_ERROR_TRANSFERENCIA, "The FTP server did not give the archive.");
  }
  std::string plantilla = JoinPath(local, ".zorvek1-fetch-XXXXXX");
  std::vector<char> temporal(plantilla.begin(), plantilla.end());
  temporal.push_back('\0');
  bool hecho = mkdtemp(temporal.data()) != nullptr;
  const std::string carpetaTemporal = temporal.data();
  const std::string desempaquetado = JoinPath(carpetaTemporal, archivo);
  hecho = hecho &&
          Archivador(a, local,
                     {"e", "-tzip", "-y", "-aoa", "-o" + carpetaTemporal, parcial, archivo}) == 0 &&
          FileExists(desempaquetado, nullptr) &&
          std::rename(desempaquetado.c_str(), JoinPath(local, archivo).c_str()) == 0;
  if (hecho) std::rename(rutaParcial.c_str(), JoinPath(local, zip).c_str());
  std::error_code ignorado;
  if (!carpetaTemporal.empty() && hecho) std::filesystem::remove_all(carpetaTemporal, ignorado);
  if (!hecho) {
    std::filesystem::remove_all(carpetaTemporal, ignorado);
    std::remove(rutaParcial.c_str());
    return Informar(FTP_ERROR_DESEMPAQUETAR,
                    "The fetched archive does not hold the database file.");
  }
  return Informar(FTP_HECHO, "The database has been received.");
}

}  // namespace

void Quorin_GEN_Nombre_Archivo_Zip(const char *archivo, char *zip, int size) {
  if (!zip || size <= 0) return;
  std::string nombre = archivo ? archivo : "";
  std::size_t punto = nombre.rfind('.');
  if (punto != std::string::npos && punto > 0) nombre.resize(punto);
  nombre += ".zip";
  std::snprintf(zip, static_cast<std::size_t>(size), "%s",
                nombre.size() < static_cast<std::size_t>(size) ? nombre.c_str() : "");
}

int Quorin_GEN_Enviar1_Recibir0_archivo_FTP_a_QUORIN(int enviar, const char *archivo,
                                                     const char *carpeta) {
  // Earlier versions left their command file, login included, in the working folder.
  std::remove(kScriptAntiguo);
  Ajustes a;
  if (!NombreValido(archivo, false) || !NombreValido(carpeta, true) || !LeerAjustes(&a))
    return Informar(FTP_RECHAZADO,
                    "The file name, the folder or an FTP setting holds characters that cannot be "
                    "used.");
  char zip[300];
  Quorin_GEN_Nombre_Archivo_Zip(archivo, zip, sizeof zip);
  if (!zip[0]) return Informar(FTP_RECHAZADO, "The file name is too long.");
  if (!ConfirmPopup(kTitulo,
                    "Do you really want to use the FTP connection to upload/download your "
                    "database?\nIf not sure, answer NO."))
    return Informar(FTP_NO_USADO, "FTP not used");
  std::string local = *carpeta ? JoinPath(GetProjectDir(), carpeta) : GetProjectDir();
  return enviar == 1 ? Enviar(a, local, archivo, zip) : Recibir(a, local, archivo, zip);
}
