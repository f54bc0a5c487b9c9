/*
 * Handles the CZ2000's text: a command is upper-cased, its A to F moved onto ':' to '?', and a
 * CRC-16/XMODEM appended as four characters of 0x30 plus a nibble, so the CRC's hex digits use the
 * same alphabet. Replies are read as 32-character records taken from the end: value in characters
 * 0 to 8, serial number in 10 to 17, and the CRC of the mapped characters 0 to 27 in 28 to 31.
 * CZ_BuscarContador stops at the first record with the serial, while CZ_LeerBus keeps every record
 * with a good CRC.
 */
#include "link/cz2000/cz2000_text.h"

#include <cstring>

namespace {

// Leading blanks and a sign, then digits up to the first other character, within width.
int DecimalField(const char *text, int width) {
  int i = 0;
  while (i < width && text[i] == ' ') ++i;
  bool negative = false;
  if (i < width && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < width && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return static_cast<int>(negative ? -value : value);
}

char MapCharacter(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // 'A' (0x41) minus 7 is ':' (0x3A), so A to F follow '9' directly.
  if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 7);
  return c;
}

void CrcCharacters(unsigned crc, char *out) {
  // Worked: 0x1A2F gives 1, :, 2, ?.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(0x30 + ((crc >> (12 - 4 * i)) & 0xF));
}

}  // namespace

void CZ_MapearTexto(char *text) {
  for (; *text; ++text) *text = MapCharacter(*text);
}

unsigned CZ_Crc16(const char *bytes, std::size_t count) {
  unsigned crc = 0;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 8;
    for (int bit = 0; bit < 8; ++bit) {
      // MSB first with polynomial 0x1021, start 0, no final XOR; the mask keeps crc to 16 bits in
      // the wider unsigned.
      crc = (crc & 0x8000u) ? ((crc << 1) ^ 0x1021u) : (crc << 1);
      crc &= 0xFFFFu;
    }
  }
  return crc;
}

void CZ_CalculoCRC(char *text) {
  CZ_MapearTexto(text);
  const std::size_t length = std::strlen(text);
  CrcCharacters(CZ_Crc16(text, length), text + length);
  text[length + 4] = '\0';
}

void CZ_TokenDialogo(const char *reply, char *out) {
  std::size_t length = std::strlen(reply);
  std::size_t taken = 0;
  // Characters 7 to 11, fewer when the reply ends sooner: a 9-character reply gives two.
  for (std::size_t i = 7; i < 12 && i < length; ++i) out[taken++] = reply[i];
  out[taken] = '\0';
}

CzRecord CZ_LeerRegistro(const char *record) {
  char mapped[28];
  for (int i = 0; i < 28; ++i) mapped[i] = MapCharacter(record[i]);
  char crc[4];
  // The CRC is taken over the mapped characters but compared with the record's raw characters 28
  // to 31.
  CrcCharacters(CZ_Crc16(mapped, sizeof mapped), crc);
  // Character 9 and characters 18 to 27 only enter the CRC.
  return {DecimalField(record, 9), DecimalField(record + 10, 8),
          std::memcmp(crc, record + 28, 4) == 0};
}

int CZ_BuscarContador(const char *reply, int serial, int *value) {
  *value = 0;
  const std::size_t length = std::strlen(reply);
  // Steps back 32 at a time: a length of 70 reads records at 38 and 6, and characters 0 to 5 are
  // never read.
  for (std::size_t end = length; end >= static_cast<std::size_t>(kCzRecordLength);
       end -= kCzRecordLength) {
    const CzRecord record = CZ_LeerRegistro(reply + end - kCzRecordLength);
    if (record.serial != serial) continue;
    // The last record with the serial decides even when its CRC is bad; earlier copies are not
    // looked at.
    if (!record.crcGood) return -2;
    *value = record.value;
    return 0;
  }
  return -1;
}

int CZ_LeerBus(const char *text, int *serials, int *values, int *badCrc) {
  *badCrc = 0;
  const std::size_t length = std::strlen(text);
  if (length < static_cast<std::size_t>(kCzRecordLength)) return -1;
  int stored = 0;
  for (std::size_t end = length; end >= static_cast<std::size_t>(kCzRecordLength);
       end -= kCzRecordLength) {
    const CzRecord record = CZ_LeerRegistro(text + end - kCzRecordLength);
    // Bad records are flagged even after the arrays are full.
    if (!record.crcGood) {
      *badCrc = 1;
      continue;
    }
    if (stored == kCzBusEntries) continue;  // the arrays are full; later records are dropped
    serials[stored] = record.serial;
    values[stored] = record.value;
    ++stored;
  }
  return stored;
}
