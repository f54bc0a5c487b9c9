// The CZ2000 readers against a scripted bus reader on a pseudo-terminal, in virtual time
// for the dialogue's fixed waits: the frames, the access code, one meter and the whole bus.
#include "link/cz2000/cz2000.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "link/errors/comm_log.h"
#include "link/errors/error_popup.h"
#include "link/modem/modem_state.h"
#include "platform/serial/serial.h"
#include "services/utils/registry_helpers.h"
#include "tests/support/kept_state.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/scripted_line.h"

namespace {

constexpr int kPort = 2;

std::string Mapped(std::string text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  CZ_MapearTexto(buffer.data());
  return buffer.data();
}

// A meter record: value, a blank, serial, ten unread characters and the CRC characters.
std::string Record(int value, int serial, bool spoilCrc = false) {
  char body[40];
  std::snprintf(body, sizeof body, "%09d %08d0a00000000", value, serial);
  std::string text = body;
  char withCrc[40];
  std::snprintf(withCrc, sizeof withCrc, "%s", text.c_str());
  CZ_CalculoCRC(withCrc);  // maps its own copy: the record keeps its lower-case "0a"
  std::string crc = std::string(withCrc).substr(28, 4);
  if (spoilCrc) crc[0] = crc[0] == '0' ? '1' : '0';
  return text + crc;
}

// The reader's side: every frame STX text CRC EOT is recorded; FB is answered with a
// token, FD<page><token> with the page's text, the rest with nothing.
class BusReader {
 public:
  explicit BusReader(std::map<int, std::string> pages) : pages_(std::move(pages)) {
    line_ = std::make_unique<ScriptedLine>(
        [this](const std::string &pending) { return Answer(pending); });
  }
  const std::string &Device() const { return line_->Device(); }
  std::vector<std::string> Frames() const { return line_->Requests(); }
  // The commands in order, without STX, CRC and EOT.
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (const std::string &frame : Frames()) commands.push_back(frame.substr(1, frame.size() - 6));
    return commands;
  }

 private:
  std::optional<std::string> Answer(const std::string &pending) {
    if (pending.empty() || pending.back() != 0x04) return std::nullopt;
    const std::string text = pending.substr(1, pending.size() - 6);
    if (text.rfind("?;", 0) == 0) return std::string("\x02") + "HDR001AB12C" + "\x04";
    const std::string token = Mapped("AB12C");
    if (text.rfind("?=", 0) == 0 && text.size() > token.size() &&
        text.substr(text.size() - token.size()) == token) {
      const int page = std::atoi(text.substr(2, text.size() - 2 - token.size()).c_str());
      auto it = pages_.find(page);
      return (it == pages_.end() ? std::string() : it->second) + "\x04";
    }
    return std::string();
  }

  std::map<int, std::string> pages_;
  std::unique_ptr<ScriptedLine> line_;
};

// Virtual time in which every wait also lets the reader's side take what was written: a
// pseudo-terminal keeps written bytes until its far side reads them, so the flush before
// the next command would otherwise drop a command a real line had already sent.
class SettlingClock : public VirtualClock {
 public:
  void Sleep(double seconds) override {
    VirtualClock::Sleep(seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
};

class Cz2000 : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    QUORIN_Loggea_errores_comunicacion = 1;
    previous_ = SetClock(&clock_);
  }
  void TearDown() override {
    SetClock(previous_);
    SetComPortDevice(kPort, "");
    LinkTest::TearDown();
  }
  SettlingClock clock_;
  Clock *previous_ = nullptr;
  KeptSetting keptCode_{"SOFTWARE\\Zorvek1\\CZ2000", "AccessCode"};
  KeptValue<int> keptModemUp_{modem_conectado};
  KeptValue<ConexionModem> keptModemCall_{modem_ultima_conexion};
  void Start(std::map<int, std::string> pages) {
    reader_ = std::make_unique<BusReader>(std::move(pages));
    SetComPortDevice(kPort, reader_->Device());
  }
  std::unique_ptr<BusReader> reader_;
};

TEST(Cz2000Text, MappingAndCrcCharacters) {
  char text[32] = "123456789";
  CZ_CalculoCRC(text);
  EXPECT_STREQ(text, "12345678931<3");
  for (const char *command : {"FC", "fc"}) {
    char frame[16];
    std::snprintf(frame, sizeof frame, "%s", command);
    CZ_CalculoCRC(frame);
    EXPECT_EQ(std::string(frame), "?<>274");
  }
  char fd0[16] = "FD0";
  CZ_CalculoCRC(fd0);
  EXPECT_STREQ(fd0, "?=0:<0>");
}

TEST_F(Cz2000, OneMeterIsFoundByItsSerialNumber) {
  Start({{3, "HEADR" + Record(55, 1111) + Record(123, 4567) + Record(77, 1111)}});
  int value = -5;
  ASSERT_EQ(CZ_CZ2000_LeerContador(kPort, 3, 4567, &value), 0);
  EXPECT_EQ(value, 123);
  ASSERT_EQ(CZ_CZ2000_LeerContador(kPort, 3, 1111, &value), 0);
  EXPECT_EQ(value, 77) << "the later record decides";

  const auto frames = reader_->Frames();
  ASSERT_GE(frames.size(), 7u);
  EXPECT_EQ(frames[0], Bytes({0x02, 0x3F, 0x3C, 0x3E, 0x32, 0x37, 0x34, 0x04}));
  EXPECT_EQ(frames[2], Bytes({0x02, 0x3F, 0x3F, 0x3D, 0x32, 0x31, 0x37, 0x04}));
  EXPECT_EQ(frames[6], Bytes({0x02, 0x3F, 0x3E, 0x3C, 0x32, 0x33, 0x36, 0x04}));
  const std::vector<std::string> dialogue = {
      "?<", "?;5QRWZ7160", "??", "??", "?=3" + Mapped("AB12C"), "?<", "?>"};
  const auto commands = reader_->Commands();
  ASSERT_GE(commands.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 7), dialogue);
  EXPECT_FALSE(ComIsOpen(kPort));
}

