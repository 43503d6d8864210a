#!/usr/bin/env python3
"""Checks that the program writes files only through its safe writer.

Every file the program writes goes through src/platform/safe_file.* (a fresh
temporary name created with O_EXCL|O_NOFOLLOW beside the target, flushed and
renamed over it; a link or a non-regular file in the target's place refused).
This check looks through the sources of src/ for the ways of writing a file
that bypass it:

  QSaveFile              follows a link at the target's name
  ofstream               opens the target itself, through links
  fopen-write            fopen with a mode that writes or appends
  qfile-write            open(...WriteOnly / ReadWrite / Append...)
  posix-write            open(...O_WRONLY / O_RDWR / O_CREAT...) without O_NOFOLLOW
  qsettings-write        a QSettings object on a path other than a safe
                         writer's temporary file that is then written to
  freeimage-save         FreeImage_Save / FreeImage_SaveU to a path
  rename                 std::rename / ::rename outside the safe writer
  image-save             a QImage or QPixmap saved to a path by Qt
  file-copy              QFile::copy (or copy() on a QFile) and the
                         std::filesystem copies: they open the target
                         itself, through a link at its name

The safe writer itself and the build-time tools are not looked at. The few
places that still write another way are listed in ALLOWED with how many such
places each file has; a new one anywhere (or one more in a listed file) fails
the check. A listed place that is gone is told so that the list shrinks.

Usage: check_safe_writes.py --source <repository>
Exits 0 when nothing bypasses the safe writer, 1 with one line per fault.
"""

import argparse
import os
import re
import sys
from collections import Counter

# Files that are the safe writer or not part of the program.
SKIPPED = (
    "src/platform/safe_file.cpp",
    "src/platform/safe_file.h",
)
SKIPPED_FOLDERS = ("/tools/",)

# (file, rule) -> number of places still allowed to write outside the safe
# writer. None is left, and none may be added.
ALLOWED = {}


