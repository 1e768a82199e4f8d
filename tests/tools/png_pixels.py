"""Reads an 8-bit, non-interlaced RGB or RGBA PNG (what Chromium writes for a
screenshot) into rows of RGB bytes, and finds the places where a colour shows.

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

    def content_box(self):
        """(left, top, right, bottom) around every pixel that is not white, the
        right and bottom edges excluded; the whole image when all is white."""
        left, right, top, bottom = self.width, 0, None, 0
        for y, row in enumerate(self.rows):
            stripped = row.strip(b"\xff")
            if not stripped:
                continue
            top = y if top is None else top
            bottom = y + 1
            left = min(left, (len(row) - len(row.lstrip(b"\xff"))) // 3)
            right = max(right, (len(row.rstrip(b"\xff")) + 2) // 3)
        return (0, 0, self.width, self.height) if top is None else (left, top, right, bottom)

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


def hex_colour(text):
    return bytes.fromhex(text.lstrip("#"))


def runs(image, colour):
    """Every horizontal run of exactly this colour: (y, first x, last x)."""
    needle = hex_colour(colour)
    pattern = re.compile(b"(?:" + re.escape(needle) + b")+")
    found = []
    for y, row in enumerate(image.rows):
        if needle not in row:   # most rows: a search in C instead of the matcher
            continue
        for match in pattern.finditer(row):
            if match.start() % 3 == 0:
                found.append((y, match.start() // 3, (match.end() - 1) // 3))
    return found


def regions(all_runs):
    """The connected areas of the runs of one colour (runs that touch across
    rows join), each as its bounding box (left, top, right, bottom) and pixel
    count, in reading order."""
    parent = []

    def root(index):
        while parent[index] != index:
            parent[index] = parent[parent[index]]
            index = parent[index]
        return index

    previous_row, current_row, current_y = [], [], None
    for index, (y, first, last) in enumerate(all_runs):
        parent.append(index)
        if y != current_y:
            previous_row = current_row if current_y == y - 1 else []
            current_row, current_y = [], y
        for other in previous_row:
            _, other_first, other_last = all_runs[other]
            if other_first <= last and first <= other_last:
                parent[root(index)] = root(other)
        current_row.append(index)
    boxes = {}
    for index, (y, first, last) in enumerate(all_runs):
        left, top, right, bottom, count = boxes.get(root(index), (first, y, last, y, 0))
        boxes[root(index)] = (min(left, first), min(top, y), max(right, last), max(bottom, y),
                              count + last - first + 1)
    return sorted(((box[:4], box[4]) for box in boxes.values()), key=lambda item: (item[0][1], item[0][0]))
