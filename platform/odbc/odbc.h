// A small database toolkit over unixODBC: connect by connection string (a data-source
// name), run statements whose values travel as bound parameters, bind result columns to
// the caller's buffers, fetch, list tables. Handles are ints; failures are negative.
#pragma once

#include <string>

enum DbResult : int {
  DB_SUCCESS = 0,
  DB_EOF = 1,            // no further row
  DB_ERR_HANDLE = -1,    // connection or statement handle not open
  DB_ERR_ODBC = -2,      // the driver refused; DBErrorMessage says why
  DB_ERR_ARGUMENT = -3,  // a missing text, a bad column or buffer
  DB_ERR_CONNECT = -4,   // no connection with this connection string
};

// A value for one '?' of a statement, in order.
struct DBParam {
  enum Kind { kText, kInteger, kReal } kind = kText;
  std::string text;
  long long integer = 0;
  double real = 0;
};
DBParam DBText(const std::string &text);
DBParam DBInteger(long long value);
DBParam DBReal(double value);

// A connection handle (> 0) or a DbResult.
int DBConnect(const char *connectionString);
int DBDisconnect(int hdbc);

// Prepares and runs a statement whose rows are then fetched: a statement handle (> 0).
int DBActivateSQL(int hdbc, const char *sql, const DBParam *params = nullptr, int count = 0);
// Runs a statement that returns no rows (DELETE, INSERT, CREATE ...).
int DBImmediateSQL(int hdbc, const char *sql, const DBParam *params = nullptr, int count = 0);
// The tables and views of the connection: column 3 the name, column 4 the type ("TABLE",
// "VIEW", ...).
int DBListTables(int hdbc);

// The buffers are filled at each fetch: a text of at most size-1 bytes (cut at a
// character boundary, NULL as ""), an int (NULL as 0). Columns are 1-based.
int DBBindColChar(int hstmt, int column, int size, char *buffer);
int DBBindColInt(int hstmt, int column, int *value);
int DBFetchNext(int hstmt);  // DB_SUCCESS, DB_EOF or a failure
int DBDeactivateSQL(int hstmt);

// The driver's message for the last failure ("" when there was none).
const char *DBErrorMessage();
