// The database file transfer against a loopback FTP server and the real 7za and FTP client.
#include "services/transfer/file_transfer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/utils/registry_helpers.h"
#include "tests/support/peers_process.h"
#include "tests/support/program_folder.h"

namespace fs = std::filesystem;

namespace {

// Blanks, quotes and a backslash: the login must reach the server literally.
const char *const kPassword = "p w\"'\\x;$";

// A missing file reads as an empty string, which Unpack relies on to report an absent entry.
std::string Read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string &path, const std::string &bytes) {
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
  // Binary mode keeps CR and LF bytes exactly, and the byte comparisons below depend on that.
  std::ofstream(path, std::ios::binary) << bytes;
}

class FileTransfer : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    server_ = folder_ + "/server";
    fs::create_directories(server_);
    // The working directory is saved so TearDown can restore it for later tests, because the next
    // line changes it for the whole process.
    previousDir_ = fs::current_path();
    fs::current_path(folder_);  // the transfer clears a stale script.ftp here
  }
  void TearDown() override {
    fs::current_path(previousDir_);
    // The peer is stopped here as well, so a test that ends early on a failed assertion does not
    // leave the server running.
    peer_.Stop();
    ProgramFolderTest::TearDown();
  }

  void StartServer(bool renameOver = true) {
    // The server serves server_ and accepts only user zk with kPassword; --no-rename-over makes it
    // refuse to rename onto an existing file.
    std::vector<std::string> args = {server_, "zk", kPassword};
    if (!renameOver) args.push_back("--no-rename-over");
    // An ASSERT inside a void helper returns only from StartServer, and the test goes on after it.
    ASSERT_TRUE(peer_.StartPython("ftp_server.py", args));
    Settings("127.0.0.1", "zk", kPassword, peer_.tcpPort);
  }
  void Settings(const char *host, const char *user, const char *password, int port) {
    Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "Host", host);
    Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "User", user);
    Quorin_GEN_Escribir_char_REG(kFtpSettingsKey, "Password", password);
    Quorin_GEN_Escribir_int_REG(kFtpSettingsKey, "Port", port);
  }
  // Packs `name` with `bytes` into the zip archive at `zip`, as a server would hold it.
  void MakeArchive(const std::string &zip, const std::string &name, const std::string &bytes) {
    // The file is packed from its own work folder, so the archive stores the bare name rather than
    // a path.
    std::string work = folder_ + "/pack";
    fs::remove_all(work);
    Write(work + "/" + name, bytes);
    ProgramRun run;
    run.workingDirectory = work;
    // -tzip sets the zip format and -y answers every prompt with yes; the archiver's output is
    // printed if the run fails.
    ASSERT_EQ(RunProgram(kArchiver, {"a", "-tzip", "-y", zip, name}, &run), 0) << run.output;
  }
  // The bytes of `name` inside the archive at `zip` ("" when it is not there).
  std::string Unpack(const std::string &zip, const std::string &name) {
    std::string work = folder_ + "/unpack";
    fs::remove_all(work);
    fs::create_directories(work);
    ProgramRun run;
    // "e" extracts without folders into work. The exit code is ignored because an absent entry
    // already shows up as Read returning an empty string.
    RunProgram(kArchiver, {"e", "-y", "-o" + work, zip, name}, &run);
    return Read(work + "/" + name);
  }
  int Transfer(int send, const char *file, const char *folder, bool confirm = true) {
    // Popups are cleared so that counts and LastMessage see only this transfer, and the confirm
    // answer is scripted before the transfer asks for it.
    UiTest_ClearPopups();
    UiTest_ScriptConfirm(confirm ? 1 : 0);
    return Quorin_GEN_Enviar1_Recibir0_archivo_FTP_a_QUORIN(send, file, folder);
  }
  std::string LastMessage() {
    auto &p = UiTest_Popups();
    // This is streamed into failure messages, so a wrong result shows what the transfer told the
    // operator.
    return p.empty() ? "" : p.back().title + " / " + p.back().text;
  }
  // Nothing but the expected files: no partial archive, no unpacking folder.
  std::vector<std::string> Names(const std::string &dir) {
    std::vector<std::string> names;
    for (auto &e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorting makes vector comparisons independent of directory order.
    std::sort(names.begin(), names.end());
    return names;
  }

  PeerProcess peer_;
  std::string server_;
  fs::path previousDir_;
};

