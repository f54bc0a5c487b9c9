// List fills, row and table tests, deletions and the next free number, on `hdbc`.
#include <cstring>

#include "platform/ui/ui.h"
#include "services/database/database_helpers.h"
#include "services/database/database_sql.h"
#include "services/utils/text_edits.h"

// Starts at 0 until a program stores the handle of its connection here; every statement in this
// file runs on it.
int hdbc = 0;

namespace {

// The longest text taken from a row; the read buffer has one byte more for the terminator.
constexpr int kTextoMax = 300;

// Every name, the modifier and the condition are checked before the statement is formed. With a
// value column, two columns are selected. Rows are ordered by the text column, so items arrive in
// that order and are appended in it.
int Llenar(const char *modificador, const char *columna, int ancho, const char *columna_valor,
           const char *tabla, const char *condicion, int panel, int lista,
           const DBParam *parametros, int num_parametros) {
  char sentencia[kSentenciaMax];
  bool valido = Quorin_DB_Modificador(modificador) && Quorin_DB_Identificador(columna) &&
                Quorin_DB_Identificador(tabla) && Quorin_DB_Condicion(condicion, num_parametros) &&
                (!columna_valor || Quorin_DB_Identificador(columna_valor)) && ancho > 0;
  if (valido && columna_valor) {
    valido = Quorin_DB_Formar(sentencia, "SELECT %s %s, %s FROM %s %s ORDER BY %s", modificador,
                              columna, columna_valor, tabla, condicion, columna);
  } else if (valido) {
    valido = Quorin_DB_Formar(sentencia, "SELECT %s %s FROM %s %s ORDER BY %s", modificador,
                              columna, tabla, condicion, columna);
  }
  if (!valido) return DB_ERR_ARGUMENT;
  int consulta = DBActivateSQL(hdbc, sentencia, parametros, num_parametros);
  if (consulta < 0) return consulta;
  char texto[kTextoMax + 1] = {};
  int valor = 0;
  // The bound size is the shorter of ancho and kTextoMax, plus one for the terminator: ancho 40
  // binds 41 bytes, ancho 500 binds 301, so the bound size never passes the buffer.
  DBBindColChar(consulta, 1, (ancho < kTextoMax ? ancho : kTextoMax) + 1, texto);
  if (columna_valor) DBBindColInt(consulta, 2, &valor);
  while (DBFetchNext(consulta) == DB_SUCCESS) {
    Quorin_GEN_recortar_texto(texto);
    InsertListItem(panel, lista, -1, texto, columna_valor ? valor : 0);
    // Clearing after each item means nothing of one row's text is left in the buffer for the next
    // fetch.
    std::memset(texto, 0, sizeof texto);
  }
  // A fetch that fails ends the loop like the end of the rows; only the result of ending the
  // statement is reported.
  return DBDeactivateSQL(consulta);
}

}  // namespace

int Quorin_GEN_Inserta_Descripciones(const char *modificador, const char *columna, int ancho,
                                     const char *tabla, const char *condicion, int panel, int lista,
                                     const DBParam *parametros, int num_parametros) {
  return Llenar(modificador, columna, ancho, nullptr, tabla, condicion, panel, lista, parametros,
                num_parametros);
}

int Quorin_GEN_Inserta_Descripciones_con_valor(const char *modificador, const char *columna,
                                               int ancho, const char *columna_valor,
                                               const char *tabla, const char *condicion, int panel,
                                               int lista, const DBParam *parametros,
                                               int num_parametros) {
  // Without this guard a null value column would fall through to the one-column query.
  if (!columna_valor) return DB_ERR_ARGUMENT;
  return Llenar(modificador, columna, ancho, columna_valor, tabla, condicion, panel, lista,
                parametros, num_parametros);
}

int Quorin_GEN_Borrar_elemento_de_dBase(const char *tabla, const char *condicion,
                                        const DBParam *parametros, int num_parametros) {
  char sentencia[kSentenciaMax];
  // An empty condition would empty the whole table.
  if (!condicion || !*condicion || !Quorin_DB_Identificador(tabla) ||
      !Quorin_DB_Condicion(condicion, num_parametros) ||
      !Quorin_DB_Formar(sentencia, "DELETE FROM %s %s", tabla, condicion))
    return DB_ERR_ARGUMENT;
  return DBImmediateSQL(hdbc, sentencia, parametros, num_parametros);
}

int Quorin_GEN_Ver_condicion_en_dBase(const char *tabla, const char *condicion,
                                      const DBParam *parametros, int num_parametros) {
  char sentencia[kSentenciaMax];
  if (!Quorin_DB_Identificador(tabla) || !Quorin_DB_Condicion(condicion, num_parametros) ||
      !Quorin_DB_Formar(sentencia, "SELECT * FROM %s %s", tabla, condicion))
    return 0;
  int consulta = DBActivateSQL(hdbc, sentencia, parametros, num_parametros);
  if (consulta < 0) return 0;
  // Only the first row is fetched: one row is enough to answer, and the statement is ended at
  // once.
  int fila = DBFetchNext(consulta);
  DBDeactivateSQL(consulta);
  return fila == DB_SUCCESS ? -1 : 0;
}

// Walks the column in ascending order, p holding the last number seen, and stops at the first gap.
// With 1, 2, 4: p becomes 1, then 2, then 3 < 4 gives 3. With 2, 3 the first row is above 1,
// giving 1. With 1, 2, 3 there is no gap, giving 3 + 1 = 4. With no rows, valor stays 0, giving 1.
// Duplicates (1, 1, 2) leave p unchanged and give 3.
int Quorin_GEN_trae_orden_siguiente(const char *columna, const char *tabla) {
  char sentencia[kSentenciaMax];
  if (!Quorin_DB_Identificador(columna) || !Quorin_DB_Identificador(tabla) ||
      !Quorin_DB_Formar(sentencia, "SELECT %s FROM %s ORDER BY %s", columna, tabla, columna))
    return -1;
  int consulta = DBActivateSQL(hdbc, sentencia);
  if (consulta < 0) return -1;
  int valor = 0;
  DBBindColInt(consulta, 1, &valor);
  int p = 1;
  int siguiente = 0;
  bool primera = true;
  int fila;
  while ((fila = DBFetchNext(consulta)) == DB_SUCCESS) {
    if (primera && valor > 1) {
      siguiente = 1;
      break;
    }
    primera = false;
    if (p + 1 < valor) {
      siguiente = p + 1;
      break;
    }
    p = valor;
  }
  DBDeactivateSQL(consulta);
  if (fila < 0) return -1;  // a failed fetch says nothing about the free numbers
  // After the last row, valor still holds the largest number read; after a break it is not used.
  return siguiente ? siguiente : valor + 1;
}

int Quorin_GEN_Existe_tabla(const char *tabla) {
  char sentencia[kSentenciaMax];
  if (!Quorin_DB_Identificador(tabla) || !Quorin_DB_Formar(sentencia, "SELECT * FROM %s", tabla))
    return 0;
  int consulta = DBActivateSQL(hdbc, sentencia);
  // Only a positive handle counts as an open query, and it is ended at once.
  if (consulta > 0) DBDeactivateSQL(consulta);
  return consulta > 0 ? 1 : 0;
}
