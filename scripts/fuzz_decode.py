#!/usr/bin/python3
"""Damaged image files through the program's own loader, beside three other readers.

    scripts/fuzz_decode.py --driver build-sanitize/tools/kf_open [--count N] [--seed S] [--jobs J]
                           [--out DIR] [--findings DIR] [--formats png,jpeg,...]

Makes intact seed files of the formats the open dialog reaches that a
writer here makes (camera RAW as DNG only; no IFF or Koala), and GIF and
WebP (from the photographs of python3-skimage's data folder, written with ImageMagick,
libvips, Pillow, the JPEG XR encoder and writers of its own), mutates them
by their structure, deterministically from the seed (every length and
header field the format's container holds set to 0, 1, its largest value,
off by one or two, a bit flipped; cuts at many lengths; zeroed and random
regions; flipped bits in the data), and opens each file through the
program's loader in the driver kf_open (tools/kf_open.cpp), one driver
process serving many files. A driver that dies (a signal, a sanitizer
report, an abort) or hangs past the bound is a finding: the file, the
report and the driver's output are kept, and a new driver takes the next
file.

ImageMagick, libvips and Pillow read the same files, each under a time and
memory bound; each either refuses a file or decodes it whole (a decode that
warns of corrupt or incomplete data counts as refused). The summary
(summary.json and summary.txt in --out) gives per format the files made,
the driver's deaths, its sanitizer reports and hangs, and the two lists of
disagreements that matter: files every other reader refuses but the program
opens, and files every other reader decodes whole but the program refuses or
opens as another picture (its pixels against its own decode of the intact
file where the others' pixels show the mutation kept the picture, else
against the others' pixels). Where the readers that decode a file whole
give different pictures of it (sizes, only some keeping the intact
picture, thumbnails or row means apart beyond their intact decodes), the
file is listed apart ("others-disagree"), not as a disagreement with the
program. "Every other reader" means those of the three
that read the intact seed of the file at the size the program reads it, at
least two of them. Debian's libvips reads BMP, Targa, PCX, SGI and
Photoshop files through ImageMagick's library (its magickload), so for
those formats its verdict follows ImageMagick's. Each finding
names the command that reproduces it and is copied, with its report, to
--findings/<format>/<kind>/.

Python's standard library only; the other readers are started as programs
(Pillow through Debian's python3).
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
# The real ImageMagick, not a stand-in that may come first in PATH.
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else shutil.which("convert") or "convert"
VIPS = shutil.which("vips") or "vips"
JXRENC = shutil.which("JxrEncApp") or "JxrEncApp"
SKIMAGE_DATA = "/usr/lib/python3/dist-packages/skimage/data"

# Seeds are at least 500 x 500: the program refuses smaller pictures. Not
# square, so that swapped sides show.
MIN_SIDE = 500
WIDTH, HEIGHT = 512, 500

# ---------------------------------------------------------------------------
# Seeds


def run(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(cmd), r.stderr.decode(errors="replace")[-600:]))
    return r.stdout


def read_ppm(path):
    """Width, height and RGB bytes of an 8-bit binary PPM."""
    data = open(path, "rb").read()
    tokens, pos = [], 2
    while len(tokens) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        tokens.append(int(data[start:pos]))
    return tokens[0], tokens[1], data[pos + 1:pos + 1 + tokens[0] * tokens[1] * 3]


def write_dng(path, w, h, rgb, layout="strips"):
    """A camera RAW file as cameras write DNG: an RGGB colour filter array of
    16-bit samples, with the camera's colour matrix and neutral. layout:
    "strips" (the raw picture in the first directory, in strips), "tiles"
    (in 128 x 128 tiles) or "preview" (a small RGB preview first, the raw
    picture in a sub-directory, as most cameras write it)."""
    cfa = bytearray(w * h * 2)
    for y in range(h):
        for x in range(w):
            c = (0 if x % 2 == 0 else 1) if y % 2 == 0 else (1 if x % 2 == 0 else 2)
            v = rgb[(y * w + x) * 3 + c]
            struct.pack_into("<H", cfa, (y * w + x) * 2, int(((v / 255.0) ** 2.2) * 60000) + 1000)
    out = bytearray(b"II*\0\0\0\0\0")

    def block(data):
        at = len(out)
        out.extend(data)
        if len(out) % 2:
            out.append(0)
        return at

    def directory(entries, next_ifd=0):
        """Writes one directory ((tag, type, values) entries) and its values;
        returns its offset."""
        packed = []
        for tag, typ, values in sorted(entries):
            fmt = {3: "H", 4: "I", 1: "B", 2: "B", 5: "II", 10: "ii", 13: "I"}[typ]
            if typ == 2:
                payload = values
            elif typ in (5, 10):
                payload = b"".join(struct.pack("<" + fmt, *v) for v in values)
            else:
                payload = b"".join(struct.pack("<" + fmt, v) for v in values)
            value = payload.ljust(4, b"\0") if len(payload) <= 4 else struct.pack("<I", block(payload))
            packed.append(struct.pack("<HHI", tag, typ, len(values)) + value)
        at = block(struct.pack("<H", len(packed)) + b"".join(packed) + struct.pack("<I", next_ifd))
        return at

    raw = [(254, 4, [0]), (256, 4, [w]), (257, 4, [h]), (258, 3, [16]), (259, 3, [1]), (262, 3, [32803]),
           (277, 3, [1]), (284, 3, [1]), (33421, 3, [2, 2]), (33422, 1, [0, 1, 1, 2]), (50714, 3, [1000]),
           (50717, 3, [61000])]
    if layout == "tiles":
        tile = 128
        offsets, counts = [], []
        for ty in range(0, h, tile):
            for tx in range(0, w, tile):
                t = bytearray(tile * tile * 2)
                for y in range(ty, min(h, ty + tile)):
                    n = min(w, tx + tile) - tx
                    t[(y - ty) * tile * 2:(y - ty) * tile * 2 + n * 2] = cfa[(y * w + tx) * 2:(y * w + tx + n) * 2]
                offsets.append(block(t))
                counts.append(len(t))
        raw += [(322, 4, [tile]), (323, 4, [tile]), (324, 4, offsets), (325, 4, counts)]
    else:
        rows = 64
        offsets = [block(cfa[y * w * 2:min(h, y + rows) * w * 2]) for y in range(0, h, rows)]
        raw += [(273, 4, offsets), (278, 4, [rows]),
                (279, 4, [(min(h, y + rows) - y) * w * 2 for y in range(0, h, rows)])]
    camera = [(271, 2, b"Keenframe\0"), (272, 2, b"Damage test\0"), (274, 3, [1]), (50706, 1, [1, 4, 0, 0]),
              (50708, 2, b"Keenframe Damage test\0"),
              (50721, 10, [(8000, 10000), (-2000, 10000), (-1000, 10000), (-3000, 10000), (11000, 10000),
                           (2000, 10000), (-500, 10000), (1500, 10000), (6000, 10000)]),
              (50728, 5, [(5, 10), (10, 10), (7, 10)]), (50778, 3, [21])]
    if layout == "preview":
        pw, ph = w // 8, h // 8
        small = bytes(rgb[((y * 8) * w + x * 8) * 3 + c] for y in range(ph) for x in range(pw) for c in range(3))
        sub = directory(raw)
        first = directory(camera + [(254, 4, [1]), (256, 4, [pw]), (257, 4, [ph]), (258, 3, [8, 8, 8]),
                                    (259, 3, [1]), (262, 3, [2]), (273, 4, [block(small)]), (277, 3, [3]),
                                    (278, 4, [ph]), (279, 4, [len(small)]), (330, 4, [sub])])
    else:
        first = directory(camera + raw)
    struct.pack_into("<I", out, 4, first)
    with open(path, "wb") as f:
        f.write(out)


def write_exr(path, w, h, rgb, tiled):
    """An uncompressed OpenEXR file of half floats (B, G, R), in scan lines
    or in 64 x 64 tiles; ImageMagick writes the compressed scan-line kind."""
    def attr(name, typ, value):
        return name.encode() + b"\0" + typ.encode() + b"\0" + struct.pack("<i", len(value)) + value

    chlist = b"".join(c + b"\0" + struct.pack("<iB3xii", 1, 0, 1, 1) for c in (b"B", b"G", b"R")) + b"\0"
    header = attr("channels", "chlist", chlist)
    header += attr("compression", "compression", b"\0")
    header += attr("dataWindow", "box2i", struct.pack("<4i", 0, 0, w - 1, h - 1))
    header += attr("displayWindow", "box2i", struct.pack("<4i", 0, 0, w - 1, h - 1))
    header += attr("lineOrder", "lineOrder", b"\0")
    header += attr("pixelAspectRatio", "float", struct.pack("<f", 1.0))
    header += attr("screenWindowCenter", "v2f", struct.pack("<ff", 0, 0))
    header += attr("screenWindowWidth", "float", struct.pack("<f", 1.0))
    tile = 64
    if tiled:
        header += attr("tiles", "tiledesc", struct.pack("<IIB", tile, tile, 0))
    header += b"\0"
    lut = [struct.pack("<e", (v / 255.0) ** 2.2) for v in range(256)]

    def line(y, x0, x1):
        out = bytearray()
        for c in (2, 1, 0):
            out += b"".join(lut[rgb[(y * w + x) * 3 + c]] for x in range(x0, x1))
        return out

    chunks = []
    if tiled:
        for ty in range((h + tile - 1) // tile):
            for tx in range((w + tile - 1) // tile):
                x0, y0 = tx * tile, ty * tile
                x1, y1 = min(w, x0 + tile), min(h, y0 + tile)
                body = b"".join(line(y, x0, x1) for y in range(y0, y1))
                chunks.append(struct.pack("<5i", tx, ty, 0, 0, len(body)) + body)
    else:
        for y in range(h):
            body = line(y, 0, w)
            chunks.append(struct.pack("<2i", y, len(body)) + body)
    magic = struct.pack("<iI", 20000630, 2 | (0x200 if tiled else 0))
    pos = len(magic) + len(header) + 8 * len(chunks)
    table = bytearray()
    for c in chunks:
        table += struct.pack("<Q", pos)
        pos += len(c)
    with open(path, "wb") as f:
        f.write(magic + header + bytes(table) + b"".join(chunks))


# name, format key, ending, how it is made: ("im", args before the output) |
# ("vips", options) | ("pil", save code) | ("jxr", encoder args) | own writers.
SEED_TABLE = [
    ("png-rgb8", "png", "png", ("im", [])),
    ("png-rgba16", "png", "png", ("im-alpha", ["-depth", "16"])),
    ("png-grey", "png", "png", ("im-grey", [])),
    ("png-palette", "png", "png", ("im", ["-colors", "200"], "PNG8")),
    ("png-interlaced", "png", "png", ("im", ["-interlace", "PNG"])),
    ("jpeg-baseline", "jpeg", "jpg", ("im", ["-quality", "90", "-sampling-factor", "2x2"])),
    ("jpeg-progressive", "jpeg", "jpg", ("im", ["-interlace", "JPEG", "-quality", "85"])),
    ("jpeg-444", "jpeg", "jpg", ("im", ["-quality", "95", "-sampling-factor", "1x1"])),
    ("jpeg-grey", "jpeg", "jpg", ("im-grey", [])),
    ("jpeg-pillow-restart", "jpeg", "jpg", ("pil", "im.save(out, 'JPEG', quality=88, optimize=True)")),
    ("tiff-strips", "tiff", "tif", ("im", ["-compress", "none"])),
    ("tiff-lzw", "tiff", "tif", ("im", ["-compress", "LZW", "-define", "tiff:predictor=2"])),
    ("tiff-deflate", "tiff", "tif", ("im", ["-compress", "Zip"])),
    ("tiff-packbits", "tiff", "tif", ("im", ["-compress", "RLE"])),
    ("tiff-tiles", "tiff", "tif", ("im", ["-compress", "Zip", "-define", "tiff:tile-geometry=128x128"])),
    ("tiff-16bit", "tiff", "tif", ("im", ["-depth", "16", "-compress", "LZW"])),
    ("tiff-planar", "tiff", "tif", ("im", ["-interlace", "plane", "-compress", "none"])),
    ("tiff-vips-jpeg", "tiff", "tif", ("vips", "[compression=jpeg,tile,tile-width=128,tile-height=128]")),
    ("bmp-v5", "bmp", "bmp", ("im", [])),
    ("bmp-24", "bmp", "bmp", ("im", [], "BMP3")),
    # ImageMagick codes a palette BMP3 as RLE8 unless told otherwise: bmp-8
    # is run-length coded like bmp-rle8, bmp-8-plain uncompressed.
    ("bmp-8", "bmp", "bmp", ("im", ["-colors", "256", "-type", "Palette"], "BMP3")),
    ("bmp-8-plain", "bmp", "bmp", ("im", ["-colors", "256", "-type", "Palette", "-compress", "None"], "BMP3")),
    ("bmp-rle8", "bmp", "bmp", ("im", ["-colors", "256", "-type", "Palette", "-compress", "RLE"], "BMP3")),
    ("bmp-pillow", "bmp", "bmp", ("pil", "im.save(out, 'BMP')")),
    ("gif", "gif", "gif", ("im", [])),
    ("gif-interlaced", "gif", "gif", ("im", ["-interlace", "GIF"])),
    ("psd", "psd", "psd", ("im", [])),
    ("psd-raw16", "psd", "psd", ("im", ["-depth", "16", "-compress", "none"])),
    ("tga", "tga", "tga", ("im", ["-compress", "none"])),
    ("tga-rle", "tga", "tga", ("im", ["-compress", "RLE"])),
    ("pcx", "pcx", "pcx", ("im", [])),
    ("pcx-palette", "pcx", "pcx", ("im", ["-colors", "256", "-type", "Palette"])),
    ("ppm", "pnm", "ppm", ("im", [])),
    ("ppm-16", "pnm", "ppm", ("im", ["-depth", "16"])),
    ("pgm", "pnm", "pgm", ("im-grey", [])),
    ("pbm", "pnm", "pbm", ("im", ["-monochrome"])),
    ("ppm-ascii", "pnm", "ppm", ("im", ["-compress", "none"])),
    ("sgi-rle", "sgi", "sgi", ("im", ["-compress", "RLE"])),
    ("sgi-raw", "sgi", "sgi", ("im", ["-compress", "none"])),
    ("webp-lossy", "webp", "webp", ("im", ["-quality", "80"])),
    ("webp-lossless", "webp", "webp", ("im", ["-define", "webp:lossless=true"])),
    ("webp-alpha", "webp", "webp", ("vips", "[Q=80]", "alpha")),
    ("jp2", "jp2", "jp2", ("im", ["-quality", "40"])),
    ("j2k", "jp2", "j2k", ("im", ["-quality", "40"])),
    ("jxr", "jxr", "jxr", ("jxr", ["-q", "0.8"])),
    ("jxr-lossless", "jxr", "jxr", ("jxr", [])),
    ("exr-zip", "exr", "exr", ("im", ["-depth", "16"])),
    ("exr-piz", "exr", "exr", ("im", ["-compress", "Piz"])),
    ("exr-zips", "exr", "exr", ("im", ["-compress", "ZipS"])),
    ("exr-pxr24", "exr", "exr", ("im", ["-compress", "Pxr24"])),
    ("exr-scanline", "exr", "exr", ("exr", False)),
    ("exr-tiled", "exr", "exr", ("exr", True)),
    ("hdr", "hdr", "hdr", ("im", [])),
    ("pfm", "pfm", "pfm", ("im", [])),
    ("pcd", "pcd", "pcd", ("im", [])),
    ("pict", "pict", "pct", ("im", [])),
    ("pict-palette", "pict", "pct", ("im", ["-colors", "256", "-type", "Palette"])),
    ("dng", "dng", "dng", ("dng", "strips")),
    ("dng-tiles", "dng", "dng", ("dng", "tiles")),
    ("dng-preview", "dng", "dng", ("dng", "preview")),
]


def make_seeds(folder, formats):
    """Writes the seed files; returns [(name, format, path)] of those made and
    [(name, why)] of those that could not be made."""
    os.makedirs(folder, exist_ok=True)
    src = os.path.join(SKIMAGE_DATA, "astronaut.png")
    if not os.path.exists(src):
        raise SystemExit("fuzz_decode: %s is missing (python3-skimage)" % src)
    base = os.path.join(folder, "base.png")
    geometry = "%dx%d+0+6" % (WIDTH, HEIGHT)
    run([CONVERT, src, "-crop", geometry, "+repage", "-strip", base])
    grey = os.path.join(folder, "base-grey.png")
    run([CONVERT, os.path.join(SKIMAGE_DATA, "camera.png"), "-crop", geometry, "+repage", "-strip", grey])
    alpha = os.path.join(folder, "base-alpha.png")
    run([CONVERT, base, "(", "-size", "%dx%d" % (HEIGHT, WIDTH), "gradient:white-gray20", "-rotate", "90", ")",
         "-alpha", "off", "-compose", "CopyOpacity", "-composite", alpha])
    ppm = os.path.join(folder, "base.ppm")
    run([CONVERT, base, ppm])
    w, h, rgb = read_ppm(ppm)
    made, failed = [], []
    for entry in SEED_TABLE:
        name, fmt, ending, how = entry
        if formats and fmt not in formats:
            continue
        out = os.path.join(folder, "%s.%s" % (name, ending))
        try:
            kind = how[0]
            if kind in ("im", "im-grey", "im-alpha"):
                source = {"im": base, "im-grey": grey, "im-alpha": alpha}[kind]
                prefix = (how[2] + ":") if len(how) > 2 else ""
                run([CONVERT, source] + how[1] + [prefix + out])
            elif kind == "vips":
                source = alpha if len(how) > 2 else base
                run([VIPS, "copy", source, out + how[1]])
            elif kind == "pil":
                code = "from PIL import Image\nimport sys\nim = Image.open(sys.argv[1]).convert('RGB')\nout = sys.argv[2]\n"
                run([PYTHON, "-c", code + how[1], base, out])
            elif kind == "jxr":
                bmp = os.path.join(folder, "jxr-input.bmp")
                run([CONVERT, base, "BMP3:" + bmp])
                run([JXRENC, "-i", bmp, "-o", out] + how[1])
            elif kind == "exr":
                write_exr(out, w, h, rgb, how[1])
            elif kind == "dng":
                write_dng(out, w, h, rgb, how[1])
            made.append((name, fmt, out))
        except Exception as e:  # a writer missing here: that seed is left out and named
            failed.append((name, str(e)[:300]))
    return made, failed


# ---------------------------------------------------------------------------
# Structure: the fields and regions of each format's container
#
# A field is (offset, size in bytes, "big"/"little", label); a text field is
# (offset, length, label) of an ASCII number; a region is (offset, length,
# label) of data. fix(data) repairs checksums after a mutation (PNG's CRC),
# so that a mutation reaches the parser behind the checksum.


class Layout:
    def __init__(self):
        self.fields, self.texts, self.regions = [], [], []
        self.fix = None

    def f(self, off, size, order, label, data):
        if 0 <= off and off + size <= len(data):
            self.fields.append((off, size, order, label))

    def r(self, off, length, label, data):
        length = min(length, len(data) - off)
        if off >= 0 and length > 0:
            self.regions.append((off, length, label))


def u(data, off, size, order):
    return int.from_bytes(data[off:off + size], order) if off + size <= len(data) else 0


def parse_png(d):
    L = Layout()
    pos = 8
    while pos + 8 <= len(d):
        n, typ = u(d, pos, 4, "big"), d[pos + 4:pos + 8].decode("latin-1")
        L.f(pos, 4, "big", "%s.length" % typ, d)
        L.f(pos + 4, 4, "big", "%s.type" % typ, d)
        body = pos + 8
        if typ == "IHDR":
            for off, size, name in ((0, 4, "width"), (4, 4, "height"), (8, 1, "depth"), (9, 1, "colour"),
                                    (10, 1, "compression"), (11, 1, "filter"), (12, 1, "interlace")):
                L.f(body + off, size, "big", "IHDR." + name, d)
        elif typ == "IDAT":
            L.f(body, 2, "big", "IDAT.zlib-header", d)
            L.r(body + 2, n - 2, "IDAT", d)
        elif typ in ("PLTE", "tRNS", "sBIT", "bKGD"):
            L.r(body, n, typ, d)
            L.f(body, 1, "big", typ + ".first", d)
        elif typ in ("pHYs", "gAMA", "cHRM"):
            L.f(body, 4, "big", typ + ".value", d)
        L.f(body + n, 4, "big", "%s.crc" % typ, d)
        if typ == "IEND" or n > len(d):
            break
        pos = body + n + 4

    def fix(data):
        pos = 8
        while pos + 12 <= len(data):
            n = u(data, pos, 4, "big")
            if pos + 12 + n > len(data):
                break
            crc = zlib.crc32(bytes(data[pos + 4:pos + 8 + n])) & 0xFFFFFFFF
            data[pos + 8 + n:pos + 12 + n] = struct.pack(">I", crc)
            pos += 12 + n
    L.fix = fix
    return L


def parse_jpeg(d):
    L = Layout()
    pos = 2
    while pos + 4 <= len(d):
        if d[pos] != 0xFF:
            break
        marker = d[pos + 1]
        if marker == 0xFF:
            pos += 1
            continue
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            pos += 2
            continue
        if marker == 0xD9:
            break
        n = u(d, pos + 2, 2, "big")
        name = "%02X" % marker
        names = {0xC0: "SOF0", 0xC1: "SOF1", 0xC2: "SOF2", 0xC4: "DHT", 0xDB: "DQT", 0xDA: "SOS", 0xDD: "DRI",
                 0xE0: "APP0", 0xE1: "APP1", 0xEE: "APP14", 0xFE: "COM"}
        name = names.get(marker, "M" + name)
        L.f(pos + 1, 1, "big", name + ".marker", d)
        L.f(pos + 2, 2, "big", name + ".length", d)
        body = pos + 4
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            L.f(body, 1, "big", name + ".precision", d)
            L.f(body + 1, 2, "big", name + ".height", d)
            L.f(body + 3, 2, "big", name + ".width", d)
            L.f(body + 5, 1, "big", name + ".components", d)
            for c in range(min(4, u(d, body + 5, 1, "big"))):
                L.f(body + 6 + 3 * c, 1, "big", "%s.c%d.id" % (name, c), d)
                L.f(body + 7 + 3 * c, 1, "big", "%s.c%d.sampling" % (name, c), d)
                L.f(body + 8 + 3 * c, 1, "big", "%s.c%d.table" % (name, c), d)
        elif marker == 0xC4:
            p = body
            while p + 17 <= pos + 2 + n:
                L.f(p, 1, "big", "DHT.class-id", d)
                for k in (0, 1, 7, 15):
                    L.f(p + 1 + k, 1, "big", "DHT.count%d" % (k + 1), d)
                total = sum(d[p + 1:p + 17])
                L.r(p + 17, total, "DHT.values", d)
                p += 17 + total
        elif marker == 0xDB:
            L.f(body, 1, "big", "DQT.precision-id", d)
            L.r(body + 1, n - 3, "DQT.values", d)
        elif marker == 0xDD:
            L.f(body, 2, "big", "DRI.interval", d)
        elif marker == 0xDA:
            k = u(d, body, 1, "big")
            L.f(body, 1, "big", "SOS.components", d)
            for c in range(min(4, k)):
                L.f(body + 1 + 2 * c, 1, "big", "SOS.c%d.id" % c, d)
                L.f(body + 2 + 2 * c, 1, "big", "SOS.c%d.tables" % c, d)
            for off, label in ((1 + 2 * k, "Ss"), (2 + 2 * k, "Se"), (3 + 2 * k, "AhAl")):
                L.f(body + off, 1, "big", "SOS." + label, d)
            # The entropy-coded data up to the next marker (not a stuffed
            # byte or a restart marker).
            p = pos + 2 + n
            start = p
            while p + 1 < len(d):
                if d[p] == 0xFF and d[p + 1] != 0 and not 0xD0 <= d[p + 1] <= 0xD7:
                    break
                p += 1
            L.r(start, p - start, "scan", d)
            pos = p
            continue
        elif marker in (0xE0, 0xE1, 0xEE, 0xFE):
            L.r(body, n - 2, name, d)
        pos += 2 + n
    return L


TIFF_TYPES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 16: 8}


def parse_tiff(d):
    L = Layout()
    if len(d) < 8 or d[:2] not in (b"II", b"MM"):
        return L
    order = "little" if d[:2] == b"II" else "big"
    L.f(0, 2, order, "byte-order", d)
    L.f(2, 2, order, "magic", d)
    L.f(4, 4, order, "first-IFD", d)
    seen = set()
    todo = [(u(d, 4, 4, order), "IFD0")]
    while todo and len(seen) < 8:
        ifd, name = todo.pop(0)
        if ifd in seen or ifd + 2 > len(d) or ifd == 0:
            continue
        seen.add(ifd)
        count = u(d, ifd, 2, order)
        L.f(ifd, 2, order, name + ".count", d)
        offsets, counts = [], []
        for i in range(min(count, 200)):
            e = ifd + 2 + 12 * i
            if e + 12 > len(d):
                break
            tag, typ, n = u(d, e, 2, order), u(d, e + 2, 2, order), u(d, e + 4, 4, order)
            L.f(e, 2, order, "%s.tag%d.id" % (name, tag), d)
            L.f(e + 2, 2, order, "%s.tag%d.type" % (name, tag), d)
            L.f(e + 4, 4, order, "%s.tag%d.count" % (name, tag), d)
            size = TIFF_TYPES.get(typ, 1)
            inline = n * size <= 4
            value_at = e + 8 if inline else u(d, e + 8, 4, order)
            if inline:
                L.f(e + 8, min(4, max(size, 1)) if size in (2, 4) else 4, order, "%s.tag%d.value" % (name, tag), d)
            else:
                L.f(e + 8, 4, order, "%s.tag%d.offset" % (name, tag), d)
                for k in range(min(n, 3)):
                    if size in (2, 4):
                        L.f(value_at + k * size, size, order, "%s.tag%d[%d]" % (name, tag, k), d)
            if typ in (3, 4) and value_at + n * size <= len(d):
                values = [u(d, value_at + k * size, size, order) for k in range(min(n, 4096))]
                if tag in (273, 324, 0xBCC0):
                    offsets = values
                elif tag in (279, 325, 0xBCC1):
                    counts = values
                elif tag in (330, 34665):
                    todo.extend((v, "%s.sub%d" % (name, tag)) for v in values[:4])
        for k, (o, c) in enumerate(zip(offsets, counts)):
            L.r(o, c, "%s.data%d" % (name, k), d)
        nxt = ifd + 2 + 12 * count
        L.f(nxt, 4, order, name + ".next", d)
        todo.append((u(d, nxt, 4, order), name + "+"))
    return L


def parse_jxr(d):
    L = parse_tiff(d)
    # The codestream's own header behind "WMPHOTO": its flags and sizes.
    at = d.find(b"WMPHOTO\0")
    if at >= 0:
        for k in range(8, 24):
            L.f(at + k, 1, "big", "codestream+%d" % k, d)
        L.f(at + 12, 4, "big", "codestream.width-1", d)
        L.f(at + 16, 4, "big", "codestream.height-1", d)
    return L


def parse_bmp(d):
    L = Layout()
    for off, size, name in ((0, 2, "magic"), (2, 4, "file-size"), (6, 4, "reserved"), (10, 4, "data-offset"),
                            (14, 4, "header-size"), (18, 4, "width"), (22, 4, "height"), (26, 2, "planes"),
                            (28, 2, "bits"), (30, 4, "compression"), (34, 4, "image-size"), (38, 4, "xppm"),
                            (46, 4, "colours-used"), (50, 4, "colours-important")):
        L.f(off, size, "little", name, d)
    hs = u(d, 14, 4, "little")
    if hs >= 52:
        for k, name in enumerate(("red-mask", "green-mask", "blue-mask", "alpha-mask")):
            L.f(54 + 4 * k, 4, "little", name, d)
    L.r(14 + hs, u(d, 10, 4, "little") - 14 - hs, "palette", d)
    L.r(u(d, 10, 4, "little"), len(d), "pixels", d)
    return L


def parse_tga(d):
    L = Layout()
    for off, size, name in ((0, 1, "id-length"), (1, 1, "map-type"), (2, 1, "image-type"), (3, 2, "map-first"),
                            (5, 2, "map-length"), (7, 1, "map-depth"), (8, 2, "x-origin"), (10, 2, "y-origin"),
                            (12, 2, "width"), (14, 2, "height"), (16, 1, "depth"), (17, 1, "descriptor")):
        L.f(off, size, "little", name, d)
    if d[-18:-2] == b"TRUEVISION-XFILE":
        L.f(len(d) - 26, 4, "little", "extension-offset", d)
        L.f(len(d) - 22, 4, "little", "developer-offset", d)
    L.r(18 + d[0] if d else 18, len(d), "pixels", d)
    return L


def parse_pcx(d):
    L = Layout()
    for off, size, name in ((0, 1, "manufacturer"), (1, 1, "version"), (2, 1, "encoding"), (3, 1, "bits"),
                            (4, 2, "xmin"), (6, 2, "ymin"), (8, 2, "xmax"), (10, 2, "ymax"), (12, 2, "hdpi"),
                            (65, 1, "planes"), (66, 2, "bytes-per-line"), (68, 2, "palette-info")):
        L.f(off, size, "little", name, d)
    L.r(128, len(d), "pixels", d)
    if len(d) > 769 and d[-769] == 0x0C:
        L.f(len(d) - 769, 1, "little", "vga-palette-marker", d)
    return L


def parse_sgi(d):
    L = Layout()
    for off, size, name in ((0, 2, "magic"), (2, 1, "storage"), (3, 1, "bytes-per-channel"), (4, 2, "dimension"),
                            (6, 2, "xsize"), (8, 2, "ysize"), (10, 2, "zsize"), (12, 4, "pixmin"), (16, 4, "pixmax"),
                            (104, 4, "colormap")):
        L.f(off, size, "big", name, d)
    if len(d) > 3 and d[2] == 1:
        rows = u(d, 8, 2, "big") * max(1, u(d, 10, 2, "big"))
        for k in (0, 1, rows // 2, rows - 1):
            L.f(512 + 4 * k, 4, "big", "start[%d]" % k, d)
            L.f(512 + 4 * rows + 4 * k, 4, "big", "length[%d]" % k, d)
        L.r(512 + 8 * rows, len(d), "rows", d)
    else:
        L.r(512, len(d), "pixels", d)
    return L


def parse_psd(d):
    L = Layout()
    for off, size, name in ((0, 4, "signature"), (4, 2, "version"), (12, 2, "channels"), (14, 4, "height"),
                            (18, 4, "width"), (22, 2, "depth"), (24, 2, "mode")):
        L.f(off, size, "big", name, d)
    pos = 26
    for section in ("colour-mode", "resources", "layers"):
        n = u(d, pos, 4, "big")
        L.f(pos, 4, "big", section + ".length", d)
        if section == "resources":
            p, end = pos + 4, pos + 4 + n
            k = 0
            while p + 12 <= end and k < 12:
                L.f(p + 4, 2, "big", "resource%d.id" % k, d)
                name_len = d[p + 6]
                L.f(p + 6, 1, "big", "resource%d.name-length" % k, d)
                q = p + 6 + ((name_len + 2) & ~1)
                L.f(q, 4, "big", "resource%d.size" % k, d)
                p = q + 4 + ((u(d, q, 4, "big") + 1) & ~1)
                k += 1
        elif section == "layers" and n >= 4:
            L.f(pos + 4, 4, "big", "layers.info-length", d)
            L.f(pos + 8, 2, "big", "layers.count", d)
            L.r(pos + 10, n - 6, "layers.records", d)
        pos += 4 + n
    L.f(pos, 2, "big", "image.compression", d)
    if u(d, pos, 2, "big") == 1:
        rows = u(d, 12, 2, "big") * u(d, 14, 4, "big")
        for k in (0, 1, rows // 2, rows - 1):
            L.f(pos + 2 + 2 * k, 2, "big", "row-length[%d]" % k, d)
        L.r(pos + 2 + 2 * rows, len(d), "image.data", d)
    else:
        L.r(pos + 2, len(d), "image.data", d)
    return L


def parse_riff(d):
    L = Layout()
    L.f(0, 4, "big", "RIFF", d)
    L.f(4, 4, "little", "RIFF.size", d)
    L.f(8, 4, "big", "WEBP", d)
    pos = 12
    while pos + 8 <= len(d):
        typ = d[pos:pos + 4].decode("latin-1")
        n = u(d, pos + 4, 4, "little")
        L.f(pos, 4, "big", typ + ".fourcc", d)
        L.f(pos + 4, 4, "little", typ + ".size", d)
        body = pos + 8
        if typ == "VP8 ":
            L.f(body, 3, "little", "VP8.frame-tag", d)
            L.f(body + 3, 3, "big", "VP8.start-code", d)
            L.f(body + 6, 2, "little", "VP8.width", d)
            L.f(body + 8, 2, "little", "VP8.height", d)
            L.r(body + 10, n - 10, "VP8.data", d)
        elif typ == "VP8L":
            L.f(body, 1, "little", "VP8L.signature", d)
            L.f(body + 1, 4, "little", "VP8L.size-bits", d)
            L.r(body + 5, n - 5, "VP8L.data", d)
        elif typ == "VP8X":
            L.f(body, 1, "little", "VP8X.flags", d)
            L.f(body + 4, 3, "little", "VP8X.width-1", d)
            L.f(body + 7, 3, "little", "VP8X.height-1", d)
        elif typ == "ALPH":
            L.f(body, 1, "little", "ALPH.header", d)
            L.r(body + 1, n - 1, "ALPH.data", d)
        pos = body + n + (n & 1)
    return L


def parse_gif(d):
    L = Layout()
    for off, size, name in ((0, 6, "signature"), (6, 2, "width"), (8, 2, "height"), (10, 1, "flags"),
                            (11, 1, "background"), (12, 1, "aspect")):
        L.f(off, size, "little", name, d)
    pos = 13
    if len(d) > 10 and d[10] & 0x80:
        size = 3 << ((d[10] & 7) + 1)
        L.r(13, size, "global-colours", d)
        pos += size
    blocks = 0
    while pos < len(d) and blocks < 64:
        kind = d[pos]
        if kind == 0x3B:
            L.f(pos, 1, "little", "trailer", d)
            break
        if kind == 0x21:
            L.f(pos + 1, 1, "little", "extension.label", d)
            pos += 2
        elif kind == 0x2C:
            for off, size, name in ((1, 2, "left"), (3, 2, "top"), (5, 2, "width"), (7, 2, "height"),
                                    (9, 1, "flags")):
                L.f(pos + off, size, "little", "image." + name, d)
            flags = d[pos + 9] if pos + 9 < len(d) else 0
            pos += 10
            if flags & 0x80:
                pos += 3 << ((flags & 7) + 1)
            L.f(pos, 1, "little", "image.lzw-code-size", d)
            pos += 1
        else:
            break
        start, k = pos, 0
        while pos < len(d) and d[pos]:
            if k < 4 or k % 97 == 0:
                L.f(pos, 1, "little", "sub-block%d.size" % k, d)
            pos += d[pos] + 1
            k += 1
        L.r(start, pos - start, "sub-blocks", d)
        pos += 1
        blocks += 1
    return L


def parse_exr(d):
    L = Layout()
    L.f(0, 4, "little", "magic", d)
    L.f(4, 4, "little", "version", d)
    pos = 8
    tiled = u(d, 4, 4, "little") & 0x200
    width = height = 0
    lines_per_chunk = 1
    tile = (0, 0)
    while pos < len(d) and d[pos] != 0:
        name_end = d.find(b"\0", pos)
        type_end = d.find(b"\0", name_end + 1)
        if name_end < 0 or type_end < 0:
            break
        name = d[pos:name_end].decode("latin-1")
        L.f(pos, 1, "little", name + ".name", d)
        size_at = type_end + 1
        n = u(d, size_at, 4, "little")
        L.f(size_at, 4, "little", name + ".size", d)
        v = size_at + 4
        if name in ("dataWindow", "displayWindow"):
            for k, c in enumerate(("xMin", "yMin", "xMax", "yMax")):
                L.f(v + 4 * k, 4, "little", "%s.%s" % (name, c), d)
            if name == "dataWindow":
                width = u(d, v + 8, 4, "little") - u(d, v, 4, "little") + 1
                height = u(d, v + 12, 4, "little") - u(d, v + 4, 4, "little") + 1
        elif name == "compression":
            L.f(v, 1, "little", "compression", d)
            lines_per_chunk = {0: 1, 1: 1, 2: 1, 3: 16, 5: 16, 4: 32, 6: 32, 7: 32}.get(d[v], 1)
        elif name == "lineOrder":
            L.f(v, 1, "little", "lineOrder", d)
        elif name == "tiles":
            L.f(v, 4, "little", "tiles.xSize", d)
            L.f(v + 4, 4, "little", "tiles.ySize", d)
            L.f(v + 8, 1, "little", "tiles.mode", d)
            tile = (u(d, v, 4, "little"), u(d, v + 4, 4, "little"))
        elif name == "channels":
            p, k = v, 0
            while p < v + n and d[p] != 0 and k < 4:
                e = d.find(b"\0", p)
                L.f(e + 1, 4, "little", "channel%d.type" % k, d)
                L.f(e + 9, 4, "little", "channel%d.xSampling" % k, d)
                L.f(e + 13, 4, "little", "channel%d.ySampling" % k, d)
                p = e + 17
                k += 1
        pos = v + n
    table = pos + 1
    if tiled and tile[0] > 0 and tile[1] > 0:
        chunks = ((width + tile[0] - 1) // tile[0]) * ((height + tile[1] - 1) // tile[1])
    else:
        chunks = (height + lines_per_chunk - 1) // max(1, lines_per_chunk)
    chunks = max(0, min(chunks, 100000))
    for k in sorted({0, 1, chunks // 2, chunks - 1}):
        if 0 <= k < chunks:
            L.f(table + 8 * k, 8, "little", "offset[%d]" % k, d)
            at = u(d, table + 8 * k, 8, "little")
            if at < len(d):
                head = 20 if tiled else 8
                L.f(at, 4, "little", "chunk%d.%s" % (k, "tx" if tiled else "y"), d)
                L.f(at + head - 4, 4, "little", "chunk%d.size" % k, d)
    L.r(table + 8 * chunks, len(d), "chunks", d)
    return L


def parse_jp2(d):
    L = Layout()
    code_start = 0
    if d[4:8] == b"jP  ":
        def boxes(pos, end, depth):
            nonlocal code_start
            while pos + 8 <= end:
                n, typ = u(d, pos, 4, "big"), d[pos + 4:pos + 8].decode("latin-1")
                L.f(pos, 4, "big", typ + ".length", d)
                L.f(pos + 4, 4, "big", typ + ".type", d)
                head = 8
                if n == 1:
                    n, head = u(d, pos + 8, 8, "big"), 16
                elif n == 0:
                    n = end - pos
                if typ == "jp2h" and depth == 0:
                    boxes(pos + head, pos + n, 1)
                elif typ == "ihdr":
                    for off, size, name in ((0, 4, "height"), (4, 4, "width"), (8, 2, "components"),
                                            (10, 1, "bpc"), (11, 1, "compression")):
                        L.f(pos + head + off, size, "big", "ihdr." + name, d)
                elif typ == "colr":
                    L.f(pos + head, 1, "big", "colr.method", d)
                    L.f(pos + head + 3, 4, "big", "colr.enumcs", d)
                elif typ == "jp2c":
                    code_start = pos + head
                if n <= 0:
                    break
                pos += n
        boxes(0, len(d), 0)
    pos = code_start + 2
    tiles = 0
    while pos + 4 <= len(d):
        if d[pos] != 0xFF:
            break
        m = d[pos + 1]
        if m == 0xD9:
            break
        n = u(d, pos + 2, 2, "big")
        name = {0x51: "SIZ", 0x52: "COD", 0x5C: "QCD", 0x5D: "QCC", 0x53: "COC", 0x64: "COM", 0x90: "SOT",
                0x55: "TLM", 0x58: "PLT", 0x93: "SOD"}.get(m, "M%02X" % m)
        L.f(pos + 1, 1, "big", name + ".marker", d)
        if m == 0x93:
            break
        L.f(pos + 2, 2, "big", name + ".length", d)
        b = pos + 4
        if m == 0x51:
            for off, size, f in ((0, 2, "Rsiz"), (2, 4, "Xsiz"), (6, 4, "Ysiz"), (10, 4, "XOsiz"), (14, 4, "YOsiz"),
                                 (18, 4, "XTsiz"), (22, 4, "YTsiz"), (26, 4, "XTOsiz"), (30, 4, "YTOsiz"),
                                 (34, 2, "Csiz"), (36, 1, "Ssiz0"), (37, 1, "XRsiz0"), (38, 1, "YRsiz0")):
                L.f(b + off, size, "big", "SIZ." + f, d)
        elif m == 0x52:
            for off, size, f in ((0, 1, "Scod"), (1, 1, "progression"), (2, 2, "layers"), (4, 1, "mct"),
                                 (5, 1, "levels"), (6, 1, "cb-width"), (7, 1, "cb-height"), (8, 1, "cb-style"),
                                 (9, 1, "transform")):
                L.f(b + off, size, "big", "COD." + f, d)
        elif m == 0x5C:
            L.f(b, 1, "big", "QCD.Sqcd", d)
            L.r(b + 1, n - 3, "QCD.values", d)
        elif m == 0x90:
            L.f(b, 2, "big", "SOT.Isot", d)
            L.f(b + 2, 4, "big", "SOT.Psot", d)
            L.f(b + 6, 1, "big", "SOT.TPsot", d)
            L.f(b + 7, 1, "big", "SOT.TNsot", d)
            psot = u(d, b + 2, 4, "big")
            sod = pos + 2 + n
            L.r(sod + 2, psot - (sod + 2 - pos), "tile%d.data" % tiles, d)
            tiles += 1
            if psot <= 0 or tiles > 64:
                break
            pos += psot
            continue
        pos += 2 + n
    return L


NUMBER = re.compile(rb"[-+]?[0-9]+(\.[0-9]+)?")


def parse_text_header(d, header_end, label):
    L = Layout()
    k = 0
    for m in NUMBER.finditer(d[:header_end]):
        L.texts.append((m.start(), m.end() - m.start(), "%s.number%d" % (label, k)))
        k += 1
    L.r(header_end, len(d), "data", d)
    return L


def parse_pnm(d):
    # Magic, then width, height (and maxval) as text.
    end, tokens, pos = 0, 0, 2
    want = 2 if d[1:2] in (b"1", b"4") else 3
    while pos < len(d) and tokens < want:
        while pos < len(d) and d[pos:pos + 1].isspace():
            pos += 1
        if d[pos:pos + 1] == b"#":
            while pos < len(d) and d[pos] != 10:
                pos += 1
            continue
        while pos < len(d) and not d[pos:pos + 1].isspace():
            pos += 1
        tokens += 1
    end = pos + 1
    L = parse_text_header(d, end, "PNM")
    L.f(1, 1, "big", "magic-digit", d)
    return L


def parse_pfm(d):
    end = 0
    for _ in range(3):
        end = d.find(b"\n", end) + 1
    L = parse_text_header(d, end, "PFM")
    L.f(1, 1, "big", "magic-letter", d)
    return L


def parse_hdr(d):
    end = d.find(b"\n\n")
    end = d.find(b"\n", end + 2) + 1 if end >= 0 else 0
    L = Layout()
    for m in NUMBER.finditer(d[max(0, d.rfind(b"\n", 0, end - 1)):end]):
        start = max(0, d.rfind(b"\n", 0, end - 1)) + m.start()
        L.texts.append((start, m.end() - m.start(), "HDR.resolution%d" % len(L.texts)))
    # Each new-style run-length scan line starts 2 2 <width high> <width low>.
    pos, k = end, 0
    while pos + 4 <= len(d) and k < 3:
        if d[pos] == 2 and d[pos + 1] == 2:
            L.f(pos, 2, "big", "line%d.marker" % k, d)
            L.f(pos + 2, 2, "big", "line%d.width" % k, d)
        k += 1
        # Walk the line's four run-length channels.
        w = u(d, pos + 2, 2, "big")
        p = pos + 4
        for _ in range(4):
            x = 0
            while x < w and p < len(d):
                c = d[p]
                if c > 128:
                    x += c - 128
                    p += 2
                else:
                    x += max(1, c)
                    p += 1 + c
        pos = p
    L.r(end, len(d), "lines", d)
    return L


def parse_pcd(d):
    """A Photo CD image pack as ImageMagick writes it: its signature, the
    attribute byte whose low bits turn the picture, and the base picture
    (768 x 512: two luma rows, then their chroma row, at a time)."""
    L = Layout()
    L.r(0x800, 7, "signature", d)
    L.f(0xE02, 1, "big", "attributes", d)
    L.f(72, 1, "big", "byte72", d)
    L.r(0x2000, 0xB800 - 0x2000, "base/16", d)
    L.r(0x30000, 768 * 512 * 3 // 2, "base", d)
    for k in (0, 1, 128, 255):
        L.r(0x30000 + k * 3 * 768 + 2 * 768, 768, "chroma-row%d" % k, d)
    return L


def parse_pict(d):
    """A PICT 2 file: the frame, the version and header opcodes, and the
    first pixel opcode (DirectBitsRect 0x9A or PackBitsRect 0x98) with its
    pixel map, rectangles and the byte counts of a few packed rows."""
    L = Layout()
    L.f(512, 2, "big", "size", d)
    for k, name in enumerate(("top", "left", "bottom", "right")):
        L.f(514 + 2 * k, 2, "big", "frame." + name, d)
    L.f(522, 2, "big", "version-op", d)
    L.f(524, 2, "big", "version", d)
    L.f(526, 2, "big", "header-op", d)
    p = -1
    for op in (b"\x00\x9a", b"\x00\x98"):
        q = d.find(op, 550)
        if q >= 0 and (p < 0 or q < p):
            p = q
    if p < 0:
        return L
    direct = d[p + 1] == 0x9A
    base = p + 2 + (4 if direct else 0)
    for off, size, name in ((0, 2, "rowBytes"), (2, 2, "bounds.top"), (4, 2, "bounds.left"), (6, 2, "bounds.bottom"),
                            (8, 2, "bounds.right"), (10, 2, "pm.version"), (12, 2, "packType"), (14, 4, "packSize"),
                            (26, 2, "pixelType"), (28, 2, "pixelSize"), (30, 2, "cmpCount"), (32, 2, "cmpSize")):
        L.f(base + off, size, "big", name, d)
    rects = base + 46 if direct else base + 46 + 8 + 8 * (u(d, base + 46 + 6, 2, "big") + 1)
    for k, name in enumerate(("src.bottom", "src.right", "dst.bottom", "dst.right")):
        L.f(rects + 4 + 8 * (k // 2) + 2 * (k % 2), 2, "big", name, d)
    L.f(rects + 16, 2, "big", "mode", d)
    rows = rects + 18
    row_bytes = u(d, base, 2, "big") & 0x7FFF
    wide = row_bytes > 250
    height = u(d, base + 6, 2, "big") - u(d, base + 2, 2, "big")
    at, y = rows, 0
    while y < height and at < len(d):
        if y in (0, 1, height // 2, height - 1):
            L.f(at, 2 if wide else 1, "big", "row%d.count" % y, d)
        at += (2 if wide else 1) + u(d, at, 2 if wide else 1, "big")
        y += 1
    L.r(rows, len(d) - rows, "rows", d)
    return L


# The formats photographers bring most, read by the largest libraries: they
# get twice the share of mutated files.
MAIN_FORMATS = {"png", "jpeg", "tiff", "dng", "jxr", "webp", "exr", "jp2"}

PARSERS = {
    "png": parse_png, "jpeg": parse_jpeg, "tiff": parse_tiff, "dng": parse_tiff, "jxr": parse_jxr,
    "bmp": parse_bmp, "tga": parse_tga, "pcx": parse_pcx, "sgi": parse_sgi, "psd": parse_psd,
    "webp": parse_riff, "gif": parse_gif, "exr": parse_exr, "jp2": parse_jp2, "pnm": parse_pnm,
    "pfm": parse_pfm, "hdr": parse_hdr, "pcd": parse_pcd, "pict": parse_pict,
}

# ---------------------------------------------------------------------------
# Mutations


def field_values(v, size):
    top = (1 << (8 * size)) - 1
    out = [0, 1, top, v + 1, v - 1, v + 2, v - 2, 1 << (8 * size - 1), v * 2, 0x7FFF if size >= 2 else 0x7F]
    seen, values = set(), []
    for x in out:
        x &= top
        if x != v and x not in seen:
            seen.add(x)
            values.append(x)
    return values


TEXT_VALUES = [b"0", b"1", b"-1", b"65535", b"65536", b"4294967296", b"99999999999999999999", b"2147483647"]


def mutations_of(fmt, data, rng, quota):
    """Up to quota mutations of one seed, as (description, function making
    the bytes): its fields first in turn (each field's first value before any
    field's second), mixed with cuts, zeroed and random regions and bit
    flips."""
    try:
        L = PARSERS[fmt](data)
    except (IndexError, ValueError, struct.error, UnicodeDecodeError):
        L = Layout()  # a seed the walk does not follow: plain cuts, regions and flips
    fix = L.fix
    n = len(data)
    field_muts = []
    per_field = []
    for off, size, order, label in L.fields:
        v = int.from_bytes(data[off:off + size], order)
        muts = []
        for x in field_values(v, size):
            muts.append(("%s@%d = %d (was %d)" % (label, off, x, v), ("set", off, size, order, x)))
        bit = rng.randrange(8 * size)
        muts.append(("%s@%d bit %d flipped" % (label, off, bit), ("set", off, size, order, v ^ (1 << bit))))
        rng.shuffle(muts)
        per_field.append(muts)
    for off, length, label in L.texts:
        old = data[off:off + length]
        muts = []
        for t in TEXT_VALUES:
            muts.append(("%s@%d = %s (was %s)" % (label, off, t.decode(), old.decode()), ("text", off, length, t)))
        try:
            v = int(float(old))
            for dv in (1, -1, 2, -2):
                t = str(v + dv).encode()
                muts.append(("%s@%d = %s (was %s)" % (label, off, t.decode(), old.decode()),
                             ("text", off, length, t)))
        except ValueError:
            pass
        rng.shuffle(muts)
        per_field.append(muts)
    rng.shuffle(per_field)
    depth = 0
    while any(depth < len(m) for m in per_field):
        for m in per_field:
            if depth < len(m):
                field_muts.append(m[depth])
        depth += 1
    # Cuts: at every field, and at lengths spread over the file.
    cut_points = sorted({off for off, _, _, _ in L.fields} | {off + s for off, s, _, _ in L.fields} |
                        {n - 1, n - 2, n - 4, n - 16, n // 2, n // 4, 3 * n // 4, 8, 16, 64, 512})
    cut_points += [rng.randrange(1, n) for _ in range(64)]
    cuts = [("cut at %d of %d" % (c, n), ("cut", c)) for c in cut_points if 0 < c < n]
    rng.shuffle(cuts)
    regions = L.regions or [(0, n, "file")]

    def region_mut(kind):
        off, length, label = regions[rng.randrange(len(regions))]
        size = min(length, rng.choice([1, 4, 16, 64, 256, 4096, length]))
        start = off + rng.randrange(max(1, length - size + 1))
        if kind == "zero":
            return ("%s: %d bytes zeroed at %d" % (label, size, start), ("zero", start, size))
        return ("%s: %d random bytes at %d" % (label, size, start),
                ("random", start, size, rng.randrange(1 << 30)))

    def flips():
        off, length, label = regions[rng.randrange(len(regions))]
        bits = sorted(rng.randrange(8 * length) + 8 * off for _ in range(rng.choice([1, 1, 2, 4, 8, 32])))
        return ("%s: bits %s flipped" % (label, ",".join(str(b) for b in bits[:8]) +
                                         ("..." if len(bits) > 8 else "")), ("flip", bits))

    def stacked():
        # Two or three of the above at once: a field and a cut, two fields,
        # a field and damaged data.
        ops = []
        for _ in range(rng.choice([2, 2, 3])):
            pick = rng.random()
            if field_muts and pick < 0.6:
                ops.append(field_muts[rng.randrange(len(field_muts))])
            elif pick < 0.75 and cuts:
                ops.append(cuts[rng.randrange(len(cuts))])
            elif pick < 0.9:
                ops.append(region_mut("random"))
            else:
                ops.append(flips())
        # A cut last, so that it does not hide the others.
        ops.sort(key=lambda o: o[1][0] == "cut")
        return (" + ".join(d for d, _ in ops), ("stack", [op for _, op in ops]))

    out = []
    pattern = ["field", "field", "cut", "field", "zero", "field", "flip", "field", "random", "flip", "stack",
               "field", "stack"]
    fi = ci = 0
    k = 0
    while len(out) < quota:
        kind = pattern[k % len(pattern)]
        k += 1
        if kind == "field":
            if fi < len(field_muts):
                out.append(field_muts[fi])
                fi += 1
                continue
            kind = "flip"
        if kind == "cut":
            if ci < len(cuts):
                out.append(cuts[ci])
                ci += 1
                continue
            kind = "zero"
        if kind in ("zero", "random"):
            out.append(region_mut(kind))
        elif kind == "stack":
            out.append(stacked())
        else:
            out.append(flips())
        if k > 50 * quota + 100:
            break
    return out, fix


def apply_mutation(data, op, fix, fix_checksums):
    if op[0] == "stack":
        for part in op[1]:
            data = apply_mutation(data, part, fix, fix_checksums)
        return data
    b = bytearray(data)
    kind = op[0]
    if kind == "set":
        _, off, size, order, x = op
        b[off:off + size] = x.to_bytes(size, order)
    elif kind == "text":
        _, off, length, t = op
        b[off:off + length] = t
    elif kind == "cut":
        del b[op[1]:]
    elif kind == "zero":
        _, off, size = op
        b[off:off + size] = bytes(size)
    elif kind == "random":
        _, off, size, s = op
        r = random.Random(s)
        b[off:off + size] = r.randbytes(size)
    elif kind == "flip":
        for bit in op[1]:
            if bit // 8 < len(b):
                b[bit // 8] ^= 1 << (bit % 8)
    if fix and fix_checksums and kind != "cut":
        fix(b)
    return bytes(b)


# ---------------------------------------------------------------------------
# The program's loader: kf_open


SANITIZER_MARK = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined)")


class Driver:
    """One kf_open process, restarted after a death or a hang."""

    def __init__(self, program, decoder, workdir, hang_seconds, env):
        self.program, self.decoder, self.workdir = program, decoder, workdir
        self.hang_seconds, self.env = hang_seconds, env
        self.proc = None
        self.starts = 0
        self.buffer = b""

    def start(self):
        self.starts += 1
        self.log_path = os.path.join(self.workdir, "driver%d.log" % self.starts)
        self.san_dir = os.path.join(self.workdir, "san%d" % self.starts)
        os.makedirs(self.san_dir, exist_ok=True)
        env = dict(self.env)
        for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            env[key] = env.get(key, "") + ":log_path=" + os.path.join(self.san_dir, "report")
        cmd = [self.program] + (["--decoder", self.decoder] if self.decoder else [])
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                     env=env, cwd=self.workdir, start_new_session=True)
        self.buffer = b""
        self.seen_reports = set()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if self.proc:
            self.proc.wait()
            self.log.close()
        self.proc = None

    def new_reports(self):
        """Sanitizer reports written since the last look: (pid, text)."""
        out = []
        for name in sorted(os.listdir(self.san_dir)):
            if name in self.seen_reports:
                continue
            self.seen_reports.add(name)
            pid = name.rsplit(".", 1)[-1]
            with open(os.path.join(self.san_dir, name), errors="replace") as f:
                out.append((int(pid) if pid.isdigit() else -1, f.read()))
        return out

    def log_tail(self, marker):
        try:
            with open(self.log_path, "rb") as f:
                text = f.read()
        except OSError:
            return ""
        at = text.rfind(marker)
        return text[at if at >= 0 else max(0, len(text) - 20000):].decode(errors="replace")[-20000:]

    def open(self, path):
        """The driver's answer for the file, with "death", "hang" or the
        decoder process's sanitizer reports where they happened."""
        if self.proc is None:
            self.start()
        pid = self.proc.pid
        try:
            self.proc.stdin.write(path.encode() + b"\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            pass
        deadline = time.monotonic() + self.hang_seconds
        fd = self.proc.stdout.fileno()
        answer = None
        ended = False
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([fd], [], [], min(left, 1.0))
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    ended = True
                    break
                self.buffer += chunk
        if b"\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\n", 1)
            try:
                answer = json.loads(line)
            except ValueError:
                answer = {"outcome": "garbled", "file": path, "answer": line[:2000].decode(errors="replace")}
        reports = self.new_reports()
        own = [text for p, text in reports if p == pid]
        child = [text for p, text in reports if p != pid]
        marker = b"kf_open: " + path.encode()
        if answer is None:
            hang = not ended
            if hang:
                self.stop()
            else:
                self.proc.wait()
                self.log.close()
            status = self.proc.returncode if self.proc else None
            reports = self.new_reports()
            own += [text for p, text in reports if p == pid]
            child += [text for p, text in reports if p != pid]
            tail = self.log_tail(marker)
            answer = {"outcome": "hang" if hang else "death", "file": path,
                      "exit": None if hang else status,
                      "signal": signal.Signals(-status).name if status is not None and status < 0 else None,
                      "stderr": tail[-8000:]}
            if own or SANITIZER_MARK.search(tail):
                answer["sanitizer"] = ("\n".join(own) or tail)[-12000:]
            self.proc = None
        elif own:
            # A report that did not stop the driver is a finding all the same.
            answer["sanitizer"] = "\n".join(own)[-12000:]
        if child:
            answer["decoder_report"] = "\n".join(child)[-12000:]
        if answer.get("outcome") == "given-up":
            # The loader left a thread running on the file: a fresh driver
            # for the next one.
            answer["stderr"] = self.log_tail(marker)[-4000:]
            self.stop()
        return answer


# ---------------------------------------------------------------------------
# The other readers

WARNING_WORDS = re.compile(
    r"corrupt|premature|truncat|incomplete|insufficient|unexpected end|end of file|crc|damaged|improper|"
    r"read error|short read|not enough|invalid|bad |error|failed|unable to|cannot|missing|out of data|overflow|"
    r"too many|too few|exceed|unsupported|broken|decod", re.I)
# Warnings of any well-formed file, which say nothing of damage.
HARMLESS = re.compile(r"unknown field with tag|incorrect sRGB profile|ASCII value for tag .* does not end|"
                      r"wrong data type .* for \"?(Software|DateTime)|TIFFFetchNormalTag|"
                      r"invalid TIFF directory; tags are not sorted|unrecognized .* (chunk|tag)|"
                      r"profile 'icc': .*|inconsistent properties|known incorrect", re.I)


def limit(memory_mb):
    def set_limits():
        b = memory_mb << 20
        resource.setrlimit(resource.RLIMIT_AS, (b, b))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return set_limits


def warned(stderr):
    for line in stderr.splitlines():
        if line.strip() and WARNING_WORDS.search(line) and not HARMLESS.search(line):
            return line.strip()[:300]
    return None


def reader_env():
    env = dict(os.environ)
    env.update(OMP_NUM_THREADS="1", MAGICK_THREAD_LIMIT="1", VIPS_CONCURRENCY="1", VIPS_WARNING="1")
    return env


def run_bounded(cmd, seconds, memory_mb, cwd=None):
    t0 = time.monotonic()
    try:
        p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=limit(memory_mb),
                             env=reader_env(), cwd=cwd, start_new_session=True)
        try:
            out, err = p.communicate(timeout=seconds)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.communicate()
            return None, "", "timeout", time.monotonic() - t0
        return out, err.decode(errors="replace"), p.returncode, time.monotonic() - t0
    except OSError as e:
        return None, str(e), "error", time.monotonic() - t0


