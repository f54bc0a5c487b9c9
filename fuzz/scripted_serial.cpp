// Defines the whole serial interface, so the linker never takes the real one.
#include "fuzz/scripted_serial.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/serial/serial.h"

namespace {

// Bytes the peer sends in answer to the next write; ComWrt moves them all into arrived and empties
// this, so only the first write after ScriptSerialAnswer gets an answer.
std::vector<unsigned char> scripted;
std::vector<unsigned char> arrived;
// Only stored by SetComTime and handed back by GetComTime; no read here waits on it.
double timeout = 10.0;

// A terminator byte ends the read and is consumed but not stored: with "AB\nC" waiting, count 10
// and terminator '\n', it stores 2, removes 3 and leaves "C".
int Take(void *buffer, int count, int terminator) {
  if (count <= 0) return 0;
  auto *out = static_cast<unsigned char *>(buffer);
  int stored = 0;
  std::size_t used = 0;
  while (used < arrived.size() && stored < count) {
    const unsigned char byte = arrived[used++];
    if (terminator >= 0 && byte == terminator) break;
    out[stored++] = byte;
  }
  arrived.erase(arrived.begin(), arrived.begin() + static_cast<std::ptrdiff_t>(used));
  return stored;
}

}  // namespace

// Replaces any earlier script and drops unread bytes, so each exchange starts from an empty input
// queue.
void ScriptSerialAnswer(const unsigned char *bytes, std::size_t size) {
  scripted.assign(bytes, bytes + size);
  arrived.clear();
}

std::string ComPortDevice(int) { return "scripted"; }
int SetComPortDevice(int, const std::string &) { return RS232_OK; }
int OpenComConfig(int, const char *, long, int, int, int, int, int) { return RS232_OK; }
int CloseCom(int) { return RS232_OK; }
int ComRd(int, void *buffer, int count) { return Take(buffer, count, -1); }
int ComRdTerm(int, void *buffer, int count, int terminator) {
  return Take(buffer, count, terminator);
}
int ComWrt(int, const void *, int count) {
  arrived.insert(arrived.end(), scripted.begin(), scripted.end());
  scripted.clear();
  return count;
}
// Empties only the bytes already arrived; a scripted answer not yet sent survives.
int FlushInQ(int) {
  arrived.clear();
  return RS232_OK;
}
int FlushOutQ(int) { return RS232_OK; }
int SetComTime(int, double seconds) {
  timeout = seconds;
  return RS232_OK;
}
int GetComTime(int, double *seconds) {
  *seconds = timeout;
  return RS232_OK;
}
int GetInQLen(int) { return static_cast<int>(arrived.size()); }
int SetComDTR(int, int) { return RS232_ERR_NO_CONTROL_LINE; }
int SetComRTS(int, int) { return RS232_ERR_NO_CONTROL_LINE; }
int ReturnRS232Err() { return RS232_OK; }
const char *GetRS232ErrorString(int) { return "scripted port"; }
int ComIsOpen(int) { return 1; }
