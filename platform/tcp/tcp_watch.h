// The UI loop's share of TCP event delivery: one socket notifier per connection.
#pragma once

// Starts watching a connection's socket for readability (no effect without a Qt
// application object).
void TcpWatchSocket(unsigned int handle, int fd);
// Pauses or resumes the notifier of a connection (while its callback runs, and for good
// once the peer has closed).
void TcpEnableWatch(unsigned int handle, bool on);
// Whether the notifier of a connection is on: a connection that must stay quiet (held,
// or closed) never wakes the loop.
bool TcpWatching(unsigned int handle);
// Stops watching; safe from inside the notifier's own delivery.
void TcpUnwatchSocket(unsigned int handle);

// Delivers the pending event of one connection, if any. Returns 1 when a callback ran.
int TcpDispatch(unsigned int handle);

// Inside the user-interface loop, closes idle server clients and watches again the
// listeners whose pause is over, once a second from now on (no effect without a Qt
// application object).
void TcpStartServerChecks();
