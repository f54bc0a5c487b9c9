// The main panel's link switch, shared by both meter models: copies the link values from
// the panel, opens or closes the link, reports a failed open and dims the controls the
// chosen link does not use. The models differ only in their panels' control numbers.
#pragma once

// The main-panel controls the switch reads and dims.
struct LinkSwitchControls {
  int identity;
  int onOff;  // 1 = on
  int port;
  int baudRate;
  int mode;
  int ip;
  int tcpPort;
};

// What the last switch-on opened: Quorin_Abrir_Puerto's status, and the RS-232 error text
// shown when a COM port failed to open ("" otherwise).
struct LinkOpenRecord {
  int status = 0;
  char error[128] = "";
};

// Reads the switch on `panel` and acts; `last` (may be null) keeps what an open gave.
void RunLinkSwitch(int panel, const LinkSwitchControls &controls, LinkOpenRecord *last);
