// Replies a meter should never send, on a real pseudo-terminal: a reply shorter than its
// header announces, closed by a checksum that is right for the bytes it did send, and a
// line that goes away in the middle of a reply. None is ever decoded, and a line that is
// gone ends the read at once instead of keeping a core busy until the deadline.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/commands/zorvek1_records.h"
#include "platform/serial/serial.h"
#include "tests/support/peers_link_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes WithCrc(Bytes frame) {
  const std::uint16_t crc = ModbusCrc16(frame.data(), static_cast<int>(frame.size()));
  frame.push_back(static_cast<unsigned char>(crc & 0xFF));
  frame.push_back(static_cast<unsigned char>(crc >> 8));
  return frame;
}

// A register-read reply announcing `announced` data bytes and carrying `sent` of them,
// every data byte distinct from zero so a decoded one would show.
Bytes ShortRead(unsigned char function, int announced, int sent) {
  Bytes r{1, function, static_cast<unsigned char>(announced)};
  for (int i = 0; i < sent; ++i) r.push_back(static_cast<unsigned char>(0x41 + i % 50));
  return WithCrc(r);
}

// A file-record reply announcing the 76 bytes of a historic record and carrying `sent`.
Bytes ShortFileRecord(int sent) {
  Bytes r{1, 0x14, 76 + 2, 76 + 1, 6};
  for (int i = 0; i < sent; ++i) r.push_back(static_cast<unsigned char>(0x30 + i % 40));
  return WithCrc(r);
}

Bytes Prefix(Bytes bytes, std::size_t n) {
  bytes.resize(n);
  return bytes;
}

struct Hostile {
  const char *name;
  Bytes reply;      // what the meter sends to the first request
  bool hangUp;      // then the line goes away (the adapter is pulled)
  bool fileRecord;  // the command is a historic-record read, else the live readings
};

void PrintTo(const Hostile &h, std::ostream *os) { *os << h.name; }

class HostileSerialReply : public LinkTest, public ::testing::WithParamInterface<Hostile> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    char name[128];
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(master_, &raw);
    cfmakeraw(&raw);
    tcsetattr(master_, TCSANOW, &raw);
    ASSERT_EQ(OpenLink(Way::kComPort, name, 0), 0);
    close(slave_);  // the link holds its own descriptor
  }
  void TearDown() override {
    stop_ = true;
    if (meter_.joinable()) meter_.join();
    LinkTest::TearDown();
    if (master_ >= 0) close(master_);
  }
  // The meter: answers the first request with `reply`, then closes the line or answers
  // nothing more.
  void Serve(const Bytes &reply, bool hangUp) {
    meter_ = std::thread([this, reply, hangUp] {
      unsigned char request[64];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        if (read(master_, request, sizeof request) <= 0) return;
        ++requests_;
        if (requests_ > 1) continue;
        if (write(master_, reply.data(), reply.size()) < 0) return;
        if (hangUp) {
          usleep(50000);
          close(master_);
          master_ = -1;
          return;
        }
      }
    });
  }

  int master_ = -1, slave_ = -1;
  std::thread meter_;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
};

TEST_P(HostileSerialReply, IsAFailedExchangeNeverDecoded) {
  const Hostile h = GetParam();
  Serve(h.reply, h.hangUp);

  const std::clock_t before = std::clock();
  int result;
  std::vector<unsigned char> record;
  if (h.fileRecord) {
    record.assign(kBytesRegistroHistorico, 0xEE);
    result = Quorin_Zorvek1_LecturaHistoricosXK1(Puerto, 1, record.data(), 5, kRegistrosHistorico,
                                                 Telefono, TCP_Puerto, IP);
    EXPECT_EQ(result, -2) << "the link's code: a reply cut short";
  } else {
    DatosInstantaneos datos{};
    std::memset(&datos, 0xEE, sizeof datos);
    result = Quorin_Zorvek1_LeerDatosInstantaneos(Puerto, 1, &datos, Telefono, TCP_Puerto, IP);
    EXPECT_EQ(result, -1);
    record.assign(reinterpret_cast<unsigned char *>(&datos),
                  reinterpret_cast<unsigned char *>(&datos) + sizeof datos);
  }
  const double processor = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;

  for (unsigned char b : record) ASSERT_EQ(b, 0xEE) << "nothing of the reply reached the record";
  EXPECT_EQ(requests_, 1) << "a reply that passed its header is never asked for again";
  // A read that loops on a hung-up line spends its whole 2 s deadline on the processor.
  EXPECT_LT(processor, 0.5) << "processor time of the exchange";
  RecordProperty("processor_seconds", std::to_string(processor));

  if (h.hangUp) {
    unsigned char request[8], reply[260];
    Quorin_Comando_Lectura(1, 4, 6, 2, request);
    EXPECT_LT(Exchange(request, 6, reply, 0, 0), 0) << "the next exchange sees the line gone";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Meter, HostileSerialReply,
    ::testing::Values(
        Hostile{"short_data_good_crc", ShortRead(4, 120, 60), false, false},
        Hostile{"one_byte_short_good_crc", ShortRead(4, 120, 119), false, false},
        Hostile{"file_record_short_good_crc", ShortFileRecord(38), false, true},
        Hostile{"line_closed_after_header", Bytes{1, 4, 120}, true, false},
        Hostile{"line_closed_mid_data", Prefix(ShortRead(4, 120, 30), 33), true, false},
        Hostile{"file_record_line_closed", Bytes{1, 0x14, 78, 77, 6, 0x30}, true, true}),
    [](const auto &param) { return std::string(param.param.name); });

}  // namespace