// Bytes that any text-mode conversion changes: line ends of both kinds, and enough
// scrambled bytes that the packed archive holds them too.
std::string BinaryContents(unsigned seed) {
  // The prefix holds CR LF, a lone LF and a lone CR. The 8192 bytes that follow come from a linear
  // congruential step that keeps the top byte of each 32-bit state, so each seed gives its own
  // repeatable contents.
  std::string bytes = "line\r\nline\nend\r";
  for (unsigned i = 0, x = seed; i < 8192; ++i) {
    x = x * 1103515245u + 12345u;
    bytes += static_cast<char>(x >> 24);
  }
  return bytes;
}

TEST_F(FileTransfer, SendsTheArchiveAndReplacesTheServersOnlyWhenComplete) {
  // With either server behaviour, the run must end with one complete data.zip that holds the new
  // database.
  for (bool renameOver : {true, false}) {
    SCOPED_TRACE(renameOver ? "server renames over" : "server refuses to rename over");
    StartServer(renameOver);
    MakeArchive(server_ + "/data.zip", "data.mdb", "old contents");
    Write(folder_ + "/db/data.mdb", BinaryContents(renameOver ? 1 : 2));
    // A stale script holding login lines is planted in the working directory, and the transfer
    // must remove it.
    Write("script.ftp", "USER left\nsecret\n");

    EXPECT_EQ(Transfer(1, "data.mdb", "db"), FTP_HECHO) << LastMessage();
    // The server does not call itself UNIX, so only the client's binary mode keeps the
    // archive's bytes as they are.
    EXPECT_EQ(Read(server_ + "/data.zip"), Read(folder_ + "/db/data.zip"));
    EXPECT_EQ(Unpack(server_ + "/data.zip", "data.mdb"), BinaryContents(renameOver ? 1 : 2));
    EXPECT_EQ(Names(server_), std::vector<std::string>{"data.zip"});
    EXPECT_FALSE(fs::exists("script.ftp"));
    // Exactly two popups appear, and the first is the confirm titled FTP Service.
    ASSERT_EQ(UiTest_Popups().size(), 2u);
    EXPECT_EQ(UiTest_Popups()[0].kind, "confirm");
    EXPECT_EQ(UiTest_Popups()[0].title, "FTP Service");
    // The server is stopped so that the next pass starts a fresh one with the other option.
    peer_.Stop();
  }
}

// The server's archive at each step of three uploads, the second of which dies on the way:
// the old archive stays whole until a new one is complete, and no partial file is left.
TEST_F(FileTransfer, AFailedUploadLeavesTheServersArchiveAndNoPartialFile) {
  StartServer();
  MakeArchive(server_ + "/data.zip", "data.mdb", "old contents");
  const std::string old = Read(server_ + "/data.zip");

  Write(folder_ + "/db/data.mdb", BinaryContents(3));
  ASSERT_EQ(Transfer(1, "data.mdb", "db"), FTP_HECHO) << LastMessage();
  EXPECT_EQ(Names(server_), std::vector<std::string>{"data.zip"});
  EXPECT_EQ(Unpack(server_ + "/data.zip", "data.mdb"), BinaryContents(3));
  const std::string sent = Read(server_ + "/data.zip");

  // "stall" stops the server from moving data, and StallSeconds 2 makes the transfer give up after
  // that time.
  ASSERT_EQ(peer_.Command("stall"), "OK");
  Quorin_GEN_Escribir_int_REG(kFtpSettingsKey, "StallSeconds", 2);
  Write(folder_ + "/db/data.mdb", BinaryContents(4));
  EXPECT_EQ(Transfer(1, "data.mdb", "db"), FTP_ERROR_TRANSFERENCIA) << LastMessage();
  EXPECT_EQ(Names(server_), std::vector<std::string>{"data.zip"});
  // The archive is still byte-equal to the one from the first upload.
  EXPECT_EQ(Read(server_ + "/data.zip"), sent);

  ASSERT_EQ(peer_.Command("flow"), "OK");
  // With flow resumed and StallSeconds removed, the third upload runs normally.
  WT_RegDeleteValue(REGKEY_HKLM, "SOFTWARE\\Zorvek1\\FTP", "StallSeconds");
  Write(folder_ + "/db/data.mdb", BinaryContents(5));
  EXPECT_EQ(Transfer(1, "data.mdb", "db"), FTP_HECHO) << LastMessage();
  EXPECT_EQ(Names(server_), std::vector<std::string>{"data.zip"});
  EXPECT_EQ(Unpack(server_ + "/data.zip", "data.mdb"), BinaryContents(5));
  // old and sent differ, so the unchanged check after the stalled upload could tell the two
  // archives apart.
  EXPECT_NE(old, sent);
}