TEST_F(Cz2000, AccessCodeComesFromTheSettings) {
  Quorin_GEN_Escribir_char_REG("CZ2000", "AccessCode", "9ZZ");
  Start({{0, Record(1, 2)}});
  int value = 0;
  ASSERT_EQ(CZ_CZ2000_LeerContadorCont(kPort, 0, 2, &value), 0);
  const auto commands = reader_->Commands();
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[1], "?;9ZZ") << ::testing::PrintToString(commands);
}

TEST_F(Cz2000, BadCrcShortReplyAndMissingMeterAreReported) {
  struct Case {
    const char *name;
    std::string page;
    const char *logged;
  };
  const Case cases[] = {
      {"bad CRC on the deciding record", Record(9, 4567) + Record(123, 4567, true), "T25"},
      {"page shorter than a record", Record(9, 4567).substr(0, 31), "T24"},
      {"no such meter", Record(9, 1234), "T24"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(CommLogPath().c_str());
    Start({{0, c.page}});
    int value = -5;
    EXPECT_EQ(CZ_CZ2000_LeerContador(kPort, 0, 4567, &value), -1);
    EXPECT_EQ(value, 0);
    EXPECT_NE(ReadCommLog().find(c.logged), std::string::npos) << ReadCommLog();
  }
}

// One exchange on a port the caller opened: fewer than 5 bytes before EOT is no answer,
// and a second such read ends the exchange.
TEST_F(Cz2000, ReplyOfFewerThanFiveBytesIsResentOnceThenReported) {
  struct Case {
    const char *name;
    std::vector<std::string> answers;  // the last one answers every later frame
    int result;
    std::size_t frames;
    const char *reply;
  };
  const Case cases[] = {
      {"five bytes",
       {"\x02"
        "ABCD\x04"},
       0,
       1,
       "\x02"
       "ABCD"},
      {"four, then five",
       {"\x02"
        "ABC\x04",
        "\x02"
        "WXYZ\x04"},
       0,
       2,
       "\x02"
       "WXYZ"},
      {"four, twice",
       {"\x02"
        "ABC\x04"},
       1,
       2,
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(CommLogPath().c_str());
    std::size_t answered = 0;
    ScriptedLine line([&](const std::string &pending) -> std::optional<std::string> {
      if (pending.empty() || pending.back() != 0x04) return std::nullopt;
      return c.answers[std::min(answered++, c.answers.size() - 1)];
    });
    ASSERT_EQ(SetComPortDevice(kPort, line.Device()), 0);
    ASSERT_EQ(OpenComConfig(kPort, "", 2400, 0, 8, 1, 512, 512), 0);
    char text[64] = "FB";
    char reply[kCzPageReplySize] = "old";
    EXPECT_EQ(CZ_TransmitirDatos(kPort, text, reply, 1, 1), c.result);
    CloseCom(kPort);
    EXPECT_EQ(line.Requests().size(), c.frames);
    if (c.result == 0) {
      EXPECT_STREQ(reply, c.reply);
      EXPECT_EQ(ReadCommLog(), "");
    } else {
      EXPECT_NE(ReadCommLog().find("T24 (CONTAZARA 2)"), std::string::npos) << ReadCommLog();
    }
  }
}

// A modem call on the port is hung up (which closes the port the call held) before the
// reader opens the port for its own dialogue.
TEST_F(Cz2000, ModemCallOnThePortIsHungUpBeforeTheDialogueOpensIt) {
  Start({{0, Record(31, 2)}});
  ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0);
  ModemTakesPort(kPort);
  modem_conectado = 1;
  modem_ultima_conexion = {"5551234", kPort, 9600};

  int value = 0;
  ASSERT_EQ(CZ_CZ2000_LeerContadorCont(kPort, 0, 2, &value), 0);
  EXPECT_EQ(value, 31);
  EXPECT_EQ(modem_conectado, 0);
  EXPECT_STREQ(modem_ultima_conexion.telefono, "");
  EXPECT_EQ(modem_ultima_conexion.puerto, kPort);
  EXPECT_EQ(modem_ultima_conexion.velocidad, 2400);
  EXPECT_FALSE(ComIsOpen(kPort));
}

TEST_F(Cz2000, WholeBusIsReadInReverseSkippingBadRecords) {
  for (bool spoilB : {false, true}) {
    SCOPED_TRACE(spoilB ? "B spoiled" : "all good");
    std::remove(CommLogPath().c_str());
    Start({{0, Record(10, 1)}, {1, Record(20, 2, spoilB)}, {2, Record(30, 3)}});
    int serials[kCzBusEntries];
    int values[kCzBusEntries];
    ASSERT_EQ(CZ_CZ2000_LeerBUS(kPort, serials, values), 0);
    const std::vector<int> expected =
        spoilB ? std::vector<int>{3, 1, 0} : std::vector<int>{3, 2, 1, 0};
    EXPECT_EQ(std::vector<int>(serials, serials + expected.size()), expected);
    EXPECT_EQ(values[0], 30);
    EXPECT_EQ(ReadCommLog().find("T25") != std::string::npos, spoilB);
  }
}

}  // namespace
