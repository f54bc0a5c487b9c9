#include "services/passwords/password_store.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/crypt/password_hash.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_dialogs.h"
#include "services/texts/text_table.h"

namespace {

constexpr int kStoredSize = 300;
constexpr const char *kValueName = "Main";

int botonAceptar = 0;
int botonSalir = 0;
// A password set in this run is known even while the settings it replaced are not: the
// loss it was set after, as the settings store tells it.
std::string perdidaSuperada;

std::string ProgramKey() { return std::string("SOFTWARE\\") + nombre_programa; }

enum class Guardada { Ninguna, Hash, Ilegible };

// The stored text, read with the store's 300-byte buffer. Only a value that is not there,
// or the empty text a removal writes, is no password; whatever else is there and is not a
// hash this store writes may be a password that was damaged.
Guardada LeerGuardada(char (&texto)[kStoredSize]) {
  texto[0] = '\0';
  int status =
      WT_RegReadString(REGKEY_HKLM, ProgramKey().c_str(), kValueName, texto, sizeof texto, nullptr);
  if (status == REG_ERR_NO_KEY || status == REG_ERR_NO_VALUE) return Guardada::Ninguna;
  if (status != REG_OK) return Guardada::Ilegible;
  if (texto[0] == '\0') return Guardada::Ninguna;
  return StoredHashReadable(texto) ? Guardada::Hash : Guardada::Ilegible;
}

bool EntradaIlegible() {
  char guardada[kStoredSize];
  const bool ilegible = LeerGuardada(guardada) == Guardada::Ilegible;
  WipeSecret(guardada, sizeof guardada);
  return ilegible;
}

bool Guardar(const char *texto) {
  return WT_RegWriteString(REGKEY_HKLM, ProgramKey().c_str(), kValueName, texto) == REG_OK;
}

bool GuardarHash(const char *password) {
  char hash[kStoredSize];
  bool ok = HashPassword(password, hash, sizeof hash) == 0 && Guardar(hash);
  WipeSecret(hash, sizeof hash);
  return ok;
}

bool EsCorrecta(const char *password) {
  char guardada[kStoredSize];
  bool ok =
      LeerGuardada(guardada) == Guardada::Hash && CheckPassword(password, guardada) == HASH_MATCH;
  WipeSecret(guardada, sizeof guardada);
  return ok;
}

// The typed texts of one dialog; wiped when the operation ends.
struct Entradas {
  char texto[3][kPasswordMaxLength + 1] = {};
  ~Entradas() { WipeSecret(texto, sizeof texto); }
};

enum class Respuesta { Aceptada, Salida, Fallo };

// Builds the dialog with one masked field per label (tops 30, 80, 130), waits for OK, the
// exit button or, when there is no OK button, the commit of the single field.
Respuesta PedirPasswords(const int *etiquetas, int campos, bool conAceptar, Entradas *entradas) {
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  int panel = BuildPASSWORD(0);
  if (panel < 0) {
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    return Respuesta::Fallo;
  }
  int campo[3] = {};
  bool construido = true;
  for (int i = 0; i < campos && construido; ++i) {
    campo[i] = NewCtrl(panel, CTRL_PASSWORD, Texto(etiquetas[i]), 30 + 50 * i, 30);
    construido = campo[i] > 0 && SetCtrlAttribute(panel, campo[i], ATTR_WIDTH, 100) == 0 &&
                 SetCtrlAttribute(panel, campo[i], ATTR_MAX_ENTRY_LENGTH, kPasswordMaxLength) == 0;
  }
  if (construido && !conAceptar) construido = DiscardCtrl(panel, botonAceptar) == 0;
  construido = construido && SetPanelAttribute(panel, ATTR_HEIGHT, 80 + 50 * (campos - 1)) == 0 &&
               SetPanelAttribute(panel, ATTR_TOP, VAL_AUTO_CENTER) == 0 &&
               SetActiveCtrl(panel, campo[0]) == 0 && InstallPopup(panel) == 0;
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  Respuesta respuesta = Respuesta::Fallo;
  while (construido) {
    int de = 0, control = 0;
    if (GetUserEvent(1, &de, &control) < 0) break;
    if (de != panel) continue;
    if (control == botonSalir) respuesta = Respuesta::Salida;
    if ((conAceptar && control == botonAceptar) || (!conAceptar && control == campo[0]))
      respuesta = Respuesta::Aceptada;
    if (respuesta != Respuesta::Fallo) break;
  }
  for (int i = 0; i < campos && construido; ++i) {
    GetCtrlVal(panel, campo[i], entradas->texto[i], sizeof entradas->texto[i]);
    SetCtrlVal(panel, campo[i], "");  // the widget keeps no copy either
  }
  if (GetActivePopup() == panel) RemovePopup(REMOVE_CURRENT_POPUP);
  DiscardPanel(panel);
  return respuesta;
}

void AvisarIncorrecta() {
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  MessagePopup(Texto(21), Texto(214));
}

// With the settings of this run unknown, a password may have been set in what was lost:
// every check fails, and says why, until a readable file is back or a new one is set.
bool Perdidos(std::string *motivo) {
  return SettingsLostThisRun(motivo) && *motivo != perdidaSuperada;
}

// Why no password can be checked now: the settings of this run are lost, or the entry is
// damaged. False when a check can run.
bool SinComprobacion(std::string *motivo) {
  if (Perdidos(motivo)) return true;
  if (!EntradaIlegible()) return false;
  *motivo = "The settings file " + SettingsFilePath() + " holds a damaged password entry";
  return true;
}

bool AjustesPerdidos() {
  std::string motivo;
  if (!SinComprobacion(&motivo)) return false;
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  MessagePopup(Texto(21),
               (motivo + ".\nA password may have been kept in it: no password can be checked "
                         "until the settings file can be read again or a new password is set.")
                   .c_str());
  return true;
}

bool SinAjustes() {
  std::string motivo;
  return Perdidos(&motivo);
}

}  // namespace

