/*
 * Puts ODBC behind integer handles. One environment is made at the first connect, and connections
 * and statements are kept in maps keyed by numbers from one counter. A statement is made and run
 * by DBActivateSQL or DBListTables, given output buffers by the DBBindCol calls, read row by row
 * with DBFetchNext, and freed by DBDeactivateSQL or, with its connection, by DBDisconnect. Each
 * failed ODBC call leaves its first diagnostic record for DBErrorMessage.
 */
#include "platform/odbc/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// One output column read at each fetch: a text is copied into buffer, at most size bytes with its
// end, and anything else goes to *number.
struct Binding {
  int column;
  bool text;
  char *buffer;
  int size;
  int *number;
};

struct Statement {
  SQLHSTMT handle = SQL_NULL_HSTMT;
  int connection = 0;
  std::vector<Binding> bindings;
  // Parameter values and their lengths must outlive the execution that reads them.
  std::vector<DBParam> params;
  std::vector<SQLLEN> lengths;
};

SQLHENV environment = SQL_NULL_HENV;
std::map<int, SQLHDBC> connections;
std::map<int, std::unique_ptr<Statement>> statements;
// Connections and statements share this counter, so one number never names both. Starting at 1
// keeps every handle positive, apart from the negative error codes.
int nextHandle = 1;
std::string lastError;

bool Ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// Keeps only the first diagnostic record, as its SQLSTATE and then its message. lastError is
// emptied first, so a failure without a record leaves it empty.
void Remember(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {}, text[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  lastError.clear();
  if (Ok(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
    lastError = std::string(reinterpret_cast<char *>(state)) + " " + reinterpret_cast<char *>(text);
}

// Made once, at the first connect; the ODBC 3 version is set before any connection is allocated
// from it.
bool Environment() {
  if (environment != SQL_NULL_HENV) return true;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) return false;
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  return true;
}

SQLHDBC Connection(int hdbc) {
  auto it = connections.find(hdbc);
  return it == connections.end() ? SQL_NULL_HDBC : it->second;
}

Statement *FindStatement(int hstmt) {
  auto it = statements.find(hstmt);
  return it == statements.end() ? nullptr : it->second.get();
}

int Fail(SQLSMALLINT type, SQLHANDLE handle) {
  Remember(type, handle);
  return DB_ERR_ODBC;
}

// Binds the parameters, then executes the prepared statement.
int Execute(Statement &s, const char *sql, const DBParam *params, int count) {
  if (!Ok(SQLPrepare(s.handle, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql)), SQL_NTS)))
    return Fail(SQL_HANDLE_STMT, s.handle);
  // The values are copied into the statement, so the pointers bound below stay valid until the
  // statement is freed, even after the caller's array is gone.
  s.params.assign(params, params + count);
  // Sized before the loop, which hands out the address of each length; a later resize would move
  // them.
  s.lengths.assign(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    DBParam &p = s.params[static_cast<std::size_t>(i)];
    SQLLEN &length = s.lengths[static_cast<std::size_t>(i)];
    SQLRETURN r;
    auto number = static_cast<SQLUSMALLINT>(i + 1);
    if (p.kind == DBParam::kText) {
      // An empty text still declares a column size of 1, and its length of 0 goes in as the
      // indicator.
      length = static_cast<SQLLEN>(p.text.size());
      r = SQLBindParameter(s.handle, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                           std::max<SQLULEN>(1, p.text.size()), 0, p.text.data(), length, &length);
    } else if (p.kind == DBParam::kInteger) {
      r = SQLBindParameter(s.handle, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                           &p.integer, 0, &length);
    } else {
      r = SQLBindParameter(s.handle, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                           &p.real, 0, &length);
    }
    if (!Ok(r)) return Fail(SQL_HANDLE_STMT, s.handle);
  }
  SQLRETURN r = SQLExecute(s.handle);
  // SQL_NO_DATA counts as success here: an UPDATE or DELETE that matched no row returns it.
  if (!Ok(r) && r != SQL_NO_DATA) return Fail(SQL_HANDLE_STMT, s.handle);
  return DB_SUCCESS;
}

