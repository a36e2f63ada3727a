#!/usr/bin/env python3
"""Writes the font fuzz target's seed corpus (tests/fuzz/corpus/font): small TrueType fonts made
here, one for each way the parser finds its glyphs (character map formats 0, 4, 6 and 12, short
and long glyph locations, simple, curved and composite glyphs), and a few broken on purpose."""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "font")


def simple(points, ends):
    """points: (x, y, on_curve); ends: last point index of each contour."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", len(ends), min(xs), min(ys), max(xs), max(ys))
    out += b"".join(struct.pack(">H", e) for e in ends)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes(1 if p[2] else 0 for p in points)
    lx = ly = 0
    for x in xs:
        out += struct.pack(">h", x - lx)
        lx = x
    for y in ys:
        out += struct.pack(">h", y - ly)
        ly = y
    return out


def composite(parts):
    """parts: (glyph, dx, dy, scale or None)."""
    out = struct.pack(">hhhhh", -1, 0, 0, 900, 900)
    for i, (g, dx, dy, scale) in enumerate(parts):
        flags = 1 | 2 | (32 if i + 1 < len(parts) else 0) | (8 if scale is not None else 0)
        out += struct.pack(">HHhh", flags, g, dx, dy)
        if scale is not None:
            out += struct.pack(">h", int(scale * 16384))
    return out


GLYPHS = [
    b"",  # .notdef, empty
    simple([(100, 0, 1), (500, 0, 1), (500, 700, 1), (100, 700, 1)], [3]),
    simple([(50, 0, 1), (450, 0, 1), (250, 600, 0), (300, 100, 1), (350, 100, 0), (320, 200, 1)], [2, 5]),
    composite([(1, 0, 0, None), (2, 300, 100, 0.5)]),
]


def cmap_format4(mapping):
    cps = sorted(mapping)
    segs = [(cp, cp, (mapping[cp] - cp) & 0xFFFF) for cp in cps] + [(0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    body = b"".join(struct.pack(">H", s[1]) for s in segs) + b"\0\0"
    body += b"".join(struct.pack(">H", s[0]) for s in segs)
    body += b"".join(struct.pack(">H", s[2]) for s in segs)
    body += b"\0\0" * n
    sr = 2 * (1 << (n.bit_length() - 1))
    head = struct.pack(">HHHHHHH", 4, 14 + len(body), 0, 2 * n, sr, (n.bit_length() - 1), 2 * n - sr)
    return head + body


def cmap_format12(mapping):
    groups = b"".join(struct.pack(">III", cp, cp, g) for cp, g in sorted(mapping.items()))
    return struct.pack(">HHIII", 12, 0, 16 + len(groups), 0, len(mapping)) + groups


def cmap_format6(mapping):
    first, last = min(mapping), max(mapping)
    ids = b"".join(struct.pack(">H", mapping.get(cp, 0)) for cp in range(first, last + 1))
    return struct.pack(">HHHHH", 6, 10 + len(ids), 0, first, last - first + 1) + ids


def cmap_format0(mapping):
    return struct.pack(">HHH", 0, 262, 0) + bytes(mapping.get(cp, 0) for cp in range(256))


def font(subtable, long_loca=False, glyphs=GLYPHS, platform=(3, 1)):
    glyf = b""
    loca = []
    for g in glyphs:
        loca.append(len(glyf))
        glyf += g + b"\0" * (len(g) % 2)
    loca.append(len(glyf))
    loca_bytes = b"".join(struct.pack(">I", o) if long_loca else struct.pack(">H", o // 2) for o in loca)
    head = struct.pack(">IIIIHHQQhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, 0, 900, 900, 0, 8, 2,
                       1 if long_loca else 0, 0)
    hhea = struct.pack(">Ihhh" + "H" + "hhh" + "hhh" + "hhhh" + "hH", 0x10000, 800, -200, 0, 600, 0, 0, 600, 1, 0, 0,
                       0, 0, 0, 0, 0, len(glyphs))
    hmtx = b"".join(struct.pack(">Hh", 600, 0) for _ in glyphs)
    maxp = struct.pack(">IH", 0x5000, len(glyphs))
    cmap = struct.pack(">HHHHI", 0, 1, platform[0], platform[1], 12) + subtable
    tables = {b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx, b"loca": loca_bytes,
              b"maxp": maxp}
    offset = 12 + 16 * len(tables)
    directory = b""
    data = b""
    for tag in sorted(tables):
        t = tables[tag] + b"\0" * (-len(tables[tag]) % 4)
        directory += struct.pack(">4sIII", tag, 0, offset + len(data), len(tables[tag]))
        data += t
    return struct.pack(">IHHHH", 0x10000, len(tables), 64, 2, 0) + directory + data


def main():
    os.makedirs(OUT, exist_ok=True)
    mapping = {cp: 1 + cp % 3 for cp in range(32, 127)}
    mapping[0xE9] = 3
    seeds = {
        "format4.ttf": font(cmap_format4(mapping)),
        "format4-long-loca.ttf": font(cmap_format4(mapping), long_loca=True),
        "format12.ttf": font(cmap_format12(mapping), platform=(3, 10)),
        "format6.ttf": font(cmap_format6(mapping), platform=(0, 3)),
        "format0.ttf": font(cmap_format0(mapping), platform=(0, 0)),
    }
    good = seeds["format4.ttf"]
    seeds["truncated.ttf"] = good[: len(good) // 2]
    seeds["cycle.ttf"] = font(cmap_format4(mapping), glyphs=GLYPHS[:3] + [composite([(3, 0, 0, None)])])
    seeds["past-glyphs.ttf"] = font(cmap_format4({cp: 9 for cp in range(32, 40)}))
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
