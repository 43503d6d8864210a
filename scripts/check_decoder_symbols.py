#!/usr/bin/env python3
"""Checks that no decoding library's reader is called from the program.

Photo files are outside input: their bytes are read in the decoder process
only (kf_decode, src/decoder; model/photo_reader.h is the program's way to
it). This fails on any way the program would read or decode a picture file
in its own process:

- a call of a reader (FreeImage's loaders and type checks, LibRaw, jxrlib,
  the readers of OpenEXR, OpenJPEG, libwebp, libtiff, libjpeg and libpng,
  Exiv2 and Little CMS opening a file, and Qt's image decoding:
  QImage::fromData, loadFromData, QImageReader)
  among the undefined symbols of the program's built libraries (the
  kf_add_area() libraries of src/CMakeLists.txt, with nm) and among those
  the program's executable imports or holds (with --program): whatever
  library is linked into it, a reader it calls shows there;
- the decoder's own library (libkf_decoder.a) in the program: a program
  library calling a function it defines, or the executable holding one
  (its readers would run in the program, behind functions of its own);
- photo files read through Qt by name (QImage, QPixmap, QImageReader with a
  path, as scripts/check_safe_writes.py finds them) in the program's
  sources, but for its own pictures (its resources, ":/...", and the start
  picture beside it, the places that check allows);
- a file mapped through QFile::map in the program's sources (the structure
  walks mapped the photo so once, and a file that shrank under the mapping
  killed the program).

FreeImage's writers and conversions stay allowed. And the decoder's own
sources (src/decoder and its folders) include nothing of Qt or of the
program's layers.

The tools beside the program that read pictures (kf_plugin_host, which
reads its picture through the program's reader) are held to the same: their
executables given as further --program, their sources scanned as the
program's.

Usage: check_decoder_symbols.py --source <repository> --libs <folder of libkf_*.a>
       [--program <the program's executable or a tool's>]... [--nm nm]
       check_decoder_symbols.py --self-test
Exits 0 when the program reads no photo itself, 1 with one line per fault
otherwise.
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_safe_writes  # noqa: E402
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
    # A photo's metadata and colour profile are read in the decoder: the
    # program's Exiv2 opens only blocks in memory (the decoder's, its own
    # encoded outputs), its Little CMS only profiles in memory.
    ("Exiv2 opening a file", re.compile(r"^_ZN5Exiv212ImageFactory4openERK|^_ZN5Exiv26FileIoC[12]E")),
    ("Little CMS opening a file", re.compile(r"^cmsOpenProfileFrom(File|Stream)")),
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


def defined(nm, library):
    """The symbols a library or program defines for others to call: code and
    data of its own (not weak ones, which the headers' inline functions
    leave in every user)."""
    out = subprocess.run([nm, "-g", "--defined-only", library], capture_output=True, text=True, check=True).stdout
    found = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[-2] in ("T", "D", "B", "R"):
            found.add(parts[-1])
    return found


def imported(nm, program):
    """The symbols a program takes from its shared libraries."""
    out = subprocess.run([nm, "-D", "--undefined-only", program], capture_output=True, text=True,
                         check=True).stdout
    return {line.split()[-1].split("@")[0] for line in out.splitlines() if line.split()}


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
    for where, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(where, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            rel = os.path.relpath(path, source).replace(os.sep, "/")
            for m in INCLUDE.finditer(text):
                header = m.group(1)
                top = header.split("/")[0]
                if header.startswith("Q") or top.startswith("Qt") or top in layers:
                    line = text.count("\n", 0, m.start()) + 1
                    faults.append("%s:%d includes %s" % (rel, line, header))
    return faults


# An object mapped with QFile::map: the member call on a name declared as a
# QFile (by value, pointer or reference) in the same file.
MEMBER_MAP = re.compile(r"\b(\w+)\s*(?:\.|->)\s*map\s*\(")


def source_faults(rel, text):
    """[(what, line)] of one source file (comments blanked): its photo reads
    through Qt by name and its mappings of files."""
    found = [("a picture read through Qt by name", line)
             for rule, line in check_safe_writes.faults_of(rel, text) if rule == "image-read"]
    for m in MEMBER_MAP.finditer(text):
        name = re.escape(m.group(1))
        if re.search(r"\bQFile\s*(\*|&)?\s*" + name + r"\b|<\s*QFile\s*>\s*" + name + r"\b", text):
            found.append(("a file mapped into memory (QFile::map)", text.count("\n", 0, m.start()) + 1))
    return found


# Sources outside the program's layers that read pictures the program's
# way, and are checked as the program's sources are.
PICTURE_TOOLS = ("src/plugins/host/tools/",)


def program_source_faults(source):
    """The source faults of the program's own sources (src/ but for the
    decoder, the build-time tools and the plug-in modules, and with the
    tools that read pictures), beyond the allowances of check_safe_writes.py
    for the program's own pictures."""
    root = os.path.abspath(source)
    faults = []
    counts = {}
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h", ".c")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            skipped = rel.startswith(("src/decoder/", "src/plugins/")) or "/tools/" in rel
            if skipped and not rel.startswith(PICTURE_TOOLS):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = check_safe_writes.strip_comments(f.read())
            for what, line in source_faults(rel, text):
                counts.setdefault((rel, what), []).append(line)
    for (rel, what), lines in sorted(counts.items()):
        allowed = check_safe_writes.ALLOWED.get((rel, "image-read"), 0) if what.startswith("a picture") else 0
        if len(lines) > allowed:
            faults.append("%s:%s: %s" % (rel, ",".join(str(n) for n in lines), what))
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
        "_ZN5Exiv212ImageFactory4openERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEb": True,
        "_ZN5Exiv26FileIoC1ERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE": True,
        "cmsOpenProfileFromFile": True, "cmsOpenProfileFromStream": True,
        "_ZN5Exiv212ImageFactory4openEPKhl": False, "cmsOpenProfileFromMem": False,
        # Allowed: writers, conversions, metadata, plain QImage use.
        "FreeImage_Save": False, "FreeImage_SaveToMemory": False, "FreeImage_ConvertTo24Bits": False,
        "FreeImage_Allocate": False, "FreeImage_GetFIFFromFilename": False, "FreeImage_Unload": False,
        "_ZN6QImageC1EiiNS_6FormatE": False, "_ZNK6QImage4saveEP9QIODevicePKci": False,
        "_ZN6QImage4fillEj": False,
    }
    faults = ["%s is judged wrongly" % s for s, bad in calls.items() if (forbidden(s) is not None) != bad]
    sources = {
        'void a() { QImage photo(path); }': 1,
        'void b() { QPixmap p; p.load(fileName); }': 1,
        'void c() { QFile f; openRegularFile(p, n, &f); const uchar* d = f.map(0, f.size()); }': 1,
        'void d(QFile& file) { uchar* d = file.map(0, 8); }': 1,
        'void e() { QImage icon(QStringLiteral(":/images/a.png")); QImage i(w, h, QImage::Format_RGB32); }': 0,
        'void f() { Mapping m; m.map(x, y, &X, &Y); }': 0,
    }
    for text, count in sources.items():
        got = source_faults("src/x.cpp", check_safe_writes.strip_comments(text))
        if len(got) != count:
            faults.append("%r gave %s, expected %d fault(s)" % (text, got, count))
    for s in faults:
        print("self-test: " + s)
    return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source")
    parser.add_argument("--libs")
    parser.add_argument("--program", action="append", default=[])
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.source or not args.libs:
        parser.error("--source and --libs are needed")
    faults = decoder_include_faults(args.source)
    decoder_library = os.path.join(args.libs, "libkf_decoder.a")
    if not os.path.exists(decoder_library):
        faults.append("kf_decoder is not built (%s)" % decoder_library)
    decoders = defined(args.nm, decoder_library) if os.path.exists(decoder_library) else set()
    for name, _ in read_layers(os.path.join(args.source, "src", "CMakeLists.txt")):
        path = os.path.join(args.libs, "lib%s.a" % name)
        if not os.path.exists(path):
            faults.append("%s is not built (%s)" % (name, path))
            continue
        for obj, symbol in undefined(args.nm, path):
            what = forbidden(symbol)
            if what:
                faults.append("%s (%s) calls %s: %s" % (name, obj, what, symbol))
            elif symbol in decoders:
                faults.append("%s (%s) calls the decoder's library: %s" % (name, obj, symbol))
    for path in args.program:
        if not os.path.exists(path):
            faults.append("the program is not built (%s)" % path)
            continue
        program = os.path.basename(path)
        held = defined(args.nm, path)
        for symbol in sorted(imported(args.nm, path) | held):
            what = forbidden(symbol)
            if what:
                faults.append("%s calls %s: %s" % (program, what, symbol))
        for symbol in sorted(held & decoders):
            faults.append("%s holds the decoder's library: %s" % (program, symbol))
    faults += program_source_faults(args.source)
    for text in faults:
        print("FAULT: " + text)
    if faults:
        print("%d fault(s): photo files are read in the decoder process only (model/photo_reader.h), whose "
              "sources stand apart from the program's." % len(faults))
        return 1
    print("No decoding library reads a photo in the program, and the program reads none itself.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
