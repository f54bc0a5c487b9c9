/*
 * Three FT1.2 engines build a frame, each toggling the shared frame-count bit at its start, and
 * pass it to RunOnLine, which adds the line's time-out additions, opens the link through
 * EngineOpenLink and calls Run. Run flushes the port, writes the frame and reads the reply through
 * Ft12ReadReply with ReadLine as its source, retrying once per kind of failure while the traffic
 * light follows each step. An empty or null telephone makes the exchange direct, so Run closes the
 * port afterwards; a modem call stays up with its inactivity time reset.
 */
#include "link/ft12/ft12_engines.h"

#include <cstdio>

#include "link/ft12/ft12_frames.h"
#include "link/modem/modem_inactivity.h"
#include "link/multilink/engine_dumps.h"
#include "link/multilink/engine_link.h"
#include "link/tray/traffic_light.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "services/texts/text_table.h"

// Starts at 0, so the first engine call sends a frame-count bit of 0 and leaves 1 for the next.
int fcb_enlace = 0;

namespace {

struct BaudTimeout {
  int baud;
  double seconds;
};
// Matched by exact baud rate: 4800 gives 1.5 s, while a rate not listed, such as 110, falls to
// kOtherTimeout.
constexpr BaudTimeout kTimeouts[] = {{300, 5.5},   {600, 4.5},   {1200, 3.5},  {2400, 2.5},
                                     {4800, 1.5},  {9600, 1.0},  {14400, 0.5}, {19200, 0.5},
                                     {28800, 0.3}, {38400, 0.3}, {56000, 0.3}, {57600, 0.3},
                                     {115200, 0.3}};
constexpr double kOtherTimeout = 5.5;
// Only the variable-frame engine at 9600 baud uses this in place of the table's 1.0 s.
constexpr double kVariableAt9600 = 1.2;
constexpr double kLinkReplyPause = 0.05;
constexpr int kFrameBuffer = 2000;
// readFailures is indexed by the read result, FT12_READ_SHORT (0) or FT12_BODY_SHORT (1);
// FT12_READ_OK (-1) is handled before any index is taken.
constexpr int kReadKinds = 2;

struct Exchange {
  int port;
  const unsigned char *frame;
  int frameLength;
  Ft12Reply kind;
  unsigned char *reply;
  int showErrors;
  bool direct;
  double timeout;
};

// Sets the time-out again before each read, so the header and the body of a variable reply each
// get the whole time-out.
int ReadLine(void *context, unsigned char *bytes, int count) {
  auto *exchange = static_cast<Exchange *>(context);
  SetComTime(exchange->port, exchange->timeout);
  return ComRd(exchange->port, bytes, count);
}

void ShowReply() { SetTrafficLight(kLightReply); }

void FlushBoth(int port) {
  FlushInQ(port);
  FlushOutQ(port);
}

// With a port the message is the text, then the port in parentheses on a line of its own: text 23
// on port 3 ends in "(3)".
void ShowMessage(int showErrors, int text, const int *port) {
  if (!showErrors) return;
  char message[512];
  if (port) {
    std::snprintf(message, sizeof message, "%s\n(%i)", Texto(text), *port);
  } else {
    std::snprintf(message, sizeof message, "%s", Texto(text));
  }
  EngineShowError(message);
}

// Step 9 and 10 of every engine: 0 or 1.
int Run(Exchange &x) {
  SetTrafficLight(kLightSending);
  // Flushing before the first write keeps bytes left from an earlier exchange from being read as
  // this reply.
  FlushBoth(x.port);
  int writeFailures = 0;
  int readFailures[kReadKinds] = {};
  for (;;) {
    EngineDumpRequest(x.frame, x.frameLength);
    SetTrafficLight(kLightSending);
    SetComTime(x.port, x.timeout);
    if (ComWrt(x.port, x.frame, x.frameLength) < x.frameLength) {
      SetTrafficLight(kLightFailure);
      FlushBoth(x.port);
      // A short write gets one retry after a flush; a second ends the exchange with text 23 and
      // the port number.
      if (++writeFailures < 2) continue;
      if (x.direct) EngineCloseDirect(x.port);
      ShowMessage(x.showErrors, 23, &x.port);
      SetTrafficLight(kLightIdle);
      return 1;
    }
    int received = 0;
    int expected = 0;
    const int read = Ft12ReadReply(x.kind, ReadLine, &x, ShowReply, x.reply, &received, &expected);
    if (expected > 0) EngineDumpReply(x.reply, received, expected);
    if (read != FT12_READ_OK) {
      SetTrafficLight(kLightFailure);
      FlushBoth(x.port);
      // Counted per kind, so a short header and a short body each get one retry: at most three
      // failed reads before a second of one kind ends the exchange.
      if (++readFailures[read] < 2) continue;
      if (x.direct) EngineCloseDirect(x.port);
      ShowMessage(x.showErrors, 24, nullptr);
      SetTrafficLight(kLightIdle);
      return 1;
    }
    SetTrafficLight(kLightReply);
    if (x.kind == Ft12Reply::kLinkReply) Delay(kLinkReplyPause);
    FlushBoth(x.port);
    // A direct port is closed after each exchange, while a modem call is kept and its inactivity
    // time restarted.
    if (x.direct) {
      EngineCloseDirect(x.port);
    } else {
      Resetea_inactividad_modem();
    }
    SetTrafficLight(kLightIdle);
    return 0;
  }
}

struct Line {
  int port;
  int baud;
  char *telefono;
  int showErrors;
  int parity;
  int dataBits;
  int stopBits;
};

// Steps 2 to 10 for a built frame.
int RunOnLine(const Line &line, const unsigned char *frame, int frameLength, Ft12Reply kind,
              unsigned char *reply, double timeout) {
  // The additions are taken from the telephone before EngineCutTelephone cuts it at its first
  // blank, and they add to the base time-out the engine passed.
  timeout += EngineTimeoutAdditions(line.telefono, line.port);
  EngineCutTelephone(line.telefono);
  const char *number = line.telefono ? line.telefono : "";
  const EngineLine settings{line.baud, line.parity, line.dataBits, line.stopBits, true};
  if (EngineOpenLink(line.port, number, settings, line.showErrors) != ENGINE_LINK_READY) return 1;
  Exchange x{line.port, frame,           frameLength,       kind,
             reply,     line.showErrors, number[0] == '\0', timeout};
  return Run(x);
}

// The control field's frame-count bit before the toggle every call makes.
int TakeFcb() {
  const int bit = fcb_enlace;
  fcb_enlace = fcb_enlace ? 0 : 1;
  return bit;
}

// Only the function's low four bits are added: base 0x50 with FCB 1 is 0x70, and function 0x0B
// then gives 0x7B.
unsigned char Control(int base, int function) {
  return static_cast<unsigned char>((base + (function & 0x0F)) & 0xFF);
}

}  // namespace

