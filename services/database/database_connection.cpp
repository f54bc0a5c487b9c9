// The connection check: connect to the data source, and when it is missing, have the
// installers create it (the second one from the data-source file written here).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "services/database/database_helpers.h"
#include "services/texts/text_table.h"
#include "services/utils/registry_helpers.h"

namespace {

// A field of a connection string or of a line of the data-source file: no separator of
// either, no line break, no control character.
bool CampoValido(const char *texto, bool vacioValido) {
  if (!texto || (!vacioValido && !*texto)) return false;
  for (const char *c = texto; *c; ++c) {
    auto b = static_cast<unsigned char>(*c);
    if (b < 0x20 || b == 0x7F || std::strchr(";={}[]", *c)) return false;
  }
  return true;
}

std::string Ajuste(const char *nombre, const char *porDefecto) {
  char texto[kRegTextSize];
  if (Quorin_GEN_Leer_char_REG(kDatabaseSettingsKey, nombre, texto) != 0) return porDefecto;
  return texto;
}

int Conectar(const char *formato, const char *dsn) {
  char cadena[400];
  std::snprintf(cadena, sizeof cadena, formato, dsn);
  return DBConnect(cadena);
}

// The installers' own results are theirs; only the next connection attempt tells.
void Instalar(const char *programa) {
  std::string ruta = JoinPath(GetProjectDir(), programa);
  if (!FileExists(ruta, nullptr)) return;
  ProgramRun run;
  run.workingDirectory = GetProjectDir();
  run.timeoutSeconds = 120;
  RunProgram(ruta, {"instdsn"}, &run);
}

// The eight lines of the data-source file. It holds the login, so only its owner reads it.
bool EscribirFicheroDSN(const std::string &ruta, const char *dsn, const char *base,
                        const char *carpeta, const std::string &driver, const std::string &uid,
                        const std::string &pwd) {
  std::string texto = driver + "\n" + "DSN=" + dsn + ";DLG=2\n" + "FIL=MS Access\n" +
                      "DBQ=" + JoinPath(carpeta, base) + "\n" + "DefaultDir=" + carpeta + "\n" +
                      "Description=DSN for SQL Toolkit\n" + "PWD=" + pwd + "\n" + "UID=" + uid +
                      "\n";
  int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
  return ::close(fd) == 0 && ok;
}

int Fallar() {
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  MessagePopup(Texto(21), Texto(163));
  return -1;
}

}  // namespace

int Quorin_Comprobar_Conexion_dBase(const char *nombre_dsn, int *conexion, const char *nombre_base,
                                    const char *carpeta_base, int reescribir) {
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  int sinUso = 0;
  if (!conexion) conexion = &sinUso;
  *conexion = 0;
  std::string driver = Ajuste("Driver", kDefaultDriver);
  std::string uid = Ajuste("UID", kDefaultUser);
  std::string pwd = Ajuste("PWD", kDefaultPassword);
  if (!CampoValido(nombre_dsn, false) || !CampoValido(nombre_base, false) ||
      !CampoValido(carpeta_base, true) || !CampoValido(driver.c_str(), false) ||
      !CampoValido(uid.c_str(), true) || !CampoValido(pwd.c_str(), true))
    return Fallar();
  std::string programa = GetProjectDir();

  *conexion = Conectar("DSN=%s;DLG=2", nombre_dsn);
  if (*conexion < 1) {
    Instalar(kFirstInstaller);
    *conexion = Conectar("DSN=%s;DLG=2", nombre_dsn);
  }
  if (*conexion < 1) {
    std::string fichero = JoinPath(programa, kDataSourceFile);
    if (FileExists(fichero, nullptr) && !reescribir) {
      *conexion = 0;
      return Fallar();
    }
    std::remove(fichero.c_str());
    EscribirFicheroDSN(fichero, nombre_dsn, nombre_base, carpeta_base, driver, uid, pwd);
    Instalar(kSecondInstaller);
    *conexion = Conectar("DSN=%s", nombre_dsn);
  }
  if (*conexion < 1) {
    *conexion = 0;
    return Fallar();
  }
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  return 0;
}
