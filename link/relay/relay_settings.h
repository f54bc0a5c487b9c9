// What the relay may do, from the settings store (SOFTWARE\Zorvek1\Relay). Read afresh at
// every use, so a change applies to the next connection or request.
#pragma once

#include <string>

// The address the server listens on: "BindAddress", default 127.0.0.1.
std::string RelayBindAddress();
// Whether a client at this address may be served: "AllowedClients", addresses separated by
// commas or blanks, default 127.0.0.1.
bool RelayClientAllowed(const char *address);
// Whether a request may use this COM port ("AllowedPorts", none by default), this baud rate
// ("AllowedBauds", default the engine's rates 300 to 19200) and this number: dialling
// needs "AllowDialling" = 1 and the number in "AllowedNumbers".
bool RelayPortAllowed(int port);
bool RelayBaudAllowed(int baud);
bool RelayNumberAllowed(const char *telefono);
// How long the client waits for an answer, in seconds: "ClientWaitSeconds", default 360
// (a modem call may take 300 s to connect).
double RelayClientWaitSeconds();
// How long a client of the server may send nothing before it is closed, in seconds:
// "IdleSeconds", default 600 (longer than a client waits for a modem call's answer).
double RelayIdleSeconds();
// The size in bytes at which the relay's log is set aside as "<log>.1" and begun afresh:
// "LogMaxBytes", default 10 MiB; read when the log is opened.
long RelayLogMaxBytes();
