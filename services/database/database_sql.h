// Statement texts of the database helpers: only checked names, allowed words and
// conditions whose values are parameters reach a statement.
#pragma once

#include <cstddef>

inline constexpr std::size_t kSentenciaMax = 350;

// A plain identifier: letters, digits and underscores, at most 127 characters.
bool Quorin_DB_Identificador(const char *nombre);
// "", "DISTINCT" or "ALL", in any letter case.
bool Quorin_DB_Modificador(const char *modificador);
// "" with no parameters, or "WHERE" and column comparisons joined by AND or OR, each a
// column name, one of = <> != < <= > >= LIKE, and a '?' whose value is the next parameter:
// "WHERE code > ? AND name LIKE ?". Nothing else: no value, function, parenthesis, quote,
// comment, separator or further clause of its own.
bool Quorin_DB_Condicion(const char *condicion, int num_parametros);
// printf into a statement buffer; false when the text would not stay below kSentenciaMax.
bool Quorin_DB_Formar(char (&sentencia)[kSentenciaMax], const char *formato, ...)
    __attribute__((format(printf, 2, 3)));
