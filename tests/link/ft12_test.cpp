// The FT1.2 engines against a scripted secondary station on a pseudo-terminal: the frames
// they send, the frame-count bit across calls, the replies they accept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/errors/error_popup.h"
#include "link/ft12/ft12_engines.h"
#include "link/ft12/ft12_frames.h"
#include "link/modem/dump_switches.h"
#include "platform/serial/serial.h"
#include "tests/support/kept_state.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/scripted_line.h"

namespace {

constexpr int kPort = 2;  // no added time-out, and 0.3 s per read at this rate
constexpr int kBaud = 38400;

// Each test points COM port kPort at a scripted pseudo-terminal through Station. The KeptValue
// members are built over the globals the tests change.
class Ft12 : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    QUORIN_Loggea_errores_comunicacion = 1;
    // Every test starts with the frame-count bit clear, so the first fixed frame goes out as 0x5B
    // and not 0x7B.
    fcb_enlace = 0;
  }
  void TearDown() override {
    // The port's device mapping is cleared before the base teardown.
    SetComPortDevice(kPort, "");
    LinkTest::TearDown();
  }
  // Answers every frame (ended by its carriage return) with `reply`.
  void Station(std::string reply) {
    line_ = std::make_unique<ScriptedLine>(
        [reply](const std::string &pending) -> std::optional<std::string> {
          // A request counts as whole only once its last byte is a carriage return, which the
          // engines append to every frame. The same reply answers each request.
          if (pending.empty() || pending.back() != 0x0D) return std::nullopt;
          return reply;
        });
    ASSERT_TRUE(line_->Ok());
    // A later Station call replaces line_, which destroys the previous scripted line.
    SetComPortDevice(kPort, line_->Device());
  }
  // The three wrappers fix the port, the baud rate, the empty phone number and the other
  // arguments, so tests vary only the function, the address and the data.
  int LinkReply(int function, int address) {
    return Quorin_TransmitirDatos_Tipo_3_Fijo_rta_enlace(kPort, function, address, reply_, kBaud,
                                                         telefono_, 1, 0, 8, 1);
  }
  int Fixed(int function, int address) {
    return Quorin_TransmitirDatos_Tipo_3_Fijo(kPort, function, address, reply_, kBaud, telefono_, 1,
                                              0, 8, 1, 0.0);
  }
  int Variable(int address, const unsigned char *data, int n) {
    return Quorin_TransmitirDatos_Tipo_3_Variable(kPort, address, data, n, kBaud, telefono_, 1, 0,
                                                  8, 1);
  }

  KeptValue<int> keptFcb_{fcb_enlace};
  KeptValue<int> keptDecimal_{volcado_decimal};
  KeptValue<int> keptHexadecimal_{volcado_hexadecimal};
  std::unique_ptr<ScriptedLine> line_;
  unsigned char reply_[kFt12MaxReply] = {};
  char telefono_[44] = "";
};

// Fixed frame 10, control, address low, address high, checksum, 16; the checksum is 0x00 + 0x01 +
// 0x00 = 0x01.
const std::string kAckAddress1 = Bytes({0x10, 0x00, 0x01, 0x00, 0x01, 0x16});

TEST_F(Ft12, FixedFrameWithoutFrameCountGetsItsLinkReply) {
  Station(Bytes({0x10, 0x0B, 0x02, 0x01, 0x0E, 0x16}));
  ASSERT_EQ(LinkReply(9, 0x0102), 0);
  ASSERT_EQ(line_->Requests().size(), 1u);
  // Function 9 goes out as control 0x49, and address 0x0102 goes out low byte first as 02 01. The
  // checksum is 0x49 + 0x02 + 0x01 = 0x4C, followed by 16 and a carriage return.
  EXPECT_EQ(line_->Requests()[0], Bytes({0x10, 0x49, 0x02, 0x01, 0x4C, 0x16, 0x0D}));
  EXPECT_EQ(std::string(reinterpret_cast<char *>(reply_), 6),
            Bytes({0x10, 0x0B, 0x02, 0x01, 0x0E, 0x16}));
  // The engine closes the port once its exchange ends.
  EXPECT_FALSE(ComIsOpen(kPort));
  EXPECT_EQ(LightSequence().back(), 'a');
}

TEST_F(Ft12, FrameCountBitAlternatesAcrossEveryEngine) {
  // A variable-length reply with L = 3: the header, then L + 3 bytes.
  Station(Bytes({0x68, 0x03, 0x03, 0x68, 0x08, 0x01, 0x00, 0x09, 0x16}));
  ASSERT_EQ(Fixed(11, 1), 0);
  ASSERT_EQ(Fixed(11, 1), 0);
  // The fourth frame carries the bit set (0x7B). Had the link-reply call not toggled it, the
  // alternation would have come back to clear (0x5B).
  ASSERT_EQ(LinkReply(9, 1), 0);  // toggles too: the next call sends the bit clear again
  ASSERT_EQ(Fixed(11, 1), 0);
  const auto sent = line_->Requests();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(sent[0][1]), 0x5B);
  // 0x5B and 0x7B differ only in 0x20, the frame-count bit.
  EXPECT_EQ(static_cast<unsigned char>(sent[1][1]), 0x7B);
  EXPECT_EQ(static_cast<unsigned char>(sent[3][1]), 0x7B);
  // Byte 4 is the variable reply's control byte, after 68 L L 68.
  EXPECT_EQ(reply_[4], 0x08);
}

