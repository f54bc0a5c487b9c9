// The exchange's error messages, passed to the link error popup.
#pragma once

#include "link/live/link_backend.h"

// Shows text n of the table with the link's place: "(:port)" for a COM port, "(IP:port)"
// on TCP, in the backend's format, titled "<text 21> - <program name>".
void ShowLinkError(const LinkBackend &backend, const ExchangeCall &call, int text);
