// The database helpers against a real ODBC data source: unixODBC with the SQLite driver,
// configured by odbcinst.ini and odbc.ini files of the test's own.
#include "services/database/database_helpers.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/odbc/odbc.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"
#include "services/utils/registry_helpers.h"
#include "tests/support/kept_state.h"
#include "tests/support/program_folder.h"

namespace fs = std::filesystem;

namespace {

// Path of the SQLite ODBC driver; SetUp skips every test when it is absent, and the same path goes
// into odbcinst.ini.
constexpr const char *kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Reads a whole file into a string; a file that cannot be opened reads as empty text.
std::string Read(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using ListItems = std::vector<std::pair<std::string, int>>;

// Each test gets its own ini files in the program folder, a data source named for that test alone,
// a connection through Quorin_Comprobar_Conexion_dBase, an items table, and a panel whose ring
// control receives the list fills.
class Database : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // GTEST_SKIP only returns from this SetUp, so derived fixtures must check IsSkipped before
    // running SQL.
    if (!fs::exists(kDriver)) GTEST_SKIP() << "no SQLite ODBC driver";
    // The driver's installer library keeps an ini cache for the life of the process; kept
    // loaded, its allocations are named (and suppressed) in the leak report.
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    etiqueta = nullptr;
    // unixODBC keeps what it read of a data source for 20 s under the source's name alone,
    // whichever file ODBCINI names by then: with one name for every test, a test would
    // reach the database of an earlier test's folder. Each test's source has a name of its
    // own.
    static int sources = 0;
    // The static counter goes on across tests in one process, so names run ZkTest1, ZkTest2 and so
    // on, and none is reused.
    const std::string dsn = "ZkTest" + std::to_string(++sources);
    std::ofstream(folder_ + "/odbcinst.ini") << "[SQLite3]\nDriver=" << kDriver << "\n";
    std::ofstream(folder_ + "/odbc.ini")
        << "[" << dsn << "]\nDriver=SQLite3\nDatabase=" << folder_ << "/zk.db\n";
    // Both variables are set before the connection check below, because that check reads the data
    // source through them; the KeptEnvironment members were constructed with the fixture, before
    // these calls.
    setenv("ODBCSYSINI", folder_.c_str(), 1);
    setenv("ODBCINI", (folder_ + "/odbc.ini").c_str(), 1);
    // Rewrite 0 connects to the source written above; on failure the driver's error message is
    // printed.
    ASSERT_EQ(Quorin_Comprobar_Conexion_dBase(dsn.c_str(), &hdbc, "zk.db", folder_.c_str(), 0), 0)
        << DBErrorMessage();
    // Columns id, name and code, in the order that Insert binds them.
    Run("CREATE TABLE items (id INTEGER, name TEXT, code INTEGER)");
    list_ = NewPanel(0, "List", 0, 0, 100, 100);
    ring_ = NewCtrl(list_, CTRL_RING, "", 10, 10);
  }
  void TearDown() override {
    // hdbc is positive only after a successful connection; it is reset so no later teardown
    // disconnects it twice.
    if (hdbc > 0) DBDisconnect(hdbc);
    hdbc = 0;
    ProgramFolderTest::TearDown();
  }