int NewStatement(int hdbc, Statement **out) {
  SQLHDBC connection = Connection(hdbc);
  if (connection == SQL_NULL_HDBC) return DB_ERR_HANDLE;
  auto s = std::make_unique<Statement>();
  if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, connection, &s->handle)))
    return Fail(SQL_HANDLE_DBC, connection);
  s->connection = hdbc;
  *out = s.get();
  // A number is taken only once the ODBC handle exists, so a failed allocation uses none and the
  // unique_ptr frees the Statement.
  int handle = nextHandle++;
  statements[handle] = std::move(s);
  return handle;
}

void FreeStatement(int hstmt) {
  auto it = statements.find(hstmt);
  if (it == statements.end()) return;
  SQLFreeHandle(SQL_HANDLE_STMT, it->second->handle);
  statements.erase(it);
}

// Never leaves half a UTF-8 sequence at the end of a cut text.
void CutAtCharacter(char *text, std::size_t length) {
  // Steps back over continuation bytes to the last lead byte and cuts there when its sequence is
  // short. For "a", 0xE2, 0x82, n stops at 2; the lead byte 0xE2 needs 3 bytes but only 2 remain,
  // so the text becomes "a".
  std::size_t n = length;
  while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80) --n;
  if (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0x80)) {
    unsigned char lead = static_cast<unsigned char>(text[n - 1]);
    std::size_t need = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    if (length - (n - 1) < need) text[n - 1] = '\0';
  }
}

}  // namespace

// The members go in the order kind, text, integer, real; the unused ones stay empty or zero.
DBParam DBText(const std::string &text) { return {DBParam::kText, text, 0, 0}; }
DBParam DBInteger(long long value) { return {DBParam::kInteger, {}, value, 0}; }
DBParam DBReal(double value) { return {DBParam::kReal, {}, 0, value}; }

int DBConnect(const char *connectionString) {
  if (!connectionString) return DB_ERR_ARGUMENT;
  if (!Environment()) return DB_ERR_CONNECT;
  SQLHDBC connection = SQL_NULL_HDBC;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) return DB_ERR_CONNECT;
  SQLCHAR done[1024];
  SQLSMALLINT doneLength = 0;
  SQLRETURN r = SQLDriverConnect(connection, nullptr,
                                 reinterpret_cast<SQLCHAR *>(const_cast<char *>(connectionString)),
                                 SQL_NTS, done, sizeof done, &doneLength, SQL_DRIVER_NOPROMPT);
  // A failed connection is freed at once, after its diagnostics are read, and uses no handle
  // number.
  if (!Ok(r)) {
    Remember(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    return DB_ERR_CONNECT;
  }
  int handle = nextHandle++;
  connections[handle] = connection;
  return handle;
}

int DBDisconnect(int hdbc) {
  SQLHDBC connection = Connection(hdbc);
  if (connection == SQL_NULL_HDBC) return DB_ERR_HANDLE;
  // The handles are collected first because FreeStatement erases from the map being walked.
  std::vector<int> open;
  for (auto &[h, s] : statements)
    if (s->connection == hdbc) open.push_back(h);
  for (int h : open) FreeStatement(h);
  SQLDisconnect(connection);
  SQLFreeHandle(SQL_HANDLE_DBC, connection);
  connections.erase(hdbc);
  return DB_SUCCESS;
}

int DBActivateSQL(int hdbc, const char *sql, const DBParam *params, int count) {
  if (!sql || count < 0 || (count > 0 && !params)) return DB_ERR_ARGUMENT;
  Statement *s = nullptr;
  int handle = NewStatement(hdbc, &s);
  if (handle < 0) return handle;
  int status = Execute(*s, sql, params, count);
  // A statement that fails to run is freed, so the caller gets only the error code.
  if (status < 0) {
    FreeStatement(handle);
    return status;
  }
  return handle;
}

