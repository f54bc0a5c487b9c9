// Whether a reply answers its request, beyond its length and checksum: the meter asked is
// the one that answered, and a write's echo names what was written. Every exchange of the
// live link and of the multi-link engines judges its replies with these.
#pragma once

// Address 0 is the broadcast: no meter answers from it, so a request sent to it is not
// judged by the address of what comes back.
bool ReplyFromAskedMeter(const unsigned char *request, const unsigned char *reply);

// Requests of functions 5, 6 and 16: the reply's function and its two 16-bit fields (coil
// or register, and value or count) equal the request's. True for every other request.
bool ReplyEchoesWrite(const unsigned char *request, const unsigned char *reply);