  // A failed ASSERT here only returns from Run; the test is marked failed but goes on.
  void Run(const std::string &sql) { ASSERT_EQ(DBImmediateSQL(hdbc, sql.c_str()), 0) << sql; }
  void Insert(int id, const char *name, int code) {
    // All three values are bound as parameters, so a name holding quotes stays plain text.
    DBParam p[] = {DBInteger(id), DBText(name), DBInteger(code)};
    ASSERT_EQ(DBImmediateSQL(hdbc, "INSERT INTO items VALUES (?, ?, ?)", p, 3), 0);
  }
  // Gives -1 when the count cannot be fetched, since n keeps its starting value.
  int Rows() {
    int n = -1;
    int s = DBActivateSQL(hdbc, "SELECT COUNT(*) FROM items");
    DBBindColInt(s, 1, &n);
    DBFetchNext(s);
    DBDeactivateSQL(s);
    return n;
  }
  // Reads each label and value of the ring, then clears it, so every call sees only the latest
  // fill.
  ListItems Items() {
    int count = 0;
    GetNumListItems(list_, ring_, &count);
    std::vector<std::pair<std::string, int>> items;
    for (int i = 0; i < count; ++i) {
      char label[400];
      int value = 0;
      GetLabelFromIndex(list_, ring_, i, label, sizeof label);
      GetValueFromIndex(list_, ring_, i, &value);
      items.emplace_back(label, value);
    }
    ClearListCtrl(list_, ring_);
    return items;
  }

  int list_ = 0, ring_ = 0;
  KeptEnvironment keptSystemFiles_{"ODBCSYSINI"};
  KeptEnvironment keptSources_{"ODBCINI"};
};

// Cases trace the first missing number from 1: {1,2,4} gives 3, {2,3} gives 1, an empty table
// gives 1, and the unsorted {3,1,2,5} gives 4.
TEST_F(Database, NextFreeNumberIsTheFirstGap) {
  struct Case {
    std::vector<int> ids;
    int next;
  };
  for (const Case &c : {Case{{1, 2, 3}, 4}, Case{{1, 2, 4}, 3}, Case{{2, 3}, 1}, Case{{}, 1},
                        Case{{3, 1, 2, 5}, 4}}) {
    // Runs the delete directly, not through the helpers, which refuse a condition without a
    // parameter.
    Run("DELETE FROM items WHERE 1 = 1");
    for (int id : c.ids) Insert(id, "x", 0);
    // The id count is printed to tell the cases apart when one fails.
    EXPECT_EQ(Quorin_GEN_trae_orden_siguiente("id", "items"), c.next) << c.ids.size();
  }
  // A query that cannot run is no number.
  EXPECT_EQ(Quorin_GEN_trae_orden_siguiente("id", "missing"), -1);
  // A table name with a trailing semicolon is refused, giving -1 just like a missing table.
  EXPECT_EQ(Quorin_GEN_trae_orden_siguiente("id", "items;"), -1);
}

// Trailing blanks are cut, so "beta  " lists as "beta" and the all-blank name "   " as a single
// blank; the fills are compared sorted by label.
TEST_F(Database, ListFillsCutTrailingBlanksAndTakeValues) {
  Insert(1, "beta  ", 20);
  Insert(2, "   ", 30);
  Insert(3, "alpha", 10);
  Insert(4, "alpha", 10);
  EXPECT_EQ(Quorin_GEN_Inserta_Descripciones("", "name", 50, "items", "", list_, ring_), 0);
  // Without DISTINCT both alpha rows are listed, and with no value column every value is 0.
  EXPECT_EQ(Items(), (ListItems{{" ", 0}, {"alpha", 0}, {"alpha", 0}, {"beta", 0}}));
  EXPECT_EQ(Quorin_GEN_Inserta_Descripciones_con_valor("DISTINCT", "name", 50, "code", "items", "",
                                                       list_, ring_),
            0);
  // DISTINCT merges the alpha rows, and each label takes its code as value.
  EXPECT_EQ(Items(), (ListItems{{" ", 30}, {"alpha", 10}, {"beta", 20}}));
  // Bound as 15, so only codes 20 and 30 pass; the width of 3 then cuts "beta" to "bet".
  DBParam above[] = {DBInteger(15)};
  EXPECT_EQ(Quorin_GEN_Inserta_Descripciones("", "name", 3, "items", "WHERE code > ?", list_, ring_,
                                             above, 1),
            0);
  EXPECT_EQ(Items(), (ListItems{{" ", 0}, {"bet", 0}}));
}