def strip_comments(text):
    """The text with // and /* */ comments blanked (line ends kept); string
    and character literals are left as they are."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def call_args(text, open_paren):
    """The text between the parenthesis at open_paren and its partner."""
    depth = 0
    for j in range(open_paren, min(len(text), open_paren + 2000)):
        if text[j] == "(":
            depth += 1
        elif text[j] == ")":
            depth -= 1
            if depth == 0:
                return text[open_paren + 1:j]
    return text[open_paren + 1:open_paren + 2000]


SIMPLE = [
    ("QSaveFile", re.compile(r"\bQSaveFile\b")),
    ("ofstream", re.compile(r"\b(std::)?(basic_)?ofstream\b|\bstd::fstream\b")),
    ("freeimage-save", re.compile(r"\bFreeImage_Save(U)?\s*\(")),
    ("rename", re.compile(r"(\bstd::|[^\w.>:]::|\bQFile::)rename\s*\(")),
    ("image-save", re.compile(r"\b(grab|toImage|pixmap)\(\)\s*\.\s*save\s*\(")),
]
FOPEN = re.compile(r"\bfopen\s*\(")
OPEN = re.compile(r"(?<![\w])(?:::)?open(?:at)?\s*\(|\.open\s*\(|->open\s*\(")
QSETTINGS_DECL = re.compile(r"\bQSettings\s+(\w+)\s*[({]")
FILESYSTEM_COPY = re.compile(r"(\b(std::)?(experimental::)?filesystem::|\bfs::)copy(_file|_symlink)?\s*\(|"
                             r"(?<![\w.>:])copy_file\s*\(")
QFILE_COPY = re.compile(r"\bQFile::copy\s*\(|\bQFile\s*\([^;()]*\)\s*\.\s*copy\s*\(")
MEMBER_COPY = re.compile(r"\b(\w+)\s*(\.|->)\s*copy\s*\(")
QSETTINGS_TEMP = re.compile(r"\bQSettings\s*\(([^;]*?)\)\s*\.\s*(setValue|remove|clear|sync)\s*\(")


def faults_of(rel, text):
    found = []

    def add(rule, pos):
        found.append((rule, text.count("\n", 0, pos) + 1))

    for rule, pattern in SIMPLE:
        for m in pattern.finditer(text):
            add(rule, m.start())
    for m in FOPEN.finditer(text):
        args = call_args(text, m.end() - 1)
        mode = re.search(r",\s*\"([^\"]*)\"", args)
        if mode and re.search(r"[wa+]", mode.group(1)):
            add("fopen-write", m.start())
    for m in OPEN.finditer(text):
        args = call_args(text, m.end() - 1)
        if re.search(r"\b(WriteOnly|ReadWrite|Append)\b", args) and "QIODevice" in args:
            receiver = re.search(r"(\w+)\s*(\.|->)\s*open\s*\($", text[max(0, m.start() - 80):m.end()])
            memory = receiver and re.search(r"\bQBuffer\s+" + re.escape(receiver.group(1)) + r"\b", text)
            if not memory:
                add("qfile-write", m.start())
        elif re.search(r"\bO_(WRONLY|RDWR|CREAT|TRUNC)\b", args) and "O_NOFOLLOW" not in args:
            add("posix-write", m.start())
    for m in QSETTINGS_DECL.finditer(text):
        name = m.group(1)
        # A const object only reads.
        if re.search(r"\bconst\s+$", text[max(0, m.start() - 20):m.start()]):
            continue
        args = call_args(text, m.end() - 1) if text[m.end() - 1] == "(" else ""
        # The safe writer's temporary file (by its accessor or a variable
        # holding it).
        if "temporaryPath" in args or re.match(r"\s*temp\w*\s*,", args, re.I):
            continue
        rest = text[m.end():m.end() + 20000]
        # Up to the next object or parameter of the same name (another scope).
        again = re.search(r"\bQSettings\s*&?\s*" + re.escape(name) + r"\b", rest)
        if again:
            rest = rest[:again.start()]
        if re.search(r"\b" + re.escape(name) + r"\s*\.\s*(setValue|remove|clear|sync|beginWriteArray)\s*\(", rest):
            add("qsettings-write", m.start())
    for m in QSETTINGS_TEMP.finditer(text):
        if "temporaryPath" not in m.group(1):
            add("qsettings-write", m.start())
    for pattern in (FILESYSTEM_COPY, QFILE_COPY):
        for m in pattern.finditer(text):
            add("file-copy", m.start())
    # copy() on an object declared as a QFile (a QImage's copy() is no file).
    for m in MEMBER_COPY.finditer(text):
        name = re.escape(m.group(1))
        if re.search(r"\bQFile\s*(\*|&)?\s*" + name + r"\b|<\s*QFile\s*>\s*" + name + r"\b", text):
            add("file-copy", m.start())
    return found


# The self-test: each line bypasses the safe writer once, by the rule named.
SELF_TEST = [
    ("QSaveFile", 'void a() { QSaveFile f(p); }'),
    ("ofstream", 'void b() { std::ofstream o("x"); }'),
    ("fopen-write", 'void c() { FILE* f = fopen(n, "ab"); }'),
    ("qfile-write", 'void d() { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Truncate); }'),
    ("posix-write", 'void e() { int fd = ::open(n, O_WRONLY | O_CREAT | O_TRUNC, 0644); }'),
    ("qsettings-write", 'void f() { QSettings ini(p, QSettings::IniFormat); ini.setValue(k, 1); }'),
    ("freeimage-save", 'void g() { FreeImage_Save(FIF_PNG, b, n, 0); }'),
    ("rename", 'void h() { std::rename(a, b); }'),
    ("image-save", 'void i() { w->grab().save(p); }'),
    ("file-copy", 'void s() { if (!QFile::copy(a, b)) return; }'),
    ("file-copy", 'void t() { QFile f(a); f.copy(b); }'),
    ("file-copy", 'void u(QFile* f) { f->copy(b); }'),
    ("file-copy", 'void v() { QFile(a).copy(b); }'),
    ("file-copy", 'void w() { std::filesystem::copy_file(a, b); }'),
    ("file-copy", 'void x() { fs::copy(a, b, fs::copy_options::recursive); }'),
    ("file-copy", 'void y() { using namespace std::filesystem; copy_file(a, b); }'),
]
# ... and these do not.
SELF_TEST_CLEAN = [
    'void j() { QBuffer buffer(&d); buffer.open(QIODevice::WriteOnly); }',
    'void k() { FILE* f = fopen(n, "rb"); }',
    'void l() { int fd = ::open(n, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600); }',
    'void m() { QSettings ini(file.temporaryPath(), QSettings::IniFormat); ini.setValue(k, 1); }',
    'void n() { const QSettings ini(p, QSettings::IniFormat); v = ini.value(k); }',
    'void o() { const QSettings s(p, QSettings::IniFormat); } void p() { f([](QSettings& s) { s.setValue(k, 1); }); }',
    'void q() { QSettings s(p, QSettings::IniFormat); v = s.value(k); } void r(QSettings& s) { s.setValue(k, 1); }',
    '// QSaveFile in a comment, "and std::ofstream in a string"',
    'void z() { QImage c = image.copy(); QPixmap p = pm.copy(0, 0, 1, 1); std::copy(a, b, c); std::copy_n(a, 4, c); }',
    'void z2(QFile& f) { QImage i = picture.copy(); f.close(); }',
]


def self_test():
    bad = []
    for rule, line in SELF_TEST:
        got = [r for r, _ in faults_of("src/x.cpp", strip_comments(line))]
        if got != [rule]:
            bad.append(f"self-test: {line!r} gave {got}, expected [{rule!r}]")
    for line in SELF_TEST_CLEAN:
        got = [r for r, _ in faults_of("src/x.cpp", strip_comments(line))]
        if got:
            bad.append(f"self-test: {line!r} gave {got}, expected none")
    for b in bad:
        print(b)
    return 1 if bad else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    root = os.path.abspath(args.source)
    counts = Counter()
    where = {}
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h", ".c")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel in SKIPPED or any(f in "/" + rel for f in SKIPPED_FOLDERS):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = strip_comments(f.read())
            for rule, line in faults_of(rel, text):
                counts[(rel, rule)] += 1
                where.setdefault((rel, rule), []).append(line)
    faults = []
    for key, n in sorted(counts.items()):
        allowed = ALLOWED.get(key, 0)
        if n > allowed:
            lines = ", ".join(str(x) for x in where[key])
            faults.append(f"{key[0]}: {key[1]} at line {lines} bypasses the safe writer "
                          f"({n} places, {allowed} allowed)")
    # A place that moved onto the safe writer leaves its allowance behind:
    # told, so that the list shrinks, but no fault.
    for key, allowed in sorted(ALLOWED.items()):
        if counts.get(key, 0) < allowed:
            print(f"note: {key[0]}: {key[1]}: {allowed} places allowed but {counts.get(key, 0)} found; "
                  f"lower the allowance in scripts/check_safe_writes.py")
    for f in faults:
        print(f)
    if not faults:
        print(f"check_safe_writes: {sum(counts.values())} known places, no new write outside the safe writer")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