// A fetch whose data stops coming ends after the stall time and changes nothing here.
TEST_F(FileTransfer, AStalledFetchEndsAndLeavesTheDatabase) {
  StartServer();
  // The stall time is set before the fetch so that it ends after two seconds.
  Quorin_GEN_Escribir_int_REG(kFtpSettingsKey, "StallSeconds", 2);
  MakeArchive(server_ + "/data.zip", "data.mdb", BinaryContents(6));
  Write(folder_ + "/db/data.mdb", "local copy");
  ASSERT_EQ(peer_.Command("stall"), "OK");
  EXPECT_EQ(Transfer(0, "data.mdb", "db"), FTP_ERROR_TRANSFERENCIA) << LastMessage();
  EXPECT_EQ(Read(folder_ + "/db/data.mdb"), "local copy");
  // The db folder holds only the database: no fetched archive, partial file or unpacking folder is
  // left.
  EXPECT_EQ(Names(folder_ + "/db"), std::vector<std::string>{"data.mdb"});
}

TEST_F(FileTransfer, FetchesAndPutsTheDatabaseInPlace) {
  StartServer();
  MakeArchive(server_ + "/a.b.zip", "a.b.mdb", BinaryContents(7));
  // A local copy exists first, so reading BinaryContents(7) afterwards shows that it was replaced.
  Write(folder_ + "/a.b.mdb", "local contents");

  // An empty folder places the database in folder_ itself, which is also the working directory.
  EXPECT_EQ(Transfer(0, "a.b.mdb", ""), FTP_HECHO) << LastMessage();
  EXPECT_EQ(Read(folder_ + "/a.b.mdb"), BinaryContents(7));
  EXPECT_EQ(Read(folder_ + "/a.b.zip"), Read(server_ + "/a.b.zip"));
  // No leftover name may contain .part. rfind with position 0 is a prefix test, so no name may
  // start with .zorvek1 either.
  for (const auto &name : Names(folder_)) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
  for (const auto &name : Names(folder_)) EXPECT_NE(name.rfind(".zorvek1", 0), 0u) << name;
}

TEST_F(FileTransfer, AWrongPasswordLeavesBothSidesAsTheyWere) {
  StartServer();
  // The password is overwritten after StartServer, so the server refuses the login.
  Settings("127.0.0.1", "zk", "wrong", peer_.tcpPort);
  MakeArchive(server_ + "/data.zip", "data.mdb", "server copy");
  Write(folder_ + "/db/data.mdb", "local copy");

  // Both directions fail to connect, and each side keeps its contents.
  EXPECT_EQ(Transfer(1, "data.mdb", "db"), FTP_ERROR_CONEXION);
  EXPECT_EQ(Unpack(server_ + "/data.zip", "data.mdb"), "server copy");
  EXPECT_EQ(Transfer(0, "data.mdb", "db"), FTP_ERROR_CONEXION);
  EXPECT_EQ(Read(folder_ + "/db/data.mdb"), "local copy");
  EXPECT_EQ(UiTest_Popups().back().title, "FTP Service");
}

TEST_F(FileTransfer, AMissingFileIsReportedAndChangesNothing) {
  StartServer();
  fs::create_directories(folder_ + "/db");
  // Uploading a database that is absent locally gives FTP_ERROR_ARCHIVO and puts nothing on the
  // server.
  EXPECT_EQ(Transfer(1, "data.mdb", "db"), FTP_ERROR_ARCHIVO);
  EXPECT_TRUE(Names(server_).empty());

  Write(folder_ + "/db/data.mdb", "local copy");
  MakeArchive(folder_ + "/db/data.zip", "data.mdb", "local archive");
  // The server holds no archive yet, so the fetch fails, and both the local database and the local
  // archive keep their contents.
  EXPECT_EQ(Transfer(0, "data.mdb", "db"), FTP_ERROR_TRANSFERENCIA);
  EXPECT_EQ(Read(folder_ + "/db/data.mdb"), "local copy");
  EXPECT_EQ(Unpack(folder_ + "/db/data.zip", "data.mdb"), "local archive");

  // An archive that does not hold the database leaves it too.
  MakeArchive(server_ + "/data.zip", "other.mdb", "something else");
  EXPECT_EQ(Transfer(0, "data.mdb", "db"), FTP_ERROR_DESEMPAQUETAR);
  EXPECT_EQ(Read(folder_ + "/db/data.mdb"), "local copy");
  // Only the database and its archive remain, with no unpacking leftovers; the extra parentheses
  // keep the comma out of the macro arguments.
  EXPECT_EQ(Names(folder_ + "/db"), (std::vector<std::string>{"data.mdb", "data.zip"}));
}