TEST_F(Database, RowTestAndTableTest) {
  Insert(1, "alpha", 10);
  DBParam alpha[] = {DBText("alpha")}, gamma[] = {DBText("gamma")};
  // The row test gives -1 when some row matches and 0 when none does.
  EXPECT_EQ(Quorin_GEN_Ver_condicion_en_dBase("items", "WHERE name = ?", alpha, 1), -1);
  EXPECT_EQ(Quorin_GEN_Ver_condicion_en_dBase("items", "WHERE name = ?", gamma, 1), 0);
  EXPECT_EQ(Quorin_GEN_Existe_tabla("items"), 1);
  EXPECT_EQ(Quorin_GEN_Existe_tabla("missing"), 0);
  // A table name followed by more words does not count as an existing table.
  EXPECT_EQ(Quorin_GEN_Existe_tabla("items WHERE 1=1"), 0);
}

// Values travel as parameters, names and words are checked, and text that would carry a
// value of its own is refused.
TEST_F(Database, NothingFromOutsideBecomesSql) {
  Insert(1, "alpha", 10);
  Insert(2, "beta", 20);
  // The whole text is bound as one value, so it matches no name and deletes nothing.
  DBParam injected[] = {DBText("x' OR '1'='1")};
  EXPECT_EQ(Quorin_GEN_Ver_condicion_en_dBase("items", "WHERE name = ?", injected, 1), 0);
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", "WHERE name = ?", injected, 1), 0);
  EXPECT_EQ(Rows(), 2);

  // A delete needs a condition; an empty one is refused and does not remove every row.
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", ""), DB_ERR_ARGUMENT);
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", "WHERE name = 'x' OR 1=1"),
            DB_ERR_ARGUMENT);
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", "WHERE id = 1; DROP TABLE items"),
            DB_ERR_ARGUMENT);
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", "WHERE id = 1 -- x"), DB_ERR_ARGUMENT);
  // A mark with no value supplied is refused as well.
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", "WHERE id = ?"), DB_ERR_ARGUMENT);
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", "OR 1=1"), DB_ERR_ARGUMENT);
  // Extra words in the table name are refused even when the condition is valid.
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items WHERE 1=1 OR", "WHERE id = 9"),
            DB_ERR_ARGUMENT);
  // The first argument may not carry columns, a FROM or a comment, and the field must be one
  // column.
  EXPECT_EQ(Quorin_GEN_Inserta_Descripciones("DISTINCT name, code FROM items --", "name", 50,
                                             "items", "", list_, ring_),
            DB_ERR_ARGUMENT);
  EXPECT_EQ(Quorin_GEN_Inserta_Descripciones("", "name, code", 50, "items", "", list_, ring_),
            DB_ERR_ARGUMENT);
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(Rows(), 2);

  // The accepted form deletes exactly the matching row.
  DBParam two[] = {DBInteger(2)};
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", "WHERE id = ?", two, 1), 0);
  EXPECT_EQ(Rows(), 1);
}

// Adds three tables and a view: DataOld is there for the exclude text, and DataView for the type
// filter.
class TablePicker : public Database {
 protected:
  void SetUp() override {
    Database::SetUp();
    if (IsSkipped()) return;
    Run("CREATE TABLE Data (a INTEGER)");
    Run("CREATE TABLE DataOld (a INTEGER)");
    Run("CREATE TABLE MoreData (a INTEGER)");
    Run("CREATE VIEW DataView AS SELECT a FROM Data");
  }
  // At the picker's wait: the names it offers, then OK (or Cancel).
  void Answer(bool ok, std::vector<std::string> *offered) {
    // Runs when the picker waits: takes the last panel numbered 0, finds its ring among controls 1
    // to 15, and treats the first command button as OK and the last other one as Cancel.
    UiTest_WhenWaiting([ok, offered] {
      int panel = UiTest_PanelsWithNumber(0).back();
      int ring = 0, okButton = 0, cancel = 0;
      for (int c = 1; c < 16; ++c) {
        int kind = 0;
        if (!IsCtrlPresent(panel, c)) continue;
        GetCtrlAttribute(panel, c, ATTR_CTRL_KIND, &kind);
        if (kind == CTRL_RING) ring = c;
        if (kind == CTRL_COMMAND_BUTTON) (okButton ? cancel : okButton) = c;
      }
      int count = 0;
      GetNumListItems(panel, ring, &count);
      for (int i = 0; i < count; ++i) {
        char name[128];
        GetLabelFromIndex(panel, ring, i, name, sizeof name);
        offered->push_back(name);
      }
      UiTest_Commit(panel, ok ? okButton : cancel);
    });
  }
};

