// Request builders and checksums: the frames the meter expects, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "link/builders/request_builders.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Pairs one builder call with the exact bytes it must produce; build returns the length to
// compare, a fixed number when the builder does not report one.
struct BuilderCase {
  const char *name;
  std::function<int(unsigned char *)> build;  // returns the request length
  Bytes expected;
};

const unsigned char kTwoWords[] = {0x12, 0x34, 0x56, 0x78};
const unsigned char kRecordData[] = {0xAB, 0xCD};

const BuilderCase kBuilders[] = {
    {"read 60 input registers from 6",
     [](unsigned char *out) {
       Quorin_Comando_Lectura(1, 4, 6, 60, out);
       // This builder gives no length, so the case states the 6 bytes it writes.
       return 6;
     },
     {1, 4, 0, 6, 0, 60}},
    {"read holding registers sends the count's high byte as 0",
     [](unsigned char *out) {
       // The address 0x0800 keeps both bytes; of the count 0x0102 only the low byte 0x02 is
       // expected.
       Quorin_Comando_Lectura(0x11, 3, 0x0800, 0x0102, out);
       return 6;
     },
     {0x11, 3, 0x08, 0x00, 0, 0x02}},
    {"write 2 registers from 2054",
     [](unsigned char *out) {
       int length = 0;
       // 2054 is 0x0806, high byte first; the byte count 4 is 2 registers of 2 bytes.
       Quorin_Comando_16(1, 2054, 2, kTwoWords, out, &length);
       return length;
     },
     {1, 0x10, 0x08, 0x06, 0, 2, 4, 0x12, 0x34, 0x56, 0x78}},
    {"file record 100 of file 4, 38 registers",
     [](unsigned char *out) {
       Quorin_Comando_0x14(1, 4, 100, 38, out);
       return 10;
     },
     {1, 0x14, 7, 6, 0, 4, 0, 100, 0, 38}},
    {"load curve month 11 index 300",
     [](unsigned char *out) {
       // 300 is 0x012C, sent as 0x01 then 0x2C; month 11 goes out as 0x00 0x0B.
       Quorin_Comando_0x14(1, 4, 11, 300, out);
       return 10;
     },
     {1, 0x14, 7, 6, 0, 4, 0x00, 0x0B, 0x01, 0x2C}},
    {"clear code 7 with password 0x04D2",
     [](unsigned char *out) {
       // The password 0x04D2 is expected high byte first, between the fixed bytes 0xAA 0xCC and
       // the code 7.
       Quorin_Comando_0x0E(1, 0x04D2, 7, out);
       return 8;
     },
     {1, 0x0E, 0xAA, 0xCC, 0x04, 0xD2, 0x07, 0xFF}},
    {"coil 1 on",
     [](unsigned char *out) {
       // The value 0xFF00 goes out as 0xFF then 0x00.
       Quorin_Comando_0x5(1, 1, 0xFF00, out);
       return 6;
     },
     {1, 5, 0, 1, 0xFF, 0}},
    {"read 10 coils from 0x0102",
     [](unsigned char *out) {
       Quorin_Comando_0x1(2, 0x0102, 10, out);
       return 6;
     },
     {2, 1, 0x01, 0x02, 0, 10}},
    {"write one file record register",
     [](unsigned char *out) {
       Quorin_Comando_21(1, 4, 5, 1, kRecordData, out);
       return 12;
     },
     {1, 0x15, 9, 6, 0, 4, 0, 5, 0, 1, 0xAB, 0xCD}},
    {"maker read with address field",
     [](unsigned char *out) {
       Quorin_Comando_0x0E_Trelo(1, 0x1234, 0x0010, out);
       return 8;
     },
     {1, 0x0E, 0xE0, 0xE0, 0x12, 0x34, 0x00, 0x10}},
    {"maker one-byte command",
     [](unsigned char *out) {
       Quorin_Comando_0x0E_2(1, 0x42, out);
       return 6;
     },
     {1, 0x0E, 0xA9, 0x42, 0xFF, 0xFF}},
};