int BuildPASSWORD(int panel_padre) {
  int panel = NewPanel(panel_padre, Texto(211), VAL_AUTO_CENTER, VAL_AUTO_CENTER, 300, 300);
  if (panel < 0) return panel;
  int status = 0;
  botonAceptar = NewCtrl(panel, CTRL_COMMAND_BUTTON, Texto(10), 70, 200);
  botonSalir =
      botonAceptar < 0 ? botonAceptar : NewCtrl(panel, CTRL_COMMAND_BUTTON, Texto(5), 25, 200);
  for (int boton : {botonAceptar, botonSalir}) {
    if (status == 0) status = boton < 0 ? boton : SetCtrlAttribute(panel, boton, ATTR_WIDTH, 75);
    if (status == 0) status = SetCtrlAttribute(panel, boton, ATTR_HEIGHT, 30);
  }
  if (status == 0) status = SetPanelCloseCtrl(panel, botonSalir);
  if (status < 0) {
    DiscardPanel(panel);
    return status;
  }
  return panel;
}

int Quorin_GEN_Existe_Password() {
  if (SinAjustes()) return 1;
  char guardada[kStoredSize];
  Guardada estado = LeerGuardada(guardada);
  WipeSecret(guardada, sizeof guardada);
  return estado == Guardada::Ninguna ? 0 : 1;
}

int Quorin_GEN_Verificar_Password() {
  if (AjustesPerdidos()) return -1;
  if (!Quorin_GEN_Existe_Password()) return 0;
  const int etiquetas[] = {211};
  Entradas e;
  if (PedirPasswords(etiquetas, 1, false, &e) != Respuesta::Aceptada) return -1;
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  bool correcta = EsCorrecta(e.texto[0]);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  if (correcta) return 0;
  AvisarIncorrecta();
  return -1;
}

int Quorin_GEN_Eliminar_Password() {
  if (AjustesPerdidos()) return -1;
  if (!Quorin_GEN_Existe_Password()) return 0;
  const int etiquetas[] = {211};
  Entradas e;
  if (PedirPasswords(etiquetas, 1, false, &e) != Respuesta::Aceptada) return -1;
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  if (!EsCorrecta(e.texto[0])) {
    AvisarIncorrecta();
    return -1;
  }
  bool guardado = Guardar("");
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  return guardado ? 1 : -1;
}

int Quorin_GEN_Annadir_Password() {
  std::string perdida, motivo;
  const bool perdidos = Perdidos(&perdida);
  // A damaged entry is replaced as lost settings are: the message of every check says so.
  if (!SinComprobacion(&motivo) && Quorin_GEN_Existe_Password()) return -1;
  const int etiquetas[] = {211, 212};
  Entradas e;
  if (PedirPasswords(etiquetas, 2, true, &e) != Respuesta::Aceptada) return 0;
  if (e.texto[0][0] == '\0' || std::strcmp(e.texto[0], e.texto[1]) != 0) {
    AvisarIncorrecta();
    return 0;
  }
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  bool guardado = GuardarHash(e.texto[0]);
  if (guardado && perdidos) perdidaSuperada = perdida;
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  return guardado ? 1 : 0;
}

int Quorin_GEN_Modificar_Password() {
  if (AjustesPerdidos()) return -1;
  if (!Quorin_GEN_Existe_Password()) return 0;
  const int etiquetas[] = {211, 213, 212};
  Entradas e;
  if (PedirPasswords(etiquetas, 3, true, &e) != Respuesta::Aceptada) return -1;
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  if (e.texto[1][0] == '\0' || std::strcmp(e.texto[1], e.texto[2]) != 0 ||
      !EsCorrecta(e.texto[0])) {
    AvisarIncorrecta();
    return -1;
  }
  bool guardado = GuardarHash(e.texto[1]);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  return guardado ? 1 : -1;
}
