#!/usr/bin/python3
"""Draws the notification-area pictures of the link and the modem, and the relay contacts
shown beside the output switches, under the icon file names the program reads them by.

Each file holds one 32x32 picture as PNG data: the program reads it with the PNG reader
built into Qt, so no image plugin is loaded at start-up.
Only the standard library is used, so the pictures can be redrawn anywhere:
    /usr/bin/python3 draw_icons.py
"""
import math
import pathlib
import struct
import zlib

SIZE = 32
DARK = (40, 40, 40, 255)
OFF = (85, 85, 85, 255)
RED = (230, 40, 30, 255)
AMBER = (250, 180, 20, 255)
GREEN = (40, 200, 60, 255)
GREY = (150, 150, 150, 255)
CLEAR = (0, 0, 0, 0)


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def disc(img, cx, cy, r, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img[y][x] = colour


def box(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            img[y][x] = colour


def traffic_light(lit):
    """lit: the colour of each lamp, top to bottom (red, amber, green)."""
    img = blank()
    box(img, 9, 1, 23, 31, DARK)
    for index, colour in enumerate(lit):
        disc(img, 16, 6 + 10 * index, 4, colour)
    return img


def phone(colour):
    img = blank()
    # The handset: two ear pieces joined by a bow.
    for step in range(60):
        angle = math.pi * (0.15 + 0.7 * step / 59)
        disc(img, 16 - 11 * math.cos(angle), 20 - 11 * math.sin(angle), 2.2, colour)
    disc(img, 6, 17, 4, colour)
    disc(img, 26, 17, 4, colour)
    # The base.
    box(img, 8, 22, 24, 30, colour)
    box(img, 14, 24, 18, 28, DARK)
    return img


def line(img, x0, y0, x1, y1, width, colour):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4) + 1
    for step in range(steps + 1):
        t = step / steps
        disc(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour)


def contact(closed):
    """A relay contact between two terminals: the blade lies on the right terminal when the
    contact is closed and stands open at an angle otherwise."""
    img = blank()
    colour = GREEN if closed else GREY
    line(img, 1, 20, 8, 20, 2.5, DARK)     # left lead
    line(img, 24, 20, 31, 20, 2.5, DARK)   # right lead
    disc(img, 8, 20, 2.5, DARK)
    disc(img, 24, 20, 2.5, DARK)
    if closed:
        line(img, 8, 20, 24, 19, 3, colour)
    else:
        line(img, 8, 20, 22, 8, 3, colour)
    return img


def png(img):
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


PICTURES = {
    "trffc_a.ico": traffic_light([OFF, OFF, OFF]),      # idle
    "trffc_b.ico": traffic_light([OFF, OFF, GREEN]),    # reply expected or arriving
    "trffc_c.ico": traffic_light([OFF, AMBER, OFF]),    # sending
    "trffc_d.ico": traffic_light([RED, OFF, OFF]),      # failure
    "phone_a.ico": phone(AMBER),
    "phone_b.ico": phone(GREEN),                        # dialling or connected
    "phone_c.ico": phone(GREY),                         # no call
    "CLOSE3.ICO": contact(True),                        # relay output on
    "OPEN3.ICO": contact(False),                        # relay output off
}

if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parent
    for name, img in PICTURES.items():
        (folder / name).write_bytes(png(img))
