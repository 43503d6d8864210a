#!/usr/bin/env python3
"""Checks that no decoding library's reader is called from the program.

Photo files are outside input: their bytes are read by decoding libraries in
the decoder process only (kf_decode, src/decoder; model/photo_reader.h is the
program's way to it). This looks at the undefined symbols of the program's
built libraries (the kf_add_area() libraries of src/CMakeLists.txt, with nm)
and fails on any call that would read or decode a picture file in the
program: FreeImage's loaders and type checks, LibRaw, jxrlib, the readers of
OpenEXR, OpenJPEG, libwebp, libtiff, libjpeg and libpng, and Qt's image
decoding (QImage::fromData, loadFromData, QImageReader). FreeImage's writers
and conversions stay allowed. And the decoder's own sources (src/decoder)
include nothing of Qt or of the program's layers.

Usage: check_decoder_symbols.py --source <repository> --libs <folder of libkf_*.a>
       [--nm nm]
       check_decoder_symbols.py --self-test
Exits 0 when no library calls a reader, 1 with one line per call otherwise.
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import read_layers  # noqa: E402

# (what, pattern over the mangled or plain symbol name)
FORBIDDEN = [
    ("FreeImage's loaders", re.compile(r"^FreeImage_Load")),
    ("FreeImage's type check", re.compile(r"^FreeImage_GetFileType")),
    ("FreeImage's multi-page reader", re.compile(r"^FreeImage_OpenMultiBitmap")),
    ("FreeImage's format validation", re.compile(r"^FreeImage_Validate")),
    ("LibRaw", re.compile(r"LibRaw|^libraw_")),
    ("jxrlib", re.compile(r"^(PKImageDecode|PKCreateCodecFactory|PKCodecFactory|ImageStrDecInit|CreateWS_|"
                          r"GUID_PKPixelFormat)")),
    ("OpenEXR's readers", re.compile(r"Imf_\d+_\d+\w*InputFile|^ImfOpenInputFile")),
    ("OpenJPEG's decoder", re.compile(r"^opj_(decode|read_header|create_decompress)")),
    ("libwebp's decoder", re.compile(r"^WebP(Decode|GetInfo|GetFeatures)")),
    ("libtiff's reader", re.compile(r"^TIFF(Open|ClientOpen|FdOpen|ReadDirectory|ReadScanline|ReadEncoded)")),
    ("libjpeg's decoder", re.compile(r"^jpeg_(read_header|start_decompress|read_scanlines|create_decompress)")),
    ("libpng's reader", re.compile(r"^png_(read_|create_read_struct)")),
    # A file's bytes reach Qt's decoders through these; QImage::load and
    # QImage built from a name read the program's own pictures (":/..."
    # resources, the program folder), which symbols cannot tell apart.
    ("Qt's image decoding", re.compile(r"QImageReader|_ZN6QImage8fromData|_ZN6QImage12loadFromData")),
]


def undefined(nm, library):
    """[(object, symbol)] the library needs from elsewhere."""
    out = subprocess.run([nm, "-A", "-g", "-u", library], capture_output=True, text=True, check=True).stdout
    needed = []
    for line in out.splitlines():
        head, _, tail = line.rpartition(":")
        parts = tail.split()
        if len(parts) < 2 or parts[-2] != "U":
            continue
        needed.append((head.split(":")[-1], parts[-1]))
    return needed


def forbidden(symbol):
    for what, pattern in FORBIDDEN:
        if pattern.search(symbol):
            return what
    return None


INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def decoder_include_faults(source):
    """The decoder's sources stand alone: no Qt, nothing of the program's
    layers (the program includes the decoder's protocol, not the reverse)."""
    faults = []
    folder = os.path.join(source, "src", "decoder")
    layers = {d for _, dirs in read_layers(os.path.join(source, "src", "CMakeLists.txt")) for d in dirs}
    for name in sorted(os.listdir(folder)):
        if not name.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            header = m.group(1)
            top = header.split("/")[0]
            if header.startswith("Q") or top.startswith("Qt") or top in layers:
                line = text.count("\n", 0, m.start()) + 1
                faults.append("src/decoder/%s:%d includes %s" % (name, line, header))
    return faults


def self_test():
    calls = {
        "FreeImage_LoadFromHandle": True, "FreeImage_Load": True, "FreeImage_LoadU": True,
        "FreeImage_GetFileType": True, "FreeImage_GetFileTypeFromMemory": True,
        "FreeImage_OpenMultiBitmap": True, "_ZN6LibRaw11open_bufferEPvm": True, "libraw_strerror": True,
        "PKImageDecode_Create_WMP": True, "_ZN6QImage8fromDataE11QByteArrayViewPKc": True,
        "_ZN6QImage12loadFromDataE11QByteArrayViewPKc": True, "_ZN12QImageReaderC1ERK7QStringRK10QByteArray": True,
        "opj_decode": True, "WebPDecodeRGBA": True, "TIFFClientOpen": True,
        "jpeg_read_header": True, "png_read_info": True, "_ZN9Imf_3_112InputFileC1EPKci": True,
        "_ZN9Imf_3_113RgbaInputFileC1ERNS_7IStreamEi": True, "_ZN9Imf_3_113RgbaOutputFileC1EPKcRKNS_6HeaderENS_12RgbaChannelsEi": False,
        # Allowed: writers, conversions, metadata, plain QImage use.
        "FreeImage_Save": False, "FreeImage_SaveToMemory": False, "FreeImage_ConvertTo24Bits": False,
        "FreeImage_Allocate": False, "FreeImage_GetFIFFromFilename": False, "FreeImage_Unload": False,
        "_ZN6QImageC1EiiNS_6FormatE": False, "_ZNK6QImage4saveEP9QIODevicePKci": False,
        "_ZN6QImage4fillEj": False,
    }
    faults = [s for s, bad in calls.items() if (forbidden(s) is not None) != bad]
    for s in faults:
        print("self-test: %s is judged wrongly" % s)
    return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source")
    parser.add_argument("--libs")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.source or not args.libs:
        parser.error("--source and --libs are needed")
    faults = decoder_include_faults(args.source)
    for name, _ in read_layers(os.path.join(args.source, "src", "CMakeLists.txt")):
        path = os.path.join(args.libs, "lib%s.a" % name)
        if not os.path.exists(path):
            faults.append("%s is not built (%s)" % (name, path))
            continue
        for obj, symbol in undefined(args.nm, path):
            what = forbidden(symbol)
            if what:
                faults.append("%s (%s) calls %s: %s" % (name, obj, what, symbol))
    for text in faults:
        print("FAULT: " + text)
    if faults:
        print("%d fault(s): photo files are read in the decoder process only (model/photo_reader.h), whose "
              "sources stand apart from the program's." % len(faults))
        return 1
    print("No decoding library reads a photo in the program's libraries.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