TEST_F(TablePicker, OffersTablesByNameAndType) {
  std::vector<std::string> offered;
  char chosen[128] = "stale";
  Answer(true, &offered);
  // Exclude "Old" and filter "Dat": DataOld is excluded and DataView is no table, so Data and
  // MoreData are offered; OK takes the first, Data.
  EXPECT_EQ(Quorin_GEN_Selecciona_Tabla_de_base_de_datos(hdbc, chosen, "Old", "Dat"), 0);
  EXPECT_EQ(offered, (std::vector<std::string>{"Data", "MoreData"}));
  EXPECT_STREQ(chosen, "Data");

  offered.clear();
  Answer(false, &offered);
  // Cancel gives -1 and empties chosen; with no filter, items is offered too, and the order is not
  // checked, so both lists are sorted.
  EXPECT_EQ(Quorin_GEN_Selecciona_Tabla_de_base_de_datos(hdbc, chosen, "Old", ""), -1);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{"Data", "MoreData", "items"}));
  EXPECT_STREQ(chosen, "");

  // An empty exclude text is in every name.
  EXPECT_EQ(Quorin_GEN_Selecciona_Tabla_de_base_de_datos(hdbc, chosen, "", "Dat"), 1);
  // The third call returns 1 without showing a panel, so no waiting action is left and only the
  // list panel remains.
  EXPECT_EQ(UiTest_PendingActions(), 0);
  EXPECT_EQ(UiTest_PanelsWithNumber(0).size(), 1u);  // the test's own list panel
}

class ConnectionCheck : public Database {
 protected:
  // An installer in the program folder: records its arguments, and when `installs`, adds the
  // data source ZkNew to odbc.ini.
  void Installer(const char *name, bool installs) {
    // The script appends its arguments to name.ran; when it installs, it appends a ZkNew section,
    // with the database under its working folder, to the file named by ODBCINI.
    std::string path = folder_ + "/" + name;
    std::ofstream(path) << "#!/bin/sh\necho \"$@\" >> \"" << folder_ << "/" << name << ".ran\"\n"
                        << (installs ? "printf '[ZkNew]\\nDriver=SQLite3\\nDatabase=%s/new.db\\n' "
                                       "\"$PWD\" >> \"$ODBCINI\"\n"
                                     : "");
    chmod(path.c_str(), 0755);
  }
  // Popups are cleared first so ErrorMessages counts only this check; -7 shows whether connection
  // is written: positive on success, 0 on failure, and the cursor is back to default either way.
  int Check(const char *dsn, int rewrite, const char *base = "data.mdb") {
    UiTest_ClearPopups();
    int connection = -7;
    int result = Quorin_Comprobar_Conexion_dBase(dsn, &connection, base, "/srv/db", rewrite);
    EXPECT_EQ(GetMouseCursor(), VAL_DEFAULT_CURSOR);
    if (result == 0) {
      EXPECT_GT(connection, 0);
      DBDisconnect(connection);
    } else {
      EXPECT_EQ(connection, 0);
    }
    return result;
  }
  int ErrorMessages() {
    int n = 0;
    // Counts popups whose title and text are entries 21 and 163 of the text table.
    for (auto &p : UiTest_Popups()) n += p.title == Texto(21) && p.text == Texto(163);
    return n;
  }
  std::string dsnFile() { return folder_ + "/distsupp.dsn"; }
};