def parse_pam(data):
    end = data.find(b"ENDHDR\n")
    if end < 0:
        return None
    try:
        head = dict(line.split(None, 1) for line in data[:end].decode("latin-1").splitlines()[1:] if " " in line)
        w, h, depth, maxval = int(head["WIDTH"]), int(head["HEIGHT"]), int(head["DEPTH"]), int(head["MAXVAL"])
    except (KeyError, ValueError):
        return None
    if w <= 0 or h <= 0 or not 1 <= depth <= 4 or not 1 <= maxval <= 65535:
        return None
    return w, h, depth, maxval, data[end + 7:]


def thumb_of(w, h, depth, maxval, samples_at):
    """16 x 16 cell means of RGBA (grey and grey-alpha widened) in 8 bits,
    from a sampling of each cell (8 x 8 points): compared with a tolerance."""
    cells = bytearray(16 * 16 * 4)
    for gy in range(16):
        y0, y1 = gy * h // 16, max(gy * h // 16 + 1, (gy + 1) * h // 16)
        for gx in range(16):
            x0, x1 = gx * w // 16, max(gx * w // 16 + 1, (gx + 1) * w // 16)
            acc = [0.0, 0.0, 0.0, 0.0]
            n = 0
            for sy in range(8):
                y = y0 + (y1 - y0) * (2 * sy + 1) // 16
                for sx in range(8):
                    x = x0 + (x1 - x0) * (2 * sx + 1) // 16
                    s = samples_at(x, y)
                    if depth <= 2:
                        s = (s[0], s[0], s[0], s[1] if depth == 2 else maxval)
                    elif depth == 3:
                        s = (s[0], s[1], s[2], maxval)
                    for c in range(4):
                        acc[c] += s[c]
                    n += 1
            for c in range(4):
                v = acc[c] / n / maxval
                cells[(gy * 16 + gx) * 4 + c] = max(0, min(255, round(v * 255)))
    return cells.hex()