double Ft12BaseTimeout(int baud, bool variableEngine) {
  if (variableEngine && baud == 9600) return kVariableAt9600;
  for (const BaudTimeout &entry : kTimeouts) {
    if (entry.baud == baud) return entry.seconds;
  }
  return kOtherTimeout;
}

int Quorin_TransmitirDatos_Tipo_3_Fijo_rta_enlace(int port, int function, int address,
                                                  unsigned char *reply, int baud, char *telefono,
                                                  int showErrors, int parity, int dataBits,
                                                  int stopBits) {
  TakeFcb();
  unsigned char frame[kFt12FixedFrameLength];
  Ft12BuildFixed(Control(0x40, function), address, frame);
  return RunOnLine({port, baud, telefono, showErrors, parity, dataBits, stopBits}, frame,
                   kFt12FixedFrameLength, Ft12Reply::kLinkReply, reply,
                   Ft12BaseTimeout(baud, false));
}

int Quorin_TransmitirDatos_Tipo_3_Fijo(int port, int function, int address, unsigned char *reply,
                                       int baud, char *telefono, int showErrors, int parity,
                                       int dataBits, int stopBits, double extraTimeout) {
  const int fcb = TakeFcb();
  unsigned char frame[kFt12FixedFrameLength];
  Ft12BuildFixed(Control(0x50 + 32 * fcb, function), address, frame);
  return RunOnLine({port, baud, telefono, showErrors, parity, dataBits, stopBits}, frame,
                   kFt12FixedFrameLength, Ft12Reply::kVariableFrame, reply,
                   Ft12BaseTimeout(baud, false) + extraTimeout);
}

int Quorin_TransmitirDatos_Tipo_3_Variable(int port, int address, const unsigned char *data, int n,
                                           int baud, char *telefono, int showErrors, int parity,
                                           int dataBits, int stopBits) {
  const int fcb = TakeFcb();
  static unsigned char frame[kFrameBuffer];
  const int frameLength =
      Ft12BuildVariable(Control(0x53 + 32 * fcb, 0), address, data, n, frame, kFrameBuffer);
  // A frame that cannot be built gives 1 before the line is opened, but the frame-count bit has
  // already toggled.
  if (frameLength < 0) return 1;
  unsigned char acknowledgement[kFt12AckLength] = {};
  const int result =
      RunOnLine({port, baud, telefono, showErrors, parity, dataBits, stopBits}, frame, frameLength,
                Ft12Reply::kAcknowledgement, acknowledgement, Ft12BaseTimeout(baud, true));
  if (result != 0) return result;
  // A complete six-byte reply that is not this address's acknowledgement shows text 24 and gives
  // -1; Run has already closed a direct port.
  if (!Ft12IsAcknowledgement(acknowledgement, address)) {
    ShowMessage(showErrors, 24, nullptr);
    return -1;
  }
  return 0;
}
