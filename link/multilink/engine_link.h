// The link set-up the multi-link engine and the FT1.2 engines share: the reply time-out's
// additions, the telephone number's cut and check, and the COM port opened directly or
// held open by a modem call.
#pragma once

// The time added to a baud rate's reply time-out: for a number (the text as the caller
// passed it, before any cut) extra_gsm when it begins with 6, else 1.0 s; 5.0 s more for a
// port above 3. The first extra_gsm of the run first adds the stored Extra_timeout.
double EngineTimeoutAdditions(const char *telefonoAsPassed, int port);

// Ends the text at its first blank, in the caller's buffer.
void EngineCutTelephone(char *telefono);

struct EngineLine {
  long baud;
  int parity;
  int dataBits;
  int stopBits;
  bool directLineControl;  // on a direct line, drop RTS and raise DTR after the open
};

enum EngineLinkResult : int {
  ENGINE_LINK_READY = 0,
  ENGINE_LINK_FAILED = 1,  // the caller's result 1; any message has been shown
};

// Readies the port for one exchange: a direct line (empty number) is closed and opened
// again; a number is dialled unless a call to it on this port at this rate is up (another
// call is hung up first). A port that the live link or another engine's exchange holds is
// never closed or reopened: the set-up fails as a port that does not open. A number that
// is not digits and dial modifiers, or longer than the modem record holds, is refused
// before anything is touched. Messages (text 22 and the port, text 226 and the rate, text
// 149 and the number) only when showErrors is set.
int EngineOpenLink(int port, const char *telefono, const EngineLine &line, int showErrors);
// The end of a direct line's exchange: closes the port the set-up opened.
void EngineCloseDirect(int port);

// Whether the port is open and belongs to the live link or to an engine's exchange in
// progress (one that processes events while it waits lets another engine start).
bool ComPortHeldElsewhere(int port);

// The "%s - %s" title of text 21 and the program's name, and the shared message call.
void EngineShowError(const char *message);
