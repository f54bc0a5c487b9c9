/*
 * Checks every piece that the database helpers put into statement text, and formats the text
 * within a fixed buffer. Identifiers and modifiers are matched as whole strings. A condition is
 * read by Palabras, a cursor that skips blanks before each word. Quorin_DB_Condicion drives the
 * cursor through a fixed grammar and counts '?' marks against the parameter count.
 * Quorin_DB_Formar reports whether the formatted text fits.
 */
#include "services/database/database_sql.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

bool Quorin_DB_Identificador(const char *nombre) {
  if (!nombre || !*nombre || std::strlen(nombre) > 127) return false;
  for (const char *c = nombre; *c; ++c) {
    // Explicit ASCII ranges, independent of locale; unlike Palabras::Nombre, a leading digit is
    // accepted.
    bool letra = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z');
    if (!letra && !(*c >= '0' && *c <= '9') && *c != '_') return false;
  }
  return true;
}

bool Quorin_DB_Modificador(const char *modificador) {
  if (!modificador) return false;
  // An empty modifier leaves only a second blank between SELECT and the column.
  return !*modificador || strcasecmp(modificador, "DISTINCT") == 0 ||
         strcasecmp(modificador, "ALL") == 0;
}

namespace {

// Reads the condition's words: names, comparison signs and the parameter mark, each
// after any blanks. Anything else ends the walk.
class Palabras {
 public:
  explicit Palabras(const char *texto) : c_(texto) {}

  // Only spaces and tabs count as blanks, so a line break anywhere makes a condition fail.
  bool Fin() {
    Blancos();
    return *c_ == '\0';
  }
  // A name: a letter or underscore, then letters, digits and underscores.
  bool Nombre(std::string *nombre) {
    Blancos();
    if (!std::isalpha(static_cast<unsigned char>(*c_)) && *c_ != '_') return false;
    const char *inicio = c_;
    while (std::isalnum(static_cast<unsigned char>(*c_)) || *c_ == '_') ++c_;
    nombre->assign(inicio, c_);
    return true;
  }
  // Matches whole words only ("WHEREX" is read as one name). On a miss the cursor is restored, so
  // the caller can try the next alternative from the same place.
  bool Palabra(const char *palabra) {
    const char *antes = c_;
    std::string nombre;
    if (Nombre(&nombre) && strcasecmp(nombre.c_str(), palabra) == 0) return true;
    c_ = antes;
    return false;
  }
  bool Comparacion() {
    Blancos();
    // Two-character signs are tried first so that "<=" is not read as "<" followed by a stray "=".
    for (const char *signo : {"<=", ">=", "<>", "!=", "=", "<", ">"}) {
      if (std::strncmp(c_, signo, std::strlen(signo)) == 0) {
        c_ += std::strlen(signo);
        return true;
      }
    }
    return Palabra("LIKE");
  }
  bool Marca() {
    Blancos();
    if (*c_ != '?') return false;
    ++c_;
    return true;
  }

 private:
  void Blancos() {
    while (*c_ == ' ' || *c_ == '\t') ++c_;
  }
  const char *c_;
};

}  // namespace

bool Quorin_DB_Condicion(const char *condicion, int num_parametros) {
  if (!condicion || num_parametros < 0) return false;
  Palabras p(condicion);
  // A blank-only condition means no WHERE clause and allows no parameters.
  if (p.Fin()) return num_parametros == 0;
  if (!p.Palabra("WHERE")) return false;
  int marcas = 0;
  do {
    std::string columna;
    if (!p.Nombre(&columna) || !Quorin_DB_Identificador(columna.c_str()) || !p.Comparacion() ||
        !p.Marca())
      return false;
    ++marcas;
    // "WHERE a = ? AND b LIKE ?" ends after two marks, so it is valid only with exactly 2
    // parameters.
    if (p.Fin()) return marcas == num_parametros;
  } while (p.Palabra("AND") || p.Palabra("OR"));
  // Anything after a comparison other than AND, OR or the end, such as "WHERE a = ? ;", is
  // refused.
  return false;
}

bool Quorin_DB_Formar(char (&sentencia)[kSentenciaMax], const char *formato, ...) {
  va_list args;
  va_start(args, formato);
  int n = std::vsnprintf(sentencia, sizeof sentencia, formato, args);
  va_end(args);
  // vsnprintf returns the full length it needed, so n of 350 or more means truncated text; at most
  // 349 characters pass.
  return n >= 0 && static_cast<std::size_t>(n) < sizeof sentencia;
}
