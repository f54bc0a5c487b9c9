// What the client and server halves of the TCP layer share: the table of open connections
// (both sides' handles come from one counter, so a handle names one connection whichever
// side made it) and the delivery of a connection's close.
#pragma once

#include <map>

#include "platform/tcp/tcp.h"

struct TcpConnection {
  int fd = -1;
  tcpFuncPtr callback = nullptr;
  void *callbackData = nullptr;
  unsigned int serverPort = 0;  // the listening port for a server connection, 0 for a client
  bool peerClosed = false;      // end of stream or a socket error seen
  bool closeDelivered = false;  // the disconnect callback has run (or is running)
  bool inCallback = false;
  // No events until its user resumes them (ClientTCPHoldReading).
  bool readingHeld = false;
  int closeError = TCP_OK;  // of a close seen while a callback ran, delivered after it
  double lastHeard = 0;     // program clock: accepted, last read, or last callback's end
};

std::map<unsigned int, TcpConnection> &TcpConnections();
TcpConnection *TcpFindConnection(unsigned int handle);
// A handle no connection or listener uses.
unsigned int TcpNewHandle();
// Closes the socket and forgets the connection; no callback runs.
void TcpDropConnection(unsigned int handle);
// Delivers the end of a connection once: releases its socket, runs the disconnect callback
// with error, and forgets an accepted client's handle after it.
void TcpDeliverClose(unsigned int handle, TcpConnection &c, int error);

// Runs the connection's callback for one event. Meanwhile no other event of the connection
// is delivered, but its close is still seen (TcpWatchInCallback): a callback that waits on
// events, as a popup does, holds no socket its peer has closed. Such a close is delivered
// when the callback returns.
void TcpRunCallback(unsigned int handle, int event);
// What the socket of a connection whose callback runs has to say: a close releases the
// socket at once; bytes wait, unwatched, for the callback's end.
void TcpWatchInCallback(unsigned int handle, TcpConnection &c);

// The server half: listeners that have pending connections accept them, a bounded number
// at a time (and run the connect callbacks). TcpServerAcceptHandle returns the connects run
// when handle names a listener; TcpServerAcceptPending polls every listener and returns the
// connects run.
int TcpServerAcceptHandle(unsigned int handle);
int TcpServerAcceptPending();
// Adds the listeners' sockets to a poll set (for WaitForTCPEvents).
void TcpServerAddListeners(std::map<int, short> &watch);
// Closes the clients that have been idle past their server's idle time. Returns how many.
int TcpServerCloseIdle();
// Watches again the listeners whose pause after a failed accept is over.
void TcpServerResumeListeners();
