// Helpers for programs that keep their data in an ODBC data source: the connection check
// (installing the data source when it is missing), list fills from a column, row and table
// tests, deletions, the next free number of a numbering column and a table picker.
//
// Table and column names must be plain identifiers ([A-Za-z0-9_]); the modifier is "",
// "DISTINCT" or "ALL"; a condition is "" or "WHERE" and column comparisons joined by AND
// or OR, each value a '?' with its value in `parametros`, never pasted into the text
// ("WHERE code > ? AND name = ?"). Anything else is refused.
#pragma once

#include "platform/odbc/odbc.h"

// The module's connection: nothing here opens it; a program that uses the helpers stores
// the handle of its connection here.
extern int hdbc;

// Settings under SOFTWARE\Zorvek1\Database, written into the data-source file: the driver
// line and the login. Without them, the values below.
inline constexpr const char *kDatabaseSettingsKey = "Database";
inline constexpr const char *kDefaultDriver = "Microsoft Access Driver (*.mdb)";
inline constexpr const char *kDefaultUser = "admin";
inline constexpr const char *kDefaultPassword = "";
// The data-source file in the program folder and the installers started to read it, from
// the program folder, each with the one argument "instdsn".
inline constexpr const char *kDataSourceFile = "distsupp.dsn";
inline constexpr const char *kFirstInstaller = "sqldistsupp";
inline constexpr const char *kSecondInstaller = "distsupp";

// 0 when connected (the handle in *conexion); -1 after the error message. A name with a
// separator of connection strings or a line break is refused the same way.
int Quorin_Comprobar_Conexion_dBase(const char *nombre_dsn, int *conexion, const char *nombre_base,
                                    const char *carpeta_base, int reescribir);

// Append the column's texts (trailing blanks cut) to a list control, each with the value 0
// or with the row's integer value column. Return the result of ending the statement, or a
// negative DbResult when nothing could be asked.
int Quorin_GEN_Inserta_Descripciones(const char *modificador, const char *columna, int ancho,
                                     const char *tabla, const char *condicion, int panel, int lista,
                                     const DBParam *parametros = nullptr, int num_parametros = 0);
int Quorin_GEN_Inserta_Descripciones_con_valor(const char *modificador, const char *columna,
                                               int ancho, const char *columna_valor,
                                               const char *tabla, const char *condicion, int panel,
                                               int lista, const DBParam *parametros = nullptr,
                                               int num_parametros = 0);
// Deletes the rows that meet the condition; an empty condition (every row) is refused with
// DB_ERR_ARGUMENT. Returns the result of the statement.
int Quorin_GEN_Borrar_elemento_de_dBase(const char *tabla, const char *condicion,
                                        const DBParam *parametros = nullptr,
                                        int num_parametros = 0);
// -1 when at least one row meets the condition; 0 when none does or the query fails.
int Quorin_GEN_Ver_condicion_en_dBase(const char *tabla, const char *condicion,
                                      const DBParam *parametros = nullptr, int num_parametros = 0);
// The smallest free number of a numbering column of positive numbers (1 for an empty
// table); -1 when the query fails, never a number that was not read.
int Quorin_GEN_trae_orden_siguiente(const char *columna, const char *tabla);
// 1 when a query of every row of the table can be started, else 0.
int Quorin_GEN_Existe_tabla(const char *tabla);
// Lets the operator pick a table whose name contains `incluir` and does not contain
// `excluir`: 0 with its name in salida (128 bytes); 1 when none qualifies (no dialog); -1
// on Cancel, on OK with nothing chosen, or when the tables cannot be listed.
int Quorin_GEN_Selecciona_Tabla_de_base_de_datos(int conexion, char *salida, const char *excluir,
                                                 const char *incluir);
