// Hangs a modem call up after 180 s in which no exchange succeeded.
#pragma once

inline constexpr double kModemInactivitySeconds = 180.0;

// Every successful exchange through a modem restarts the count. The first call builds the
// hidden panel that holds the timer. Returns 0, or a negative UI error when it cannot.
int Resetea_inactividad_modem();
// The timer's callback: a tick hangs up and switches the timer off.
int deshabilita_timer_inactividad_modem(int panel, int control, int event, void *callbackData,
                                        int eventData1, int eventData2);

// While a dial waits for the modem, a tick must not close the port under it; the dialler
// restarts the count when it is done.
void ModemInactivityHold(bool dialling);

// The timer's panel and control (0 before the first restart), for tests.
int ModemInactivityTimerPanel();
int ModemInactivityTimerControl();
