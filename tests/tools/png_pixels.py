"""Reads an 8-bit, non-interlaced RGB or RGBA PNG (what Chromium writes for a
screenshot) into rows of RGB bytes.

Python's standard library only: zlib for the data, the rest here. A
screenshot is millions of bytes, so the row filters avoid a Python step per
byte where they can: Up adds whole rows at once, and Sub and Paeth only work
byte by byte where the filtered row is not zero (elsewhere their result is
known without arithmetic).
"""

import re
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Image:
    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows   # rows: RGB bytes, 3 per pixel

    def pixel(self, x, y):
        return tuple(self.rows[y][3 * x:3 * x + 3])

    def crop_ppm(self, left, top, right, bottom, scale=1):
        """The part [left, right) x [top, bottom) as a binary PPM file's bytes,
        each pixel repeated `scale` times across and down."""
        rows = []
        for y in range(top, bottom):
            row = self.rows[y][3 * left:3 * right]
            if scale > 1:
                row = b"".join(row[x:x + 3] * scale for x in range(0, len(row), 3))
            rows += [row] * scale
        return f"P6 {(right - left) * scale} {(bottom - top) * scale} 255\n".encode() + b"".join(rows)


def read(path):
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path} is not a PNG file")
    position, header, chunks = len(SIGNATURE), None, []
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
        position += 12 + length
    if header is None:
        raise ValueError(f"{path} has no header")
    width, height, depth, colour_type, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour_type)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    previous = bytes(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], raw[start + 1:start + 1 + stride]
        previous = UNFILTER[kind](line, previous, channels)
        rows.append(previous if channels == 3 else drop_alpha(previous))
    return Image(width, height, rows)


def drop_alpha(row):
    return bytes(b for index, b in enumerate(row) if index % 4 != 3)


NONZERO = re.compile(rb"[^\x00]")
LOW7 = {}


def add_bytes(a, b):
    """Byte-wise sum modulo 256 of two equally long byte strings, as big integers:
    the low seven bits of each byte add without carrying into the next byte."""
    length = len(a)
    if length not in LOW7:
        LOW7[length] = int.from_bytes(b"\x7f" * length, "big")
    low = LOW7[length]
    x, y = int.from_bytes(a, "big"), int.from_bytes(b, "big")
    total = ((x & low) + (y & low)) ^ ((x ^ y) & ~low & ((1 << (8 * length)) - 1))
    return total.to_bytes(length, "big")


def unfilter_none(line, previous, bpp):
    return bytes(line)


def unfilter_up(line, previous, bpp):
    return add_bytes(line, previous)


def unfilter_sub(line, previous, bpp):
    # Where the filtered byte is 0 a byte repeats the one bpp before it.
    out = bytearray(line)
    for i in range(bpp, len(out)):
        out[i] = (out[i] + out[i - bpp]) & 0xFF
    return bytes(out)


def unfilter_average(line, previous, bpp):
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - bpp] if i >= bpp else 0
        out[i] = (out[i] + ((left + previous[i]) >> 1)) & 0xFF
    return bytes(out)


def unfilter_paeth(line, previous, bpp):
    """Where the filtered byte is 0 and the byte bpp to the left equals the one
    above it, the predictor is the byte above: such bytes copy the row above,
    and only the others are worked out one by one."""
    out = bytearray(previous)
    length = len(line)
    match = NONZERO.search(line)
    while match:
        i = match.start()
        last_changed = -bpp - 1
        while i < length and (line[i] or i - last_changed <= bpp):
            a = out[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            out[i] = (line[i] + predictor) & 0xFF
            if out[i] != previous[i]:
                last_changed = i
            i += 1
        match = NONZERO.search(line, i)
    return bytes(out)


UNFILTER = {0: unfilter_none, 1: unfilter_sub, 2: unfilter_up, 3: unfilter_average, 4: unfilter_paeth}

