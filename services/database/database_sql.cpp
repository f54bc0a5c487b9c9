#include "services/database/database_sql.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool Quorin_DB_Identificador(const char *nombre) {
  if (!nombre || !*nombre || std::strlen(nombre) > 127) return false;
  for (const char *c = nombre; *c; ++c) {
    bool letra = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z');
    if (!letra && !(*c >= '0' && *c <= '9') && *c != '_') return false;
  }
  return true;
}

bool Quorin_DB_Modificador(const char *modificador) {
  if (!modificador) return false;
  return !*modificador || strcasecmp(modificador, "DISTINCT") == 0 ||
         strcasecmp(modificador, "ALL") == 0;
}

bool Quorin_DB_Condicion(const char *condicion, int num_parametros) {
  if (!condicion || num_parametros < 0) return false;
  if (!*condicion) return num_parametros == 0;
  if (strncasecmp(condicion, "WHERE", 5) != 0 || (condicion[5] != ' ' && condicion[5] != '\t'))
    return false;
  int marcas = 0;
  for (const char *c = condicion; *c; ++c) {
    if (*c == '\'' || *c == '"' || *c == ';' || *c == '\\' || *c == '`') return false;
    if ((c[0] == '-' && c[1] == '-') || (c[0] == '/' && c[1] == '*')) return false;
    if (*c == '?') ++marcas;
  }
  return marcas == num_parametros;
}

bool Quorin_DB_Formar(char (&sentencia)[kSentenciaMax], const char *formato, ...) {
  va_list args;
  va_start(args, formato);
  int n = std::vsnprintf(sentencia, sizeof sentencia, formato, args);
  va_end(args);
  return n >= 0 && static_cast<std::size_t>(n) < sizeof sentencia;
}