TEST_F(FileTransfer, NoAnswerMeansNoTransfer) {
  StartServer();
  Write(folder_ + "/data.mdb", "local copy");
  // Answering the confirm with 0 ends the transfer with FTP_NO_USADO.
  EXPECT_EQ(Transfer(1, "data.mdb", "", false), FTP_NO_USADO);
  EXPECT_EQ(LastMessage(), "FTP Service / FTP not used");
  EXPECT_TRUE(Names(server_).empty());
  // No local archive was made, so packing happens only after the operator agrees.
  EXPECT_FALSE(fs::exists(folder_ + "/data.zip"));
}

struct RefusedCase {
  const char *name;
  const char *file;
  const char *folder;
  const char *host;
  const char *user;
  const char *password;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class FileTransferRefuses : public FileTransfer,
                            public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FileTransferRefuses, BeforeAskingOrWritingAnything) {
  const RefusedCase &c = GetParam();
  Settings(c.host, c.user, c.password, 21);
  Write(folder_ + "/db/data.mdb", "x");
  // Each case must be refused with FTP_RECHAZADO before the confirm is asked: the only popup is a
  // message, not a confirm.
  EXPECT_EQ(Transfer(1, c.file, c.folder), FTP_RECHAZADO);
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].kind, "message");
  // The scripted confirm answer went unused, and it is discarded here.
  UiTest_ClearActions();
}

// Each case breaks one input rule. The file has a leading '-', a blank, ';' or '/'. Or the folder
// climbs or is absolute. Or the host is not a bare name or address. Or the user or password holds
// a line break, or the user is empty.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FileTransferRefuses,
    ::testing::Values(
        RefusedCase{"file_option", "-data.mdb", "db", "127.0.0.1", "zk", "pw"},
        RefusedCase{"file_blank", "da ta.mdb", "db", "127.0.0.1", "zk", "pw"},
        RefusedCase{"file_separator", "a;b.mdb", "db", "127.0.0.1", "zk", "pw"},
        RefusedCase{"file_slash", "db/data.mdb", "", "127.0.0.1", "zk", "pw"},
        RefusedCase{"folder_up", "data.mdb", "db/../..", "127.0.0.1", "zk", "pw"},
        RefusedCase{"folder_absolute", "data.mdb", "/tmp", "127.0.0.1", "zk", "pw"},
        RefusedCase{"folder_option", "data.mdb", "-db", "127.0.0.1", "zk", "pw"},
        RefusedCase{"host_option", "data.mdb", "db", "-d", "zk", "pw"},
        RefusedCase{"host_empty", "data.mdb", "db", "", "zk", "pw"},
        // The client would fetch such a host as a URL, logged in anonymously.
        RefusedCase{"host_with_port", "data.mdb", "db", "127.0.0.1:21", "zk", "pw"},
        RefusedCase{"host_url", "data.mdb", "db", "ftp://127.0.0.1/data.zip", "zk", "pw"},
        RefusedCase{"host_path", "data.mdb", "db", "127.0.0.1/data.zip", "zk", "pw"},
        RefusedCase{"host_user_at", "data.mdb", "db", "zk@127.0.0.1", "zk", "pw"},
        RefusedCase{"host_empty_label", "data.mdb", "db", "files..example", "zk", "pw"},
        RefusedCase{"host_label_hyphen", "data.mdb", "db", "files-.example", "zk", "pw"},
        RefusedCase{"user_line_break", "data.mdb", "db", "127.0.0.1", "zk\n!sh", "pw"},
        RefusedCase{"password_line_break", "data.mdb", "db", "127.0.0.1", "zk", "pw\nput x"},
        RefusedCase{"user_empty", "data.mdb", "db", "127.0.0.1", "", "pw"}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(FileTransferNames, ArchiveNameIsFormedAfterTheLastDot) {
  // The extension after the last dot becomes zip, and a name without a dot gains .zip. A name that
  // is only ".mdb" keeps it and gains .zip.
  const std::pair<const char *, const char *> cases[] = {{"data.mdb", "data.zip"},
                                                         {"data.accdb", "data.zip"},
                                                         {"a.b.mdb", "a.b.zip"},
                                                         {"data", "data.zip"},
                                                         {".mdb", ".mdb.zip"}};
  for (auto [file, zip] : cases) {
    char out[64];
    Quorin_GEN_Nombre_Archivo_Zip(file, out, sizeof out);
    EXPECT_STREQ(out, zip) << file;
  }
}

}  // namespace
