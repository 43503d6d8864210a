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
  translations.py pending LOCALE         the unfinished texts of a locale as a table to translate:
                                         context, source text and the English (en_GB) text; put
                                         the translation in place of the English column and give
                                         the table to "fill"
  translations.py reuse LOCALE           translate every unfinished text whose English text is
                                         already translated elsewhere in the locale
  translations.py new LOCALE             start a translation file for a further locale with every
                                         text of en_GB, none translated yet

Plural texts (%n) hold their forms separated by "|" in the tables.

The German source strings are the program's own texts; the English files
translate every key, the German file only the placeholder keys (tool tips,
help pages, version name and the like). The French, Italian and Spanish
files translate every key, from the English texts.

After "update" has added new texts of the sources, the other languages are
brought up to date with:
  translations.py reuse fr_FR
  translations.py pending fr_FR > fr.tsv      (translate the third column)
  translations.py fill fr_FR fr.tsv
and the same for it_IT and es_ES.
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
LOCALES = ["de_DE", "en_GB", "en_US", "fr_FR", "it_IT", "es_ES"]
PLURAL_FORMS = {"de_DE": 2, "en_GB": 2, "en_US": 2, "fr_FR": 2, "it_IT": 2, "es_ES": 2}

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
    if m.get("numerus") == "yes":
        for n in list(t):
            t.remove(n)
        t.text = None
        for form in text.split("|"):
            ET.SubElement(t, "numerusform").text = form
    else:
        t.text = text
    t.attrib.pop("type", None)


def text_of(m):
    """The translation of a message as a table holds it (plural forms joined by "|")."""
    t = m.find("translation")
    if t is None:
        return ""
    if m.get("numerus") == "yes":
        return "|".join(n.text or "" for n in t.findall("numerusform"))
    return t.text or ""


def finished(m):
    t = m.find("translation")
    return t is not None and t.get("type") not in ("unfinished", "vanished", "obsolete") and text_of(m).strip("|")


def update():
    for locale in LOCALES:
        if not os.path.exists(ts_path(locale)):
            new(locale)
    files = sorted(os.path.join(TS_DIR, f) for f in os.listdir(TS_DIR) if f.endswith(".ts"))
    subprocess.run([LUPDATE, "-silent", "-locations", "none", os.path.join(ROOT, "src"), "-ts"] + files, check=True)
    # lupdate marks as vanished every text it no longer finds in the sources.
    # Texts built at run time from data are among them: the operator
    # definition file's names and tooltips, and the operator presets' keys
    # (family and variant joined). Those stay; the others are dropped.
    for locale in LOCALES:
        tree = load(locale)
        for ctx in tree.getroot().findall("context"):
            name = ctx.findtext("name")
            for m in ctx.findall("message"):
                t = m.find("translation")
                if t is None or t.get("type") not in ("vanished", "obsolete"):
                    continue
                if built_at_run_time(name, m.findtext("source") or ""):
                    t.attrib.pop("type", None) if text_of(m).strip("|") else t.set("type", "unfinished")
                else:
                    ctx.remove(m)
            if not ctx.findall("message"):
                tree.getroot().remove(ctx)
        save(tree, locale)


def built_at_run_time(context, source):
    return context == "HDROperators.xml" or (context == "HDROperatorDockWidget" and source.startswith("HDR Preset "))


def escape(s):
    return s.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def unescape(s):
    return re.sub(r"\\([nt\\])", lambda m: {"n": "\n", "t": "\t", "\\": "\\"}[m.group(1)], s)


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


def english():
    return {(c, m.findtext("source")): text_of(m) for c, m in messages(load("en_GB"))}


def pending(locale):
    en = english()
    for ctx, m in messages(load(locale)):
        if not finished(m):
            src = m.findtext("source")
            print("%s\t%s\t%s" % (ctx, escape(src), escape(en.get((ctx, src)) or src)))


def reuse(locale):
    en = english()
    tree = load(locale)
    known = {}
    for ctx, m in messages(tree):
        if finished(m) and en.get((ctx, m.findtext("source"))):
            known.setdefault(en[(ctx, m.findtext("source"))], text_of(m))
    count = 0
    for ctx, m in messages(tree):
        text = known.get(en.get((ctx, m.findtext("source"))))
        if not finished(m) and text:
            set_translation(m, text)
            count += 1
    save(tree, locale)
    print("%s: %d text(s) filled from equal English texts" % (locale, count), file=sys.stderr)


def new(locale):
    if os.path.exists(ts_path(locale)):
        print("%s exists already" % ts_path(locale), file=sys.stderr)
        return
    tree = load("en_GB")
    tree.getroot().set("language", locale)
    for _, m in messages(tree):
        t = m.find("translation")
        for n in list(t):
            n.text = None
        t.text = None
        t.set("type", "unfinished")
    save(tree, locale)


def main(argv):
    if len(argv) >= 2 and argv[1] == "update":
        update()
    elif len(argv) == 4 and argv[1] == "fill":
        fill(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "derive":
        derive(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == "unfinished":
        unfinished(argv[2])
    elif len(argv) == 3 and argv[1] == "pending":
        pending(argv[2])
    elif len(argv) == 3 and argv[1] == "reuse":
        reuse(argv[2])
    elif len(argv) == 3 and argv[1] == "new":
        new(argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