TEST_F(Ft12, VariableFrameAcceptsOnlyItsAcknowledgement) {
  Station(kAckAddress1);
  ASSERT_EQ(Variable(1, nullptr, 0), 0);
  // L = 3 covers the control byte and the two address bytes; the checksum is 0x53 + 0x01 + 0x00 =
  // 0x54.
  EXPECT_EQ(line_->Requests()[0],
            Bytes({0x68, 0x03, 0x03, 0x68, 0x53, 0x01, 0x00, 0x54, 0x16, 0x0D}));
  // An acknowledgement with control 0x20 is refused with -1 and a T24 line.
  Station(Bytes({0x10, 0x20, 0x01, 0x00, 0x21, 0x16}));
  EXPECT_EQ(Variable(1, nullptr, 0), -1);
  // 0x73 is 0x53 with the 0x20 bit set.
  EXPECT_EQ(static_cast<unsigned char>(line_->Requests()[0][4]), 0x73) << "second call: FCB set";
  EXPECT_NE(ReadCommLog().find("T24"), std::string::npos);

  // Address 0x0102 is acknowledged by 10 00 02 01 03 16; any one byte wrong refuses it.
  Station(Bytes({0x10, 0x00, 0x02, 0x01, 0x03, 0x16}));
  ASSERT_EQ(Variable(0x0102, nullptr, 0), 0);
  // Each copy spoils one part: the start byte, the address order, the checksum or the end byte.
  const std::string spoiled[] = {
      Bytes({0x11, 0x00, 0x02, 0x01, 0x03, 0x16}), Bytes({0x10, 0x00, 0x01, 0x02, 0x03, 0x16}),
      Bytes({0x10, 0x00, 0x02, 0x01, 0x04, 0x16}), Bytes({0x10, 0x00, 0x02, 0x01, 0x03, 0x17})};
  for (const std::string &acknowledgement : spoiled) {
    SCOPED_TRACE(::testing::PrintToString(acknowledgement));
    Station(acknowledgement);
    EXPECT_EQ(Variable(0x0102, nullptr, 0), -1);
  }
}

TEST_F(Ft12, UserDataThatOverflowsTheLengthByteIsNeverSent) {
  Station(kAckAddress1);
  unsigned char data[253] = {};
  // 253 bytes would make L = 3 + 253 = 256, one past the length byte, so the engine returns 1 and
  // sends nothing.
  EXPECT_EQ(Variable(1, data, 253), 1);
  EXPECT_TRUE(line_->Requests().empty());
  EXPECT_EQ(Variable(1, data, 252), 0);
  // 252 bytes give L = 255: 4 header bytes, 255, checksum, 16 and a carriage return make 262
  // bytes.
  EXPECT_EQ(line_->Requests()[0].size(), 262u);
}

TEST_F(Ft12, ShortBodyIsResentOnceThenReported) {
  // L = 5 asks for 8 more bytes; only 7 come.
  Station(Bytes({0x68, 0x05, 0x05, 0x68, 0x08, 0x01, 0x00, 0x00, 0x00, 0x09}));
  EXPECT_EQ(Fixed(11, 1), 1);
  // Two requests mean the frame was sent once more after the short reply before the engine
  // reported 1.
  EXPECT_EQ(line_->Requests().size(), 2u);
  EXPECT_NE(ReadCommLog().find("T24"), std::string::npos);
  EXPECT_FALSE(ComIsOpen(kPort));
  EXPECT_EQ(LightSequence().substr(LightSequence().size() - 2), "da");
}

// The fixed-frame engine prints its frame before each send and the whole reply once,
// after its body; a header that never comes prints no reply.
TEST_F(Ft12, DumpSwitchesPrintFramesAndWholeReplies) {
  const std::string reply = Bytes({0x68, 0x03, 0x03, 0x68, 0x08, 0x01, 0x00, 0x09, 0x16});
  Station(reply);
  volcado_decimal = 1;
  volcado_hexadecimal = 1;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(Fixed(11, 1), 0);
  // With both switches on, each frame is printed in decimal and then in hexadecimal:
  // 16+91+1+0+92+22+13 is 10 5B 01 00 5C 16 0D.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Pregunta :16+91+1+0+92+22+13+\n"
            "Pregunta :10H+5bH+1H+0H+5cH+16H+dH+\n"
            "Respuesta :104+3+3+104+8+1+0+9+22+\n\n"
            "Respuesta :68H+3H+3H+68H+8H+1H+0H+9H+16H+\n\n");

  // With an empty reply no header ever comes. The frame goes out twice with control 123 (0x7B, the
  // second call's bit), and no reply line is printed.
  Station("");
  volcado_hexadecimal = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Fixed(11, 1), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Pregunta :16+123+1+0+124+22+13+\nPregunta :16+123+1+0+124+22+13+\n");
}

TEST(Ft12Timeouts, BaudTableAndAdditions) {
  // At 9600 baud the true argument adds 0.2 s to the base of 1.0 s; slower rates wait longer, such
  // as 5.5 s at 250.
  EXPECT_DOUBLE_EQ(Ft12BaseTimeout(9600, true), 1.2);
  EXPECT_DOUBLE_EQ(Ft12BaseTimeout(9600, false), 1.0);
  EXPECT_DOUBLE_EQ(Ft12BaseTimeout(250, false), 5.5);
  EXPECT_DOUBLE_EQ(Ft12BaseTimeout(115200, false), 0.3);
  EXPECT_DOUBLE_EQ(Ft12BaseTimeout(14400, false), 0.5);
}

}  // namespace
