// TCP client and server connections over POSIX sockets, with callbacks for connect,
// data-ready and disconnect events. Events are delivered by ProcessTCPEvents and, inside the Qt
// event loop, by a socket notifier per connection. Everything runs on the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>

// TCP_CONNECT reaches only a server's callback, for each client it accepts. So do, with
// handle 0, the two ends of a shortage: when a client cannot be accepted for want of
// descriptors (or memory) the server accepts nothing for kTcpAcceptPauseSeconds, then
// tries again, pausing as often as the shortage lasts; TCP_ACCEPT_PAUSED comes at its
// first pause only (error TCP_ERR_NO_RESOURCES), and TCP_ACCEPT_RESUMED when a client is
// accepted again, before that client's TCP_CONNECT, with the shortage's count of pauses
// as its error argument.
enum TcpEvent : int {
  TCP_CONNECT = 1,
  TCP_DISCONNECT = 2,
  TCP_DATAREADY = 3,
  TCP_ACCEPT_PAUSED = 4,
  TCP_ACCEPT_RESUMED = 5
};
inline constexpr double kTcpAcceptPauseSeconds = 1.0;

// Negative results, apart from the exchange's own codes -1 to -5 so that a read error
// passed through by the exchange stays recognisable; GetTCPErrorString gives each a
// plain-text message.
enum TcpError : int {
  TCP_ERR_BAD_HANDLE = -11,      // no such connection
  TCP_ERR_BAD_ARGUMENT = -12,    // empty host, port 0, null buffer
  TCP_ERR_HOST_UNKNOWN = -13,    // the host name did not resolve
  TCP_ERR_CONNECT_FAILED = -14,  // refused or unreachable
  TCP_ERR_TIMEOUT = -15,         // connect, read or write time-out
  TCP_ERR_DISCONNECTED = -16,    // the peer closed the connection
  TCP_ERR_IO = -17,              // the socket reported an error
  TCP_ERR_NO_RESOURCES = -18,    // no socket could be made
  TCP_ERR_PORT_IN_USE = -19,     // a server cannot listen on the port
  TCP_ERR_FLOOD = -20,           // the peer went on sending past a bound
};
inline constexpr int TCP_OK = 0;

using tcpFuncPtr = int (*)(unsigned int handle, int event, int error, void *callbackData);

// Time-out arguments are milliseconds; 0 takes the default of each call.
inline constexpr unsigned int kTcpDefaultConnectMs = 5000;
inline constexpr unsigned int kTcpDefaultIoMs = 5000;

// Connects to host:port (a name or a dotted address) within timeoutMs. On success the new
// handle (> 0) is in *handle and 0 is returned; otherwise a negative code.
int ConnectToTCPServer(unsigned int *handle, unsigned int port, const char *host,
                       tcpFuncPtr callback, void *callbackData, unsigned int timeoutMs);
// Closes the connection and forgets its handle; no callback runs.
int DisconnectFromTCPServer(unsigned int handle);

// Reads up to size bytes: what is queued now, or, when nothing is, the first bytes that
// arrive within timeoutMs. Returns the count (> 0) or a negative code
// (TCP_ERR_DISCONNECTED once the peer has closed and nothing is left).
int ClientTCPRead(unsigned int handle, void *buffer, std::size_t size, unsigned int timeoutMs);
// Writes every byte within timeoutMs. Returns the bytes written (fewer only at the
// time-out) or a negative code; once the peer has closed, every write fails. Never raises
// SIGPIPE.
int ClientTCPWrite(unsigned int handle, const void *buffer, std::size_t size,
                   unsigned int timeoutMs);
// Bytes queued for reading now, or a negative code.
int ClientTCPQueued(unsigned int handle);
// Reads and drops what is queued now. With quietMs 0 it never waits for more; otherwise it
// goes on until nothing has come for quietMs, so that what the peer's side still held when
// the reading began (its send queue, bytes in flight) goes too. A peer that has sent more
// than maxBytes, or keeps the queue from running dry (or from staying quiet) for maxMs, is
// still talking: TCP_ERR_FLOOD. Returns the count dropped or a negative code.
std::int64_t ClientTCPDiscard(unsigned int handle, std::size_t maxBytes, unsigned int maxMs,
                              unsigned int quietMs = 0);

// Holds (hold 1) or resumes (0) the events of a client connection: while held, what the
// peer sends stays queued in the socket, no callback runs for it and neither
// ProcessTCPEvents nor WaitForTCPEvents watches the connection, so a peer that sends
// without pause costs nothing until its user reads again. Returns 0 or a negative code.
int ClientTCPHoldReading(unsigned int handle, int hold);

// Runs the callbacks of pending TCP events (data ready, disconnect) and nothing else.
// Returns the number of callbacks run.
int ProcessTCPEvents();
// Sleeps until a connection has an event or the time passes (no callback runs). Returns 1
// when an event is pending.
int WaitForTCPEvents(double seconds);

// 1 while the connection exists and the peer has not closed it. Once the peer has closed
// and the disconnect callback has run, the socket is released: an accepted client's
// handle is forgotten at once, a client connection's handle stays (its reads and writes
// fail) until DisconnectFromTCPServer.
int TCPConnectionAlive(unsigned int handle);
const char *GetTCPErrorString(int code);

// ---- server side ---------------------------------------------------------------------------
// A server listens on bindAddress:port (a dotted IPv4 or IPv6 address; nullptr or empty:
// 127.0.0.1 only, so nothing beyond this machine can reach a server unless the caller
// names a wider address). Each accepted client gets a handle of its own; the callback
// receives TCP_CONNECT for it, then TCP_DATAREADY and TCP_DISCONNECT as for a client
// connection. One server per port. Returns 0 or a negative code.
int RegisterTCPServer(unsigned int port, tcpFuncPtr callback, void *callbackData,
                      const char *bindAddress = nullptr);
// Clients of the server on port that have sent nothing for `seconds` (by the program's
// clock; the time a callback runs for them does not count) are closed: the callback gets
// TCP_DISCONNECT with the error TCP_ERR_TIMEOUT and the handle is forgotten. 0: never.
// The check runs in ProcessTCPEvents and, inside the user-interface loop, once a second.
int SetTCPServerIdleTimeout(unsigned int port, double seconds);
// Stops listening and closes every client connection of that server; no callback runs.
int UnregisterTCPServer(unsigned int port);
// As ClientTCPRead and ClientTCPWrite, on a connection the server accepted.
int ServerTCPRead(unsigned int handle, void *buffer, std::size_t size, unsigned int timeoutMs);
int ServerTCPWrite(unsigned int handle, const void *buffer, std::size_t size,
                   unsigned int timeoutMs);
// Bytes of a connection's answers that the peer has not yet taken (sent and not
// acknowledged, or not yet sent), or a negative code.
int ServerTCPUnread(unsigned int handle);
// Closes one accepted client; no callback runs.
int DisconnectTCPClient(unsigned int handle);
// The peer's address of a connection as text ("127.0.0.1", "::1"). Returns 0 or a
// negative code.
int GetTCPPeerAddr(unsigned int handle, char *buffer, std::size_t size);