TEST(RequestBuilders, FramesByteForByte) {
  for (const auto &c : kBuilders) {
    SCOPED_TRACE(c.name);
    unsigned char out[64];
    // The 0xEE fill marks bytes no builder touched, so the check after the comparison catches a
    // write one byte past the request.
    std::memset(out, 0xEE, sizeof out);
    int length = c.build(out);
    ASSERT_EQ(length, static_cast<int>(c.expected.size()));
    EXPECT_EQ(Bytes(out, out + length), c.expected);
    EXPECT_EQ(out[length], 0xEE) << "a builder wrote past its request";
  }
}

TEST(RequestBuilders, WriteCountIsOneByteAndBoundsTheData) {
  // 127 registers is the most a one-byte byte count announces.
  std::vector<unsigned char> data(2 * 127, 0x5A);
  std::vector<unsigned char> out(7 + 2 * 127 + 2, 0);
  int length = 0;
  Quorin_Comando_16(1, 0, 127, data.data(), out.data(), &length);
  // 7 header bytes and 2 × 127 = 254 data bytes; the buffer keeps two spare bytes beyond them.
  EXPECT_EQ(length, 7 + 254);
  // 254 still fits the one-byte count; 128 registers would need 256.
  EXPECT_EQ(out[6], 254);
  EXPECT_EQ(out[length - 1], 0x5A);
}

struct CrcCase {
  std::string_view text;
  std::uint16_t crc16;
  std::uint32_t crc32;
};

// CRC-16/MODBUS and CRC-32/JAMCRC check values of the CRC catalogue, the empty input,
// and a request frame whose CRC pymodbus's computeCRC gives as 10 1A on the wire.
const CrcCase kCrcs[] = {
    {"123456789", 0x4B37, 0x340BC6D9},
    {"", 0xFFFF, 0xFFFFFFFF},
    {std::string_view("\x01\x04\x00\x06\x00\x3C", 6), 0x1A10, 0},
};

TEST(Checksums, CatalogueValuesAndFrameOrder) {
  for (const auto &c : kCrcs) {
    SCOPED_TRACE(std::string(c.text));
    int n = static_cast<int>(c.text.size());
    unsigned char buffer[32] = {};
    std::memcpy(buffer, c.text.data(), c.text.size());
    Quorin_CalculoCRC_2(buffer, n);
    // Example: the frame's CRC 0x1A10 is appended as 0x10 then 0x1A, low byte first.
    EXPECT_EQ(buffer[n], c.crc16 & 0xFF) << "low byte first";
    EXPECT_EQ(buffer[n + 1], c.crc16 >> 8);
    // Over the frame and its own CRC the result is 0.
    EXPECT_EQ(ModbusCrc16(buffer, n + 2), 0);
    // A crc32 of 0 marks a case with no CRC-32 check, here the request frame.
    if (c.crc32 != 0) {
      unsigned char block[32] = {};
      std::memcpy(block, c.text.data(), c.text.size());
      // The CRC-32 is both returned and appended after the data, low byte at n and high byte at n
      // + 3.
      EXPECT_EQ(Quorin_CalculoCRC32(block, n), c.crc32);
      EXPECT_EQ(block[n], c.crc32 & 0xFF);
      EXPECT_EQ(block[n + 3], c.crc32 >> 24);
    }
  }
}

TEST(Checksums, ACorruptedByteIsDetected) {
  unsigned char frame[8] = {1, 3, 0, 0, 0, 10};
  Quorin_CalculoCRC_2(frame, 6);
  // Flips the lowest bit of each of the 8 bytes in turn, the two CRC bytes included; every copy
  // must give a nonzero result over frame and CRC.
  for (int i = 0; i < 8; ++i) {
    unsigned char copy[8];
    std::memcpy(copy, frame, sizeof copy);
    copy[i] ^= 0x01;
    EXPECT_NE(ModbusCrc16(copy, 8), 0) << "byte " << i;
  }
}

}  // namespace
