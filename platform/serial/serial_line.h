// Line settings of an open terminal, kept apart because the kernel's termios2 structures
// cannot share a translation unit with the C library's <termios.h>.
#pragma once

// Raw line, any baud rate (the exact rate through BOTHER), parity 0 none / 1 odd / 2 even,
// 5..8 data bits, 1 or 2 stop bits, no flow control, HUPCL so the last close drops DTR.
// Returns 0, or -1 with errno set.
int SerialLineConfigure(int fd, long baudRate, int parity, int dataBits, int stopBits);
// TCIFLUSH / TCOFLUSH on the line. Returns 0 or -1 with errno set.
int SerialLineFlushInput(int fd);
int SerialLineFlushOutput(int fd);
// Waits until every written byte has left the line. Returns 0 or -1 with errno set.
int SerialLineDrain(int fd);
