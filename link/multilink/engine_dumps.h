// The frames of the second link engines on standard output, when volcado_decimal or
// volcado_hexadecimal is set (decimal first when both are).
#pragma once

// "Pregunta :" and every byte of the frame as sent, then a line end.
void EngineDumpRequest(const unsigned char *frame, int length);
// "Respuesta :" and every byte received, then a blank line when all that was asked came,
// else "ERROR:Leidos <expected>-<received>" and a blank line.
void EngineDumpReply(const unsigned char *reply, int received, int expected);
