// The CZ2000 reader's texts: the character mapping and CRC of its commands, and the
// 32-character meter records of its page replies.
#pragma once

#include <cstddef>

inline constexpr int kCzRecordLength = 32;
inline constexpr int kCzBusEntries = 400;

// Upper-cases the text and moves A..F to ':'..'?' in place.
void CZ_MapearTexto(char *text);
// CRC-16/XMODEM of count bytes.
unsigned CZ_Crc16(const char *bytes, std::size_t count);
// Maps the text in place, then appends its four CRC characters (0x30 + nibble, most
// significant first) and a NUL: the buffer needs room for 4 more characters.
void CZ_CalculoCRC(char *text);

// The dialogue token: up to five characters from position 7 of the FB reply, ending at
// the reply's end. out holds 6 bytes.
void CZ_TokenDialogo(const char *reply, char *out);

struct CzRecord {
  int value;
  int serial;
  bool crcGood;
};
// Reads the record at text[0..31].
CzRecord CZ_LeerRegistro(const char *record);

// Looks for the meter in a page reply, from its last record backwards: the first with the
// serial number decides. 0 found with a good CRC (*value set), -1 not found or reply
// shorter than a record, -2 found with a bad CRC (*value 0).
int CZ_BuscarContador(const char *reply, int serial, int *value);
// Every record of a bus text, from its last backwards, with a good CRC into the arrays
// (at most kCzBusEntries). Returns the records stored; *badCrc gets 1 when a record was
// skipped for its CRC. -1 for a text shorter than a record.
int CZ_LeerBus(const char *text, int *serials, int *values, int *badCrc);