// For statements whose results are not read: the statement is freed right after it runs.
int DBImmediateSQL(int hdbc, const char *sql, const DBParam *params, int count) {
  int handle = DBActivateSQL(hdbc, sql, params, count);
  if (handle < 0) return handle;
  FreeStatement(handle);
  return DB_SUCCESS;
}

int DBListTables(int hdbc) {
  Statement *s = nullptr;
  int handle = NewStatement(hdbc, &s);
  if (handle < 0) return handle;
  // With every argument null, all tables are listed; the rows follow the SQLTables layout, with
  // the table name in column 3.
  if (!Ok(SQLTables(s->handle, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0))) {
    int status = Fail(SQL_HANDLE_STMT, s->handle);
    FreeStatement(handle);
    return status;
  }
  return handle;
}

int DBBindColChar(int hstmt, int column, int size, char *buffer) {
  Statement *s = FindStatement(hstmt);
  if (!s) return DB_ERR_HANDLE;
  if (column < 1 || size < 1 || !buffer) return DB_ERR_ARGUMENT;
  std::erase_if(s->bindings, [column](const Binding &b) { return b.column == column; });
  s->bindings.push_back({column, true, buffer, size, nullptr});
  // Kept in ascending column order, because ODBC drivers may require SQLGetData calls in that
  // order. A column that is bound again replaces its old binding.
  std::sort(s->bindings.begin(), s->bindings.end(),
            [](const Binding &a, const Binding &b) { return a.column < b.column; });
  return DB_SUCCESS;
}

int DBBindColInt(int hstmt, int column, int *value) {
  Statement *s = FindStatement(hstmt);
  if (!s) return DB_ERR_HANDLE;
  if (column < 1 || !value) return DB_ERR_ARGUMENT;
  std::erase_if(s->bindings, [column](const Binding &b) { return b.column == column; });
  s->bindings.push_back({column, false, nullptr, 0, value});
  std::sort(s->bindings.begin(), s->bindings.end(),
            [](const Binding &a, const Binding &b) { return a.column < b.column; });
  return DB_SUCCESS;
}

int DBFetchNext(int hstmt) {
  Statement *s = FindStatement(hstmt);
  if (!s) return DB_ERR_HANDLE;
  SQLRETURN r = SQLFetch(s->handle);
  if (r == SQL_NO_DATA) return DB_EOF;
  if (!Ok(r)) return Fail(SQL_HANDLE_STMT, s->handle);
  for (const Binding &b : s->bindings) {
    SQLLEN indicator = 0;
    auto column = static_cast<SQLUSMALLINT>(b.column);
    if (b.text) {
      // Emptied first, so a failure on this column leaves the buffer empty.
      b.buffer[0] = '\0';
      r = SQLGetData(s->handle, column, SQL_C_CHAR, b.buffer, b.size, &indicator);
      if (!Ok(r)) return Fail(SQL_HANDLE_STMT, s->handle);
      if (indicator == SQL_NULL_DATA) {
        b.buffer[0] = '\0';
      } else if (indicator == SQL_NO_TOTAL || indicator >= b.size) {
        CutAtCharacter(b.buffer, std::strlen(b.buffer));
      }
    } else {
      SQLINTEGER number = 0;
      // Read as a 32-bit integer; a NULL value stores 0.
      r = SQLGetData(s->handle, column, SQL_C_SLONG, &number, sizeof number, &indicator);
      if (!Ok(r)) return Fail(SQL_HANDLE_STMT, s->handle);
      *b.number = indicator == SQL_NULL_DATA ? 0 : static_cast<int>(number);
    }
  }
  return DB_SUCCESS;
}

int DBDeactivateSQL(int hstmt) {
  if (!FindStatement(hstmt)) return DB_ERR_HANDLE;
  FreeStatement(hstmt);
  return DB_SUCCESS;
}

// The text stays valid until the next failed call replaces lastError.
const char *DBErrorMessage() { return lastError.c_str(); }
