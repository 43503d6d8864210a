#!/usr/bin/env python3
"""Keeps the translation files in translations/ in step with the sources.

  translations.py update                 run lupdate over src/ into every translations/*.ts
                                         (existing translations are kept, removed texts dropped)
  translations.py fill LOCALE FILE.tsv   set translations from a table: context, source text and
                                         translation separated by tabs; "\\n" and "\\t" stand for
                                         a line break and a tab
  translations.py derive FROM TO         copy every finished translation of FROM into TO where TO
                                         has none, with British spellings made American for en_US
  translations.py unfinished LOCALE      list the texts of a locale that have no translation yet

The German source strings are the program's own texts; the English files
translate every key, the German file only the placeholder keys (tool tips,
help pages, version name and the like).
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TS_DIR = os.path.join(ROOT, "translations")
LUPDATE = os.environ.get("LUPDATE", "/usr/lib/qt6/bin/lupdate")

US_SPELLING = [
    ("colour", "color"), ("Colour", "Color"), ("grey", "gray"), ("Grey", "Gray"),
    ("centre", "center"), ("Centre", "Center"), ("optimis", "optimiz"), ("Optimis", "Optimiz"),
    ("behaviour", "behavior"), ("Behaviour", "Behavior"), ("favourite", "favorite"),
    ("licence", "license"), ("catalogue", "catalog"), ("recognis", "recogniz"), ("customis", "customiz"),
    ("Customis", "Customiz"), ("minimis", "minimiz"), ("maximis", "maximiz"), ("normalis", "normaliz"),
]


def ts_path(locale):
    return os.path.join(TS_DIR, "halvane_%s.ts" % locale)


def load(locale):
    return ET.parse(ts_path(locale))


def save(tree, locale):
    ET.indent(tree, space="    ")
    with open(ts_path(locale), "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(f, encoding="utf-8", xml_declaration=False)
        f.write(b"\n")


def messages(tree):
    for ctx in tree.getroot().findall("context"):
        name = ctx.findtext("name")
        for m in ctx.findall("message"):
            yield name, m


def set_translation(m, text):
    t = m.find("translation")
    if t is None:
        t = ET.SubElement(m, "translation")
    t.text = text
    t.attrib.pop("type", None)


def finished(m):
    t = m.find("translation")
    return t is not None and t.get("type") not in ("unfinished", "vanished", "obsolete") and (t.text or "")


def update():
    files = sorted(os.path.join(TS_DIR, f) for f in os.listdir(TS_DIR) if f.endswith(".ts"))
    subprocess.run([LUPDATE, "-silent", "-locations", "none", "-no-obsolete", os.path.join(ROOT, "src"), "-ts"]
                   + files, check=True)


def unescape(s):
    return s.replace("\\n", "\n").replace("\\t", "\t").replace("\\\\", "\\")


def fill(locale, table):
    wanted = {}
    with open(table, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            ctx, src, text = line.split("\t", 2)
            wanted[(ctx, unescape(src))] = unescape(text)
    tree = load(locale)
    used = set()
    for ctx, m in messages(tree):
        key = (ctx, m.findtext("source"))
        if key in wanted:
            set_translation(m, wanted[key])
            used.add(key)
    save(tree, locale)
    for key in sorted(set(wanted) - used):
        print("not in the sources: %s / %s" % key, file=sys.stderr)


def derive(source, target):
    src = {(c, m.findtext("source")): m.findtext("translation") for c, m in messages(load(source)) if finished(m)}
    tree = load(target)
    for ctx, m in messages(tree):
        key = (ctx, m.findtext("source"))
        if finished(m) or key not in src:
            continue
        text = src[key]
        if target == "en_US":
            for gb, us in US_SPELLING:
                text = re.sub(gb, us, text)
        set_translation(m, text)
    save(tree, target)


def unfinished(locale):
    for ctx, m in messages(load(locale)):
        if not finished(m):
            print("%s\t%s" % (ctx, m.findtext("source")))


def main(argv):
    if len(argv) >= 2 and argv[1] == "update":
        update()
    elif len(argv) == 4 and argv[1] == "fill":
        fill(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "derive":
        derive(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == "unfinished":
        unfinished(argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