ROW_POINTS = 32


def rows_of(w, h, depth, maxval, samples_at):
    """Each row's mean of red, green and blue (grey widened) in 8 bits, from
    32 points across it: where thumbnails average a damaged row or two
    away, these tell which readers differ in them."""
    out = bytearray(h)
    xs = [(2 * i + 1) * w // (2 * ROW_POINTS) for i in range(ROW_POINTS)]
    for y in range(h):
        acc = 0.0
        for x in xs:
            s = samples_at(x, y)
            acc += s[0] if depth <= 2 else (s[0] + s[1] + s[2]) / 3.0
        out[y] = max(0, min(255, round(acc / len(xs) / maxval * 255)))
    return out.hex()


def imagemagick(path, seconds, memory_mb):
    out, err, code, took = run_bounded([CONVERT, path + "[0]", "-depth", "16", "pam:-"], seconds, memory_mb)
    result = {"ms": int(took * 1000)}
    if code == "timeout":
        result.update(outcome="refused", why="time bound")
        return result
    why = ("exit %s" % code) if code != 0 else warned(err)
    parsed = parse_pam(out) if out and code == 0 else None
    if why or not parsed:
        result.update(outcome="refused", why=why or "no picture")
        return result
    w, h, depth, maxval, pixels = parsed
    bpsample = 2 if maxval > 255 else 1
    stride = depth * bpsample

    def at(x, y):
        o = (y * w + x) * stride
        if bpsample == 2:
            return struct.unpack_from(">%dH" % depth, pixels, o)
        return tuple(pixels[o:o + depth])
    if len(pixels) < w * h * stride:
        result.update(outcome="refused", why="short output")
        return result
    result.update(outcome="decoded", width=w, height=h, hash=hashlib.sha256(pixels).hexdigest()[:16],
                  thumb=thumb_of(w, h, depth, maxval, at), rows=rows_of(w, h, depth, maxval, at))
    return result


VIPS_FORMATS = {0: ("B", 1), 1: ("b", 1), 2: ("H", 2), 3: ("h", 2), 4: ("I", 4), 5: ("i", 4), 6: ("f", 4),
                8: ("d", 8)}
# Largest sample of each format, as a thumbnail scales it: floats 0..1 to 8
# bits as they are, as ImageMagick and the program show them.
VIPS_MAXVAL = {0: 255, 1: 127, 2: 65535, 3: 32767, 4: 4294967295, 5: 2147483647, 6: 1.0, 8: 1.0}
# Linear-light floats (OpenEXR): the one kind of libvips result that has a
# thumbnail. A thumbnail makes libvips a judge of pictures that differ, and
# its other results can stand apart from both others' (Debian's libvips
# gives PFM upside down), which would hide differences ImageMagick sees.
VIPS_SCRGB = 28


def read_vips(path):
    """(width, height, bands, format, coding, interpretation, byte order, pixels) of
    a .v file, None when its header cannot be read."""
    with open(path, "rb") as f:
        head = f.read(64)
        if len(head) != 64:
            return None
        # The header is in the writing machine's order, told by the magic.
        order = "<" if head[:4] == b"\xb6\xa6\xf2\x08" else ">"
        w, h, bands, _, fmt, coding, interpretation = struct.unpack(order + "7i", head[4:32])
        size = w * h * bands * VIPS_FORMATS.get(fmt, ("B", 1))[1]
        if w <= 0 or h <= 0 or bands <= 0 or size > (1 << 33):
            return None
        return w, h, bands, fmt, coding, interpretation, order, f.read(size)


def vips_thumb(w, h, bands, fmt, order, pixels):
    """The thumbnail and the row means of a libvips result, None where its
    format is unknown."""
    if fmt not in VIPS_FORMATS:
        return None
    code, size = VIPS_FORMATS[fmt]
    depth = min(bands, 4)
    if len(pixels) < w * h * bands * size:
        return None
    unpack = struct.Struct(order + "%d%s" % (bands, code)).unpack_from
    floats = code in "fd"

    def at(x, y):
        s = unpack(pixels, (y * w + x) * bands * size)[:depth]
        # Floats cast to 8 bits each, as the other readers' pictures are
        # before they are averaged; one not a number as black.
        return tuple(min(1.0, max(0.0, v)) if v == v else 0.0 for v in s) if floats else s
    return thumb_of(w, h, depth, VIPS_MAXVAL[fmt], at), rows_of(w, h, depth, VIPS_MAXVAL[fmt], at)


def libvips(path, seconds, memory_mb, scratch):
    out_v = os.path.join(scratch, "vips-out.v")
    if os.path.exists(out_v):
        os.unlink(out_v)
    out, err, code, took = run_bounded([VIPS, "copy", path, out_v], seconds, memory_mb)
    result = {"ms": int(took * 1000)}
    if code == "timeout":
        result.update(outcome="refused", why="time bound")
        return result
    why = ("exit %s" % code) if code != 0 else warned(err)
    if why or not os.path.exists(out_v):
        result.update(outcome="refused", why=why or "no picture")
        return result
    read = read_vips(out_v)
    if not read:
        os.unlink(out_v)
        result.update(outcome="refused", why="unreadable output header")
        return result
    w, h, bands, fmt, coding, interpretation, order, pixels = read
    os.unlink(out_v)
    result.update(outcome="decoded", width=w, height=h, hash=hashlib.sha256(pixels).hexdigest()[:16])
    seen = vips_thumb(w, h, bands, fmt, order, pixels) if coding == 0 and interpretation == VIPS_SCRGB else None
    if seen:
        result["thumb"], result["rows"] = seen
    return result


PILLOW_WORKER = r"""
import hashlib, json, sys, warnings
from PIL import Image, ImageFile
ImageFile.LOAD_TRUNCATED_IMAGES = False
Image.MAX_IMAGE_PIXELS = 200000000
def norm(im):
    if im.mode in ("I;16", "I;16B", "I;16L", "I;16N", "I"):
        scale = 1 / 256 if im.mode != "I" or im.getextrema()[1] > 255 else 1
        return im.convert("I").point(lambda v: v * scale).convert("L").convert("RGBA")
    if im.mode == "F":
        return im.point(lambda v: v * 255).convert("L").convert("RGBA")
    return im.convert("RGBA")
for line in sys.stdin:
    path = line.rstrip("\n")
    out = {}
    try:
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            im = Image.open(path)
            im.load()
            shown = norm(im)
            thumb = shown.resize((16, 16), Image.BOX)
            # Row means as the script's rows_of takes them for the others.
            w, h = shown.size
            px = shown.load()
            xs = [(2 * i + 1) * w // 64 for i in range(32)]
            rows = bytes(max(0, min(255, round(sum(sum(px[x, y][:3]) / 3.0 for x in xs) / len(xs))))
                         for y in range(h))
        said = [str(w.message) for w in caught]
        out.update(outcome="decoded", width=im.size[0], height=im.size[1], mode=im.mode,
                   hash=hashlib.sha256(im.tobytes()).hexdigest()[:16], thumb=thumb.tobytes().hex(),
                   rows=rows.hex())
        if said:
            out["warnings"] = said[:3]
    except Exception as e:
        out.update(outcome="refused", why=(type(e).__name__ + ": " + str(e))[:300])
    sys.stdout.write(json.dumps(out) + "\n")
    sys.stdout.flush()
"""


class Pillow:
    def __init__(self, seconds, memory_mb):
        self.seconds, self.memory_mb = seconds, memory_mb
        self.proc = None
        self.buffer = b""

    def start(self):
        self.proc = subprocess.Popen([PYTHON, "-c", PILLOW_WORKER], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, preexec_fn=limit(self.memory_mb),
                                     env=reader_env(), start_new_session=True)
        self.buffer = b""

    def stop(self):
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
        if self.proc:
            self.proc.wait()
        self.proc = None

    def read(self, path):
        if self.proc is None:
            self.start()
        t0 = time.monotonic()
        self.proc.stdin.write(path.encode() + b"\n")
        self.proc.stdin.flush()
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buffer:
            left = self.seconds - (time.monotonic() - t0)
            if left <= 0:
                self.stop()
                return {"outcome": "refused", "why": "time bound", "ms": int(self.seconds * 1000)}
            ready, _, _ = select.select([fd], [], [], min(left, 1.0))
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    self.stop()
                    return {"outcome": "refused", "why": "the reader died", "ms": int((time.monotonic() - t0) * 1000)}
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        try:
            out = json.loads(line)
        except ValueError:
            out = {"outcome": "refused", "why": "unreadable answer"}
        out["ms"] = int((time.monotonic() - t0) * 1000)
        said = [w for w in out.get("warnings", []) if WARNING_WORDS.search(w) and not HARMLESS.search(w)]
        if out["outcome"] == "decoded" and said:
            out.update(outcome="refused", why="warned: " + said[0][:200])
        return out


# ---------------------------------------------------------------------------
# The run


def thumb_distance(a, b):
    if not a or not b or len(a) != len(b):
        return None
    x, y = bytes.fromhex(a), bytes.fromhex(b)
    return sum(abs(p - q) for p, q in zip(x, y)) / len(x)


def rows_apart(a, b):
    """How many rows two readers' row means put more than 12 levels apart;
    None where either has none or their heights differ."""
    if not a or not b or len(a) != len(b):
        return None
    return sum(abs(p - q) > 12 for p, q in zip(bytes.fromhex(a), bytes.fromhex(b)))


def others_disagree(r, seed, judges):
    """Why the readers that decode the file whole give different pictures
    of it, beyond how their decodes of the intact file differed; None where
    they agree. Then no reader's picture stands for the file's, and the
    program's refusal or picture is no disagreement with "every other
    reader"."""
    got = {k: r["others"][k] for k in judges}
    sizes = {k: (v.get("width"), v.get("height")) for k, v in got.items()}
    if len(set(sizes.values())) > 1:
        return "their sizes differ: " + ", ".join("%s %sx%s" % (k, w, h) for k, (w, h) in sizes.items())
    kept = [k for k in judges if got[k].get("hash") == seed["others"][k].get("hash")]
    if kept and len(kept) < len(judges):
        return "%s gives the intact file's picture, %s another" % (
            " and ".join(kept), " and ".join(k for k in judges if k not in kept))
    for i, a in enumerate(judges):
        for b in judges[i + 1:]:
            now = thumb_distance(got[a].get("thumb"), got[b].get("thumb"))
            before = thumb_distance(seed["others"][a].get("thumb"), seed["others"][b].get("thumb"))
            if now is not None and before is not None and now > max(8.0, 2 * before + 4):
                return "%s and %s differ by %.1f levels on average (intact file %.1f)" % (a, b, now, before)
            rows = rows_apart(got[a].get("rows"), got[b].get("rows"))
            rows_before = rows_apart(seed["others"][a].get("rows"), seed["others"][b].get("rows"))
            # Row means tell only where the intact file's decodes agree row
            # by row (not where one reader turns or shades the picture).
            if (rows is not None and rows_before is not None and rows_before <= len(got[a]["rows"]) // 100
                    and rows >= rows_before + 2):
                return "%s and %s differ in %d rows (intact file %d)" % (a, b, rows, rows_before)
    return None


class Worker:
    def __init__(self, args, index):
        self.args = args
        self.scratch = tempfile.mkdtemp(prefix="w%d-" % index, dir=os.path.join(args.out, "scratch"))
        env = dict(os.environ)
        env["HOME"] = tempfile.mkdtemp(prefix="home-", dir=self.scratch)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        env["ASAN_OPTIONS"] = ("detect_leaks=0:allocator_may_return_null=1:abort_on_error=0:"
                               "malloc_context_size=10:" + env.get("ASAN_OPTIONS", ""))
        env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1:" + env.get("UBSAN_OPTIONS", "")
        self.driver = Driver(args.driver, args.decoder, self.scratch, args.hang_seconds, env)
        self.pillow = Pillow(args.reader_seconds, args.reader_memory_mb)

    def close(self):
        self.driver.stop()
        self.pillow.stop()

    def process(self, item):
        rec = dict(item)
        ours = self.driver.open(item["path"])
        ours.pop("file", None)
        rec["ours"] = ours
        if not self.args.no_references:
            a = self.args
            readers = {
                "imagemagick": lambda p: imagemagick(p, a.reader_seconds, a.reader_memory_mb),
                "libvips": lambda p: libvips(p, a.reader_seconds, a.reader_memory_mb, self.scratch),
                "pillow": self.pillow.read,
            }
            rec["others"] = {}
            for name, read in readers.items():
                try:
                    rec["others"][name] = read(item["path"])
                except (OSError, ValueError, KeyError, IndexError, struct.error) as e:
                    # What the reader gave back is no picture this script can read.
                    rec["others"][name] = {"outcome": "refused", "why": "unreadable output: %s" % e}
        return rec


def reproduce(args, path):
    return "printf '%%s\\n' %s | %s%s" % (path, args.driver, (" --decoder " + args.decoder) if args.decoder else "")


def classify(records, args):
    """Adds each record's findings: death, hang, sanitizer, decoder report,
    we-open-others-refuse, we-refuse-others-decode, we-open-different."""
    intact = {r["seed"]: r for r in records if r["mutation"] == "intact"}
    for r in records:
        r["findings"] = []
        ours = r["ours"]
        if ours["outcome"] == "death":
            r["findings"].append("death")
        if ours["outcome"] in ("hang", "given-up"):
            r["findings"].append("hang")
        if "sanitizer" in ours:
            r["findings"].append("sanitizer")
        if "decoder_report" in ours:
            r["findings"].append("decoder-report")
        if "others" not in r:
            continue
        seed = intact.get(r["seed"])
        if not seed or "others" not in seed:
            continue
        # Whose opinion counts: the readers that read the intact seed, as
        # the picture the program reads (not a DNG's preview instead of its
        # raw picture), where the program opens the seed.
        size = (seed["ours"].get("width"), seed["ours"].get("height"))
        judges = [k for k, v in seed["others"].items() if v["outcome"] == "decoded" and
                  (seed["ours"].get("outcome") != "opened" or (v.get("width"), v.get("height")) == size)]
        r["judges"] = judges
        if len(judges) < 2 or r["mutation"] == "intact":
            if r["mutation"] == "intact" and ours["outcome"] != "opened" and len(judges) >= 2:
                r["findings"].append("intact-refused")
            continue
        verdicts = [r["others"][k]["outcome"] for k in judges]
        # A seed the program refuses whole is one finding (intact-refused),
        # not one for each of its mutations.
        if seed["ours"].get("outcome") != "opened":
            continue
        if ours["outcome"] == "opened" and all(v == "refused" for v in verdicts):
            r["findings"].append("we-open-others-refuse")
        if all(v == "decoded" for v in verdicts):
            if ours["outcome"] == "refused":
                # A picture the others give smaller than 500 x 500 (a height
                # field damaged to 1, say) the program refuses whatever its
                # state: no disagreement.
                small = all(min(r["others"][k].get("width") or 0, r["others"][k].get("height") or 0) < MIN_SIDE
                            for k in judges)
                if not small:
                    r["findings"].append("we-refuse-others-decode")
            elif ours["outcome"] == "opened":
                kept = all(r["others"][k].get("hash") == seed["others"][k].get("hash") for k in judges)
                mine = seed["ours"]
                if kept and mine.get("outcome") == "opened":
                    if ours.get("hash") != mine.get("hash"):
                        r["findings"].append("we-open-different")
                        r["difference"] = "the others' pixels are those of the intact file, ours are not"
                else:
                    # Against the others' pixels, beyond how far apart the
                    # intact file's decodes were.
                    worst = None
                    for k in judges:
                        now = thumb_distance(ours.get("thumb"), r["others"][k].get("thumb"))
                        before = thumb_distance(mine.get("thumb"), seed["others"][k].get("thumb"))
                        if now is None or before is None:
                            continue
                        size_differs = (ours.get("width"), ours.get("height")) != (
                            r["others"][k].get("width"), r["others"][k].get("height"))
                        if size_differs or now > max(8.0, 2 * before + 4):
                            worst = (k, now, before, size_differs)
                        else:
                            worst = None
                            break
                    if worst:
                        r["findings"].append("we-open-different")
                        k, now, before, size_differs = worst
                        r["difference"] = ("size %sx%s, %s's %sx%s" % (ours.get("width"), ours.get("height"), k,
                                                                        r["others"][k].get("width"),
                                                                        r["others"][k].get("height"))
                                           if size_differs else
                                           "mean difference to %s %.1f levels (intact file %.1f)" % (k, now, before))

        # A disagreement with readers that disagree among themselves is
        # listed apart.
        against = [k for k in ("we-refuse-others-decode", "we-open-different") if k in r["findings"]]
        if against:
            apart = others_disagree(r, seed, judges)
            if apart:
                r["findings"] = [k for k in r["findings"] if k not in against] + ["others-disagree"]
                r["difference"] = apart


def keep_findings(records, args):
    if not args.findings:
        return
    for r in records:
        for kind in r["findings"]:
            folder = os.path.join(args.findings, r["format"], kind)
            os.makedirs(folder, exist_ok=True)
            name = os.path.basename(r["path"])
            target = os.path.join(folder, name)
            # Judged again after the work folder's files went: the copy kept
            # then stays.
            if os.path.exists(r["path"]) or not os.path.exists(target):
                shutil.copyfile(r["path"], target)
            # The summary names the kept copy: the work folder's files may go.
            r.setdefault("kept", target)
            with open(target + ".txt", "w") as f:
                f.write("file: %s\nseed: %s\nmutation: %s\nfinding: %s\n" % (name, r["seed"], r["mutation"], kind))
                f.write("reproduce: %s\n\n" % reproduce(args, target))
                ours = dict(r["ours"])
                for key in ("sanitizer", "decoder_report", "stderr"):
                    text = ours.pop(key, None)
                    if text:
                        f.write("--- %s ---\n%s\n\n" % (key, text))
                ours.pop("thumb", None)
                f.write("ours: %s\n" % json.dumps(ours))
                for k, v in r.get("others", {}).items():
                    v = dict(v)
                    v.pop("thumb", None)
                    f.write("%s: %s\n" % (k, json.dumps(v)))
                if r.get("difference"):
                    f.write("difference: %s\n" % r["difference"])


KINDS = ["death", "sanitizer", "hang", "decoder-report", "intact-refused", "we-open-others-refuse",
         "we-refuse-others-decode", "we-open-different", "others-disagree"]


def summarise(records, args, seeds_failed, elapsed):
    formats = sorted({r["format"] for r in records})
    per = {}
    for fmt in formats:
        rs = [r for r in records if r["format"] == fmt]
        outcomes = {}
        for r in rs:
            outcomes[r["ours"]["outcome"]] = outcomes.get(r["ours"]["outcome"], 0) + 1
        times = sorted(r["ours"].get("ms", 0) for r in rs if "ms" in r["ours"])
        peaks = [r["ours"].get("peak_kb", 0) for r in rs if "peak_kb" in r["ours"]]
        entry = {
            "files": len(rs),
            "seeds": len({r["seed"] for r in rs}),
            "deaths": sum("death" in r["findings"] for r in rs),
            "sanitizer_reports": sum("sanitizer" in r["findings"] for r in rs),
            "hangs": sum("hang" in r["findings"] for r in rs),
            "decoder_process_reports": sum("decoder-report" in r["findings"] for r in rs),
            "outcomes": outcomes,
            "ms_median": times[len(times) // 2] if times else None,
            "ms_max": times[-1] if times else None,
            "peak_mb_max": round(max(peaks) / 1024, 1) if peaks else None,
            "others": {},
            "lists": {},
        }
        for k in ("imagemagick", "libvips", "pillow"):
            got = [r["others"][k]["outcome"] for r in rs if "others" in r]
            if got:
                entry["others"][k] = {"decoded": got.count("decoded"), "refused": got.count("refused")}
        for kind in KINDS:
            hits = [r for r in rs if kind in r["findings"]]
            entry["lists"][kind] = [{
                "file": r["path"], "seed": r["seed"], "mutation": r["mutation"],
                "ours": {k: v for k, v in r["ours"].items() if k in ("outcome", "state", "damage", "message",
                                                                        "width", "height", "signal", "exit")},
                "others": {k: v.get("outcome") + (" (%s)" % v["why"].replace(r["path"], os.path.basename(r["path"]))
                                                  if v.get("why") else "")
                           for k, v in r.get("others", {}).items()},
                "difference": r.get("difference"),
                "kept": r.get("kept"),
                "reproduce": reproduce(args, r.get("kept", r["path"])),
            } for r in hits]
        per[fmt] = entry
    total = {k: sum(per[f][k] for f in per) for k in ("files", "deaths", "sanitizer_reports", "hangs",
                                                       "decoder_process_reports")}
    for kind in KINDS:
        total[kind] = sum(len(per[f]["lists"][kind]) for f in per)
    summary = {"seed": args.seed, "count": args.count, "driver": args.driver, "seconds": round(elapsed, 1),
               "jobs": args.jobs, "references": not args.no_references, "total": total, "formats": per,
               "seeds_not_made": [{"seed": n, "why": w} for n, w in seeds_failed]}
    with open(os.path.join(args.out, "summary.json"), "w") as f:
        json.dump(summary, f, indent=1)
    lines = ["Damaged-file run: %d files, seed %d, driver %s, %d jobs, %.0f s" % (
        total["files"], args.seed, args.driver, args.jobs, elapsed), ""]
    lines.append("%-6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %8s %8s" % (
        "format", "files", "deaths", "sanit", "hangs", "decrep", "opened", "refusd", "open!", "refus!", "diff!",
        "apart", "ms med", "peak MB"))
    for fmt, e in per.items():
        lines.append("%-6s %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d %8s %8s" % (
            fmt, e["files"], e["deaths"], e["sanitizer_reports"], e["hangs"], e["decoder_process_reports"],
            e["outcomes"].get("opened", 0), e["outcomes"].get("refused", 0),
            len(e["lists"]["we-open-others-refuse"]), len(e["lists"]["we-refuse-others-decode"]),
            len(e["lists"]["we-open-different"]), len(e["lists"]["others-disagree"]), e["ms_median"],
            e["peak_mb_max"]))
    lines += ["", "open! = every other reader refuses, we open; refus! = every other reader decodes whole and "
              "all give one picture, we refuse; diff! = every other reader decodes whole and all give one "
              "picture, we open another; apart = every other reader decodes whole but their pictures differ "
              "(sizes, the intact picture kept by some only, or rows apart), so none stands for the file; "
              "decrep = sanitizer reports of the decoder process kf_decode (contained there)."]
    for n, w in seeds_failed:
        lines.append("seed not made: %s (%s)" % (n, w))
    for fmt, e in per.items():
        for kind in KINDS:
            if not e["lists"][kind]:
                continue
            lines += ["", "%s: %s (%d)" % (fmt, kind, len(e["lists"][kind]))]
            for hit in e["lists"][kind]:
                lines.append("  %s  [%s]  ours: %s %s%s" % (
                    os.path.basename(hit["file"]), hit["mutation"], hit["ours"].get("outcome"),
                    hit["ours"].get("damage") or hit["ours"].get("signal") or "",
                    ("; " + hit["difference"]) if hit.get("difference") else ""))
                if hit["others"]:
                    lines.append("      others: " + ", ".join("%s %s" % kv for kv in hit["others"].items()))
                lines.append("      " + hit["reproduce"])
    with open(os.path.join(args.out, "summary.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return summary


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("count", nargs="?", type=int, default=3000, help="files to make and open (seeds included)")
    ap.add_argument("seed", nargs="?", type=int, default=1, help="seed of the mutations")
    ap.add_argument("--driver", required=True, help="the kf_open program")
    ap.add_argument("--decoder", help="the kf_decode program (default: the one the driver was built with)")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--out", help="work folder (default: a new folder in the temporary folder)")
    ap.add_argument("--findings", help="folder that keeps each finding's file and report, by format")
    ap.add_argument("--formats", help="comma-separated formats (default: all): " + ",".join(sorted(PARSERS)))
    ap.add_argument("--hang-seconds", type=float, default=60.0, help="a driver answer later than this is a hang")
    ap.add_argument("--reader-seconds", type=float, default=30.0)
    ap.add_argument("--reader-memory-mb", type=int, default=3072)
    ap.add_argument("--no-references", action="store_true", help="leave out the other readers")
    ap.add_argument("--summarise", action="store_true",
                    help="only judge the records of an earlier run in --out (progress.jsonl) again")
    args = ap.parse_args()
    args.driver = os.path.abspath(args.driver)
    if args.decoder:
        args.decoder = os.path.abspath(args.decoder)
    args.out = os.path.abspath(args.out or tempfile.mkdtemp(prefix="kf-fuzz-"))
    if args.findings:
        args.findings = os.path.abspath(args.findings)
    if args.summarise:
        records = [json.loads(line) for line in open(os.path.join(args.out, "progress.jsonl"))]
        classify(records, args)
        keep_findings(records, args)
        try:
            earlier = json.load(open(os.path.join(args.out, "summary.json")))
        except (OSError, ValueError):
            earlier = {}
        for key in ("seed", "count", "jobs"):
            setattr(args, key, earlier.get(key, getattr(args, key)))
        summarise(records, args, [(x["seed"], x["why"]) for x in earlier.get("seeds_not_made", [])],
                  earlier.get("seconds", 0.0))
        print(open(os.path.join(args.out, "summary.txt")).read().split("\nopen! =")[0])
        return 0
    formats = set(args.formats.split(",")) if args.formats else None
    if formats and formats - set(PARSERS):
        ap.error("unknown formats: %s" % ",".join(sorted(formats - set(PARSERS))))
    # The work folder's own parts are made anew; nothing else in it is touched.
    files_dir = os.path.join(args.out, "files")
    for part in ("scratch", "files", "seeds"):
        shutil.rmtree(os.path.join(args.out, part), ignore_errors=True)
        os.makedirs(os.path.join(args.out, part))
    t0 = time.monotonic()
    seeds, failed = make_seeds(os.path.join(args.out, "seeds"), formats)
    if not seeds:
        raise SystemExit("fuzz_decode: no seed could be made")
    # The files: every seed intact, then its share of mutations.
    items = []
    quota = max(0, args.count - len(seeds))
    weights = [2 if fmt in MAIN_FORMATS else 1 for _, fmt, _ in seeds]
    shares = [quota * w // sum(weights) for w in weights]
    for i in range(quota - sum(shares)):
        shares[i % len(shares)] += 1
    for i, (name, fmt, path) in enumerate(seeds):
        data = open(path, "rb").read()
        share = shares[i]
        ending = path.rsplit(".", 1)[-1]
        items.append({"format": fmt, "seed": name, "mutation": "intact", "path": path})
        rng = random.Random("%d:%s" % (args.seed, name))
        # A few spare: a mutation that leaves the bytes as they were (a
        # zeroed region that was zero, a checksum set and then repaired) is
        # passed over.
        muts, fix = mutations_of(fmt, data, rng, share + 32 if share else 0)
        k = 0
        for desc, op in muts:
            if k == share:
                break
            fixed = fix is not None and rng.random() < 0.8
            mutated = apply_mutation(data, op, fix, fixed)
            if mutated == data and fixed:
                mutated, fixed = apply_mutation(data, op, fix, False), False
            if mutated == data:
                continue
            out = os.path.join(files_dir, "%s-%d-%04d.%s" % (name, args.seed, k, ending))
            with open(out, "wb") as f:
                f.write(mutated)
            items.append({"format": fmt, "seed": name, "mutation": desc + (" (checksums fixed)" if fixed else ""),
                          "path": out})
            k += 1
    print("fuzz_decode: %d seeds, %d files, %d jobs, in %s" % (len(seeds), len(items), args.jobs, args.out),
          flush=True)
    for n, w in failed:
        print("fuzz_decode: seed %s not made: %s" % (n, w), flush=True)
    records = [None] * len(items)
    local = threading.local()
    workers = []
    lock = threading.Lock()
    done = [0]

    def work(i):
        if not hasattr(local, "worker"):
            with lock:
                local.worker = Worker(args, len(workers))
                workers.append(local.worker)
        rec = local.worker.process(items[i])
        records[i] = rec
        with lock:
            # Each answer as it comes: a run cut short keeps what it found.
            progress.write(json.dumps(rec) + "\n")
            progress.flush()
            done[0] += 1
            o = rec["ours"]["outcome"]
            if o in ("death", "hang", "given-up") or "sanitizer" in rec["ours"]:
                print("fuzz_decode: %s: %s %s" % (os.path.basename(rec["path"]), o,
                                                  rec["ours"].get("signal") or ""), flush=True)
            if done[0] % 200 == 0:
                print("fuzz_decode: %d of %d files (%.0f s)" % (done[0], len(items), time.monotonic() - t0),
                      flush=True)

    # The intact seeds first: every mutation is judged against them.
    first = [i for i, it in enumerate(items) if it["mutation"] == "intact"]
    rest = [i for i, it in enumerate(items) if it["mutation"] != "intact"]
    progress = open(os.path.join(args.out, "progress.jsonl"), "w")
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        list(pool.map(work, first))
        list(pool.map(work, rest))
    progress.close()
    for w in workers:
        w.close()
    classify(records, args)
    keep_findings(records, args)
    with open(os.path.join(args.out, "records.jsonl"), "w") as f:
        for r in records:
            r = dict(r)
            f.write(json.dumps(r) + "\n")
    summary = summarise(records, args, failed, time.monotonic() - t0)
    text = open(os.path.join(args.out, "summary.txt")).read()
    sys.stdout.write(text[:text.find("\nopen! =")])
    t = summary["total"]
    print("fuzz_decode: %d files, %d driver deaths, %d sanitizer reports, %d hangs; summary in %s" % (
        t["files"], t["deaths"], t["sanitizer_reports"], t["hangs"], os.path.join(args.out, "summary.txt")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