// unixODBC keeps what it read of odbc.ini for 20 s, so a data source that an installer adds
// is seen only after that; here the installers only record that they were started.
TEST_F(ConnectionCheck, InstallersAreStartedAndTheDataSourceFileWritten) {
  // ZkNew is still unknown after the installers, so the check fails with one error popup; the file
  // takes its folder and base from the arguments, and UID admin.
  Installer(kFirstInstaller, false);
  Installer(kSecondInstaller, false);
  EXPECT_EQ(Check("ZkNew", 0), -1);
  EXPECT_EQ(ErrorMessages(), 1);
  EXPECT_EQ(Read(folder_ + "/sqldistsupp.ran"), "instdsn\n");
  EXPECT_EQ(Read(folder_ + "/distsupp.ran"), "instdsn\n");
  EXPECT_EQ(Read(dsnFile()),
            "Microsoft Access Driver (*.mdb)\nDSN=ZkNew;DLG=2\nFIL=MS Access\n"
            "DBQ=/srv/db/data.mdb\nDefaultDir=/srv/db\nDescription=DSN for SQL Toolkit\nPWD=\n"
            "UID=admin\n");
  struct stat info {};
  stat(dsnFile().c_str(), &info);
  // The data source file is readable and writable by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ConnectionCheck, AnExistingDataSourceFileIsKeptUnlessRewriteIsAsked) {
  Installer(kSecondInstaller, false);
  std::ofstream(dsnFile()) << "kept\n";
  // With rewrite 0 an existing file stays as it is, and the second installer is not started.
  EXPECT_EQ(Check("ZkNew", 0), -1);
  EXPECT_EQ(ErrorMessages(), 1);
  EXPECT_EQ(Read(dsnFile()), "kept\n");
  EXPECT_FALSE(fs::exists(folder_ + "/distsupp.ran"));

  // With rewrite asked, the UID stored under the settings key replaces admin in the rewritten
  // file.
  Quorin_GEN_Escribir_char_REG(kDatabaseSettingsKey, "UID", "operator");
  EXPECT_EQ(Check("ZkNew", 1), -1);
  EXPECT_EQ(ErrorMessages(), 1);
  EXPECT_NE(Read(dsnFile()).find("\nPWD=\nUID=operator\n"), std::string::npos);
  EXPECT_EQ(Read(folder_ + "/distsupp.ran"), "instdsn\n");
}

TEST_F(ConnectionCheck, FieldsWithSeparatorsAreRefused) {
  Installer(kFirstInstaller, true);
  Installer(kSecondInstaller, true);
  // Semicolons, newlines and an empty name are refused, as is a newline in the base below; the
  // four checks show one error popup between them, no file is written and no installer starts.
  for (const char *dsn : {"ZkNew;DRIVER=x", "Zk\nNew", ""}) EXPECT_EQ(Check(dsn, 1), -1) << dsn;
  EXPECT_EQ(Check("ZkNew", 1, "data.mdb\nUID=root"), -1);
  EXPECT_EQ(ErrorMessages(), 1);
  EXPECT_FALSE(fs::exists(dsnFile()));
  EXPECT_FALSE(fs::exists(folder_ + "/sqldistsupp.ran"));
}

}  // namespace

