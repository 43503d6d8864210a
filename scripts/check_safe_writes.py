#!/usr/bin/env python3
"""Checks that the program writes files only through its safe writer, and
reads files by name only through its bounded reader.

Every file the program writes goes through src/platform/safe_file.* (a fresh
temporary file beside the target, made without a name and linked in or
created with O_EXCL|O_NOFOLLOW, recorded in the journal of temporary files
before it has its name, flushed and renamed over it; a non-regular file in the target's place refused, and a
link too, except at the program's own per-user files, where the writer
follows a link the user made to a regular file of theirs and replaces that
file the same way, in its own folder).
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
  resolved-link-write    a safe write to a path resolved by hand
                         (canonicalFilePath, symLinkTarget, realpath,
                         readlink, linkTarget): the writer then no longer
                         sees the link, nor checks where it leads. A link
                         the user made at one of the program's own per-user
                         files is followed by the writer itself
                         (LinkAtTarget::Follow, writeUserFile,
                         updateUserIni): only to a regular file of the
                         user's, replaced in its own folder, the link kept

Every file the program reads by name (its per-user settings, history and
undo levels above all) goes through the same module's bounded reader: a
regular file within a size bound, opened without blocking and checked on
the open descriptor (readRegularFile, openRegularFile, openRegularStream,
readUserFile, CBoundedSettings / CUserSettingsFile, which parse a private
copy). A pipe put in a file's place makes the readers below wait for a
writer forever:

  qsettings-read         a QSettings object constructed on a file (it opens
                         the file by name), other than a safe writer's
                         temporary file
  qfile-read             open(...ReadOnly...) on a QFile named by a path
                         (Qt's resources, ":/...", are no files)
  fopen-read             fopen with a mode that only reads
  ifstream               std::ifstream / std::fstream opening a path
  image-read             a QImage or QPixmap loaded from a path by Qt

The safe writer itself and the build-time tools are not looked at. The few
places that still write or read another way are listed in ALLOWED with how
many such places each file has; a new one anywhere (or one more in a listed
file) fails the check. A listed place that is gone is told so that the list
shrinks.

Usage: check_safe_writes.py --source <repository>
Exits 0 when nothing bypasses the safe writer or the bounded reader, 1 with
one line per fault.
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

# (file, rule) -> number of places still allowed outside the safe writer and
# the bounded reader, each with why it is no per-user file. No write is left,
# and none may be added.
ALLOWED = {
    # The kernel's memory figures: a file of /proc, which states no size.
    ("src/platform/memory_info.cpp", "fopen-read"): 1,
    # The kernel's huge-page switch: a file of /sys, which states no size.
    ("src/platform/large_pages.cpp", "ifstream"): 1,
    # An operator file of the program's own resources (":/..."), named by a
    # variable that also names add-on files (those go through the reader).
    ("src/postprocessing/postprocessing_definitions.cpp", "qfile-read"): 1,
    # The mouse cursors: pictures of the program's own resources (":/...")
    # from a table.
    ("src/gui/cursors.cpp", "image-read"): 1,
    # The start picture, shipped in the program folder beside the program.
    ("src/app/startup.cpp", "image-read"): 1,
}


READ_RULES = ("qsettings-read", "qfile-read", "fopen-read", "ifstream", "image-read")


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
# Every construction of a QSettings object with its arguments: a named
# object, a temporary one, or one made with new or make_unique.
QSETTINGS_MAKE = re.compile(r"\bQSettings\s+\w+\s*[({]|(?<![\w:])QSettings\s*\(|"
                            r"\bnew\s+QSettings\s*[({]|\bmake_(unique|shared)\s*<\s*QSettings\s*>\s*\(")
# The safe writer's entries that take the target's path first, and what
# resolves a link by hand.
SAFE_WRITE_CALL = re.compile(r"\b(writeFileSafely|updateIniSafely|copyFileSafely|writeUserFile|updateUserIni|"
                             r"WriteWholeFile|UpdateIniFile|WriteIniValuesAtomically)\s*\(|"
                             r"\bCSafeFileWriter\s+\w+\s*\(")
RESOLVED_LINK = re.compile(r"\b(canonicalFilePath|canonicalPath|symLinkTarget|realpath|readlink|linkTarget)\b")
IFSTREAM = re.compile(r"\b(std::)?(basic_)?ifstream\b")
# A QImage or QPixmap made from one argument that is not a picture of the
# program's resources, or load() on one.
IMAGE_FROM = re.compile(r"\bQ(Image|Pixmap)\s*(\w+\s*)?\(")
MEMBER_LOAD = re.compile(r"\b(\w+)\s*(\.|->)\s*load\s*\(")


def top_level_args(args):
    """The arguments of a call, split at the commas outside parentheses,
    brackets, braces and string literals."""
    parts, depth, current, i = [], 0, "", 0
    while i < len(args):
        c = args[i]
        if c in "\"'":
            j = i + 1
            while j < len(args) and args[j] != c:
                j += 2 if args[j] == "\\" else 1
            current += args[i:j + 1]
            i = j + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += c
        i += 1
    if current.strip():
        parts.append(current.strip())
    return parts


def is_resource(arg):
    return re.match(r'^(QStringLiteral\(|QString\(|QLatin1String\()?\s*"(:/|qrc:)', arg.strip()) is not None


def on_safe_temporary(args):
    return "temporaryPath" in args or re.match(r"\s*temp\w*\s*,", args, re.I) is not None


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
    for m in SAFE_WRITE_CALL.finditer(text):
        args = top_level_args(call_args(text, m.end() - 1))
        if args and RESOLVED_LINK.search(args[0]):
            add("resolved-link-write", m.start())
    # copy() on an object declared as a QFile (a QImage's copy() is no file).
    for m in MEMBER_COPY.finditer(text):
        name = re.escape(m.group(1))
        if re.search(r"\bQFile\s*(\*|&)?\s*" + name + r"\b|<\s*QFile\s*>\s*" + name + r"\b", text):
            add("file-copy", m.start())

    # ---- reads by name
    for m in QSETTINGS_MAKE.finditer(text):
        args = call_args(text, m.end() - 1) if text[m.end() - 1] == "(" else ""
        if m.group(0).rstrip().endswith("{"):
            end = text.find("}", m.end())
            args = text[m.end():end if end >= 0 else m.end()]
        if not on_safe_temporary(args):
            add("qsettings-read", m.start())
    for m in OPEN.finditer(text):
        args = call_args(text, m.end() - 1)
        if not re.search(r"\bReadOnly\b", args) or re.search(r"\b(WriteOnly|ReadWrite|Append)\b", args):
            continue
        receiver = re.search(r"(\w+)\s*(\.|->)\s*open\s*\($", text[max(0, m.start() - 80):m.end()])
        if not receiver:
            continue
        name = re.escape(receiver.group(1))
        declared = re.search(r"\bQFile\s*(\*|&)?\s*" + name + r"\s*(\(([^;]*)\))?\s*[;{,)]", text)
        if not declared:
            continue
        # An already open descriptor (the bounded reader's) is no name.
        first = top_level_args(args)[0] if top_level_args(args) else ""
        if "QIODevice" not in first and "ReadOnly" not in first:
            continue
        if declared.group(3) is not None and is_resource(top_level_args(declared.group(3))[0]
                                                         if top_level_args(declared.group(3)) else ""):
            continue
        add("qfile-read", m.start())
    for m in FOPEN.finditer(text):
        args = call_args(text, m.end() - 1)
        mode = re.search(r",\s*\"([^\"]*)\"", args)
        if not (mode and re.search(r"[wa+]", mode.group(1))):
            add("fopen-read", m.start())
    for m in IFSTREAM.finditer(text):
        add("ifstream", m.start())
    for m in IMAGE_FROM.finditer(text):
        args = top_level_args(call_args(text, m.end() - 1))
        # A picture file's name is the one argument (or the first, with a
        # format); a size, another picture's data or nothing is no file.
        if not args or len(args) > 2 or is_resource(args[0]):
            continue
        if len(args) == 2 and not re.match(r'^("[^"]*"|nullptr)$', args[1]):
            continue
        if re.search(r"\b(size|Size|QSize|width|rect)\b", args[0]) or args[0].startswith(("other", "*", "&")):
            continue
        # A function's parameter list ("QImage scaled(const QString& name)").
        if re.match(r"^(const\s+)?[\w:<>]+\s*[&*]?\s*\b\w+(\s*=.*)?$", args[0]) and " " in args[0].strip():
            continue
        add("image-read", m.start())
    for m in MEMBER_LOAD.finditer(text):
        name = re.escape(m.group(1))
        if re.search(r"\bQ(Image|Pixmap)\s*(\*|&)?\s*" + name + r"\b", text):
            args = top_level_args(call_args(text, m.end() - 1))
            if args and not is_resource(args[0]):
                add("image-read", m.start())
    return found


# The self-test: each line bypasses the safe writer or the bounded reader by
# the rules named, in this order.
SELF_TEST = [
    ("QSaveFile", 'void a() { QSaveFile f(p); }'),
    ("ofstream", 'void b() { std::ofstream o("x"); }'),
    ("fopen-write", 'void c() { FILE* f = fopen(n, "ab"); }'),
    ("qfile-write", 'void d() { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Truncate); }'),
    ("posix-write", 'void e() { int fd = ::open(n, O_WRONLY | O_CREAT | O_TRUNC, 0644); }'),
    (("qsettings-write", "qsettings-read"), 'void f() { QSettings ini(p, QSettings::IniFormat); ini.setValue(k, 1); }'),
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
    ("resolved-link-write", 'void y2() { writeFileSafely(QFileInfo(p).canonicalFilePath(), d); }'),
    ("resolved-link-write", 'void y3() { kf::platform::CSafeFileWriter w(QFile::symLinkTarget(p)); }'),
    ("resolved-link-write", 'void y4() { UpdateIniFile(linkTarget(path), change); }'),
    ("qsettings-read", 'void n() { const QSettings ini(p, QSettings::IniFormat); v = ini.value(k); }'),
    ("qsettings-read", 'void n2() { v = QSettings(p, QSettings::IniFormat).value(k).toString(); }'),
    ("qsettings-read", 'X::X(const QString& p) : m_s(std::make_unique<QSettings>(p, QSettings::IniFormat)) {}'),
    ("qsettings-read", 'void n3() { auto* s = new QSettings(folder + "window.ini", QSettings::IniFormat); }'),
    # A write through a parameter of the same name elsewhere is not this
    # object's: only the read by name counts.
    ("qsettings-read", 'void o() { const QSettings s(p, QSettings::IniFormat); } '
                       'void p() { f([](QSettings& s) { s.setValue(k, 1); }); }'),
    ("qsettings-read", 'void q() { QSettings s(p, QSettings::IniFormat); v = s.value(k); } '
                       'void r(QSettings& s) { s.setValue(k, 1); }'),
    ("qfile-read", 'void k1() { QFile f(path); if (!f.open(QIODevice::ReadOnly)) return; d = f.readAll(); }'),
    ("qfile-read", 'void k2() { QFile css(folder + "/a.css"); css.open(QIODevice::ReadOnly | QIODevice::Text); }'),
    ("fopen-read", 'void k() { FILE* f = fopen(n, "rb"); }'),
    ("fopen-read", 'void k3() { FILE* f = std::fopen(path, "r"); }'),
    ("ifstream", 'void k4() { std::ifstream in(p); }'),
    ("image-read", 'void k5() { cache.image = QImage(path); }'),
    ("image-read", 'void k6() { QPixmap thumbnail(folder + name, "PNG"); }'),
    ("image-read", 'void k7() { QImage picture; picture.load(file); }'),
]
# ... and these do not.
SELF_TEST_CLEAN = [
    'void j() { QBuffer buffer(&d); buffer.open(QIODevice::WriteOnly); }',
    'void l() { int fd = ::open(n, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600); }',
    'void m() { QSettings ini(file.temporaryPath(), QSettings::IniFormat); ini.setValue(k, 1); }',
    'void m2() { const QString temporary = w.temporaryPath(); QSettings e(temporary, QSettings::IniFormat); }',
    '// QSaveFile in a comment, "and std::ofstream in a string"',
    'void z() { QImage c = image.copy(); QPixmap p = pm.copy(0, 0, 1, 1); std::copy(a, b, c); std::copy_n(a, 4, c); }',
    'void z2(QFile& f) { QImage i = picture.copy(); f.close(); }',
    'void r1() { const CUserSettingsFile file(p); const QSettings& s = file.settings(); v = s.value(k); }',
    'void r2() { QFile f; if (openRegularFile(p, 100, &f) == FileRead::Ok) d = f.readAll(); }',
    'void r3() { QFile f(QStringLiteral(":/styles/style_flat.css")); f.open(QIODevice::ReadOnly | QIODevice::Text); }',
    'void r4() { QImage a(w, h, QImage::Format_RGB32); QPixmap b(size); QImage c(":/icons/a.png"); }',
    'void r5() { QImage i = QImage::fromData(bytes); QImage j = QImage(other); }',
    'QImage scaledPicture(const QString& name); QPixmap render(int width);',
    'void r6(QSettings* settings, const QString& dataFolder) { v = settings->value(k); }',
    'void r7() { std::function<void(QSettings&)> change = [](QSettings& s) { s.setValue(k, 1); }; }',
    'void r8() { process.start(program, arguments, QIODevice::ReadOnly); browser->setReadOnly(true); }',
    'void r9() { QFile f; f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle); }',
    'void r10() { writeUserFile(path, d); updateUserIni(path, change); w.setLinkAtTarget(LinkAtTarget::Follow); }',
    'void r11() { if (QFileInfo(a).canonicalFilePath() == b) return; writeFileSafely(target, d); }',
]


def self_test():
    bad = []
    for rules, line in SELF_TEST:
        expected = list(rules) if isinstance(rules, tuple) else [rules]
        got = [r for r, _ in faults_of("src/x.cpp", strip_comments(line))]
        if got != expected:
            bad.append(f"self-test: {line!r} gave {got}, expected {expected}")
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
            what = "reads by name outside the bounded reader" if key[1] in READ_RULES \
                else "bypasses the safe writer"
            faults.append(f"{key[0]}: {key[1]} at line {lines} {what} ({n} places, {allowed} allowed)")
    # A place that moved onto the safe writer leaves its allowance behind:
    # told, so that the list shrinks, but no fault.
    for key, allowed in sorted(ALLOWED.items()):
        if counts.get(key, 0) < allowed:
            print(f"note: {key[0]}: {key[1]}: {allowed} places allowed but {counts.get(key, 0)} found; "
                  f"lower the allowance in scripts/check_safe_writes.py")
    for f in faults:
        print(f)
    if not faults:
        print(f"check_safe_writes: {sum(counts.values())} known places, no new write outside the safe writer "
              f"and no new read by name outside the bounded reader")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