namespace {

// A condition is column comparisons joined by AND or OR, each value a parameter; nothing
// else of a caller's text reaches a statement.
class Conditions : public Database {
 protected:
  void SetUp() override {
    Database::SetUp();
    if (IsSkipped()) return;
    // The secret table is the target of the UNION and subquery forms refused below.
    Run("CREATE TABLE secret (pw TEXT)");
    Run("INSERT INTO secret VALUES ('hunter2')");
    Insert(1, "alpha", 10);
    Insert(2, "beta", 20);
    Insert(3, "gamma", 30);
  }
};

TEST_F(Conditions, ComparisonsJoinedByAndOrRunWithTheirValuesBound) {
  struct Case {
    const char *condition;
    std::vector<DBParam> values;
    ListItems listed;
  };
  const Case cases[] = {
      {"WHERE code > ?", {DBInteger(15)}, {{"beta", 0}, {"gamma", 0}}},
      {"where code >= ? and name <> ?", {DBInteger(20), DBText("gamma")}, {{"beta", 0}}},
      {"WHERE name LIKE ? OR id<=?", {DBText("g%"), DBInteger(1)}, {{"alpha", 0}, {"gamma", 0}}},
      {"WHERE\tid = ? AND code < ? OR name != ?",
       {DBInteger(2), DBInteger(25), DBText("alpha")},
       {{"beta", 0}, {"gamma", 0}}},
  };
  for (const Case &c : cases) {
    const int n = static_cast<int>(c.values.size());
    EXPECT_EQ(Quorin_GEN_Inserta_Descripciones("", "name", 50, "items", c.condition, list_, ring_,
                                               c.values.data(), n),
              0)
        << c.condition;
    EXPECT_EQ(Items(), c.listed) << c.condition;
    // Every case matches at least one row, so the row test gives -1.
    EXPECT_EQ(Quorin_GEN_Ver_condicion_en_dBase("items", c.condition, c.values.data(), n), -1)
        << c.condition;
  }
  DBParam none[] = {DBInteger(99)};
  EXPECT_EQ(Quorin_GEN_Ver_condicion_en_dBase("items", "WHERE code = ?", none, 1), 0);
}

TEST_F(Conditions, AnythingElseIsRefusedAndTouchesNothing) {
  const char *const refused[] = {
      "WHERE 0 UNION SELECT pw FROM secret",
      "WHERE 1=1",
      "WHERE id = 1",
      "WHERE id = ? UNION SELECT pw FROM secret",
      "WHERE id IN (SELECT rowid FROM secret) OR id = ?",
      "WHERE (id = ?)",
      "WHERE lower(name) = ?",
      "WHERE id = ? OR 1 = ?",
      "WHERE id = ? /* x */",
      "WHERE id = ? --",
      "WHERE id = ?; DELETE FROM secret",
      "WHERE id = ? AND",
      "WHERE id = ? id = ?",
      "WHERE id ? ?",
      "WHERE NOT id = ?",
      "WHERE id = ? ORDER BY pw",
      "WHERE name = `pw`",
      "WHERE id = ?, ?",
      "id = ?",
  };
  // The marks of each condition are counted and that many values passed, so each refusal comes
  // from the form of the condition and not from a count mismatch.
  DBParam two[] = {DBInteger(2), DBInteger(2)};
  for (const char *condition : refused) {
    int marks = 0;
    for (const char *c = condition; *c; ++c) marks += *c == '?';
    EXPECT_EQ(Quorin_GEN_Inserta_Descripciones("", "name", 50, "items", condition, list_, ring_,
                                               two, marks),
              DB_ERR_ARGUMENT)
        << condition;
    EXPECT_TRUE(Items().empty()) << condition;
    // A refused condition makes the row test report no match (0), not an error code.
    EXPECT_EQ(Quorin_GEN_Ver_condicion_en_dBase("items", condition, two, marks), 0) << condition;
    EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", condition, two, marks), DB_ERR_ARGUMENT)
        << condition;
  }
  // All three rows survive every refused delete.
  EXPECT_EQ(Rows(), 3);
  // A condition whose marks and values differ in number is refused too.
  EXPECT_EQ(Quorin_GEN_Borrar_elemento_de_dBase("items", "WHERE id = ? OR id = ?", two, 1),
            DB_ERR_ARGUMENT);
  EXPECT_EQ(Rows(), 3);
}

}  // namespace
