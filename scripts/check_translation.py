#!/usr/bin/env python3
"""Checks that a translation file speaks for every text of the sources.

  check_translation.py --ts translations/halvane_fr_FR.ts --english translations/halvane_en_GB.ts
                       [--lupdate LUPDATE --src src --work DIR] [--expect-faults N]

With --lupdate the file is first brought in step with the sources in a copy
under DIR (the file itself is not touched), so a text the sources gained
since the last update counts as untranslated.

Every message must then have a non-empty translation (each plural form), and
its placeholders (%1, %L1, %n), HTML tags, HTML entities and accelerator
markers (&x) must match those of the English text of the same message. Many
German sources are keys ("tooltip ..."), so the English text is the one that
carries the meaning; the source's own placeholders must appear as well.

Each fault is printed on a line of its own. The exit code is 0 when the
number of faults equals --expect-faults (0 unless given), otherwise 1.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%L?\d+|%n")
TAG = re.compile(r"</?\s*([a-zA-Z][a-zA-Z0-9]*)")
ENTITY = re.compile(r"&(?:[a-zA-Z]+|#\d+|#x[0-9a-fA-F]+);")
# "&&" is a literal ampersand, "& " a plain "and", "&name;" an entity.
ACCELERATOR = re.compile(r"(?<!&)&(?!&|\s|(?:[a-zA-Z]+|#\d+|#x[0-9a-fA-F]+);)(?=\S)")


def texts(message):
    """The translation of a message: one text, or the plural forms."""
    t = message.find("translation")
    if t is None:
        return None, []
    if message.get("numerus") == "yes":
        return t, [n.text or "" for n in t.findall("numerusform")]
    return t, [t.text or ""]


def messages(path):
    for ctx in ET.parse(path).getroot().findall("context"):
        name = ctx.findtext("name")
        for m in ctx.findall("message"):
            yield name, m


def markers(text):
    return {
        "placeholders": sorted(set(PLACEHOLDER.findall(text))),
        "HTML tags": sorted(t.lower() for t in TAG.findall(text)),
        "HTML entities": sorted(ENTITY.findall(text)),
        "accelerators": len(ACCELERATOR.findall(text)),
    }


def check(ts, english):
    faults = []
    reference = {}
    for ctx, m in messages(english):
        _, forms = texts(m)
        reference[(ctx, m.findtext("source"))] = forms
    for ctx, m in messages(ts):
        source = m.findtext("source") or ""
        where = "%s / %s" % (ctx, source[:60].replace("\n", " "))
        t, forms = texts(m)
        kind = t.get("type") if t is not None else None
        if kind in ("vanished", "obsolete"):
            continue
        if t is None or kind == "unfinished" or not forms or any(not f.strip() for f in forms):
            faults.append("untranslated: " + where)
            continue
        english_forms = reference.get((ctx, source))
        if not english_forms:
            faults.append("no English text to compare with: " + where)
            continue
        wanted = markers(english_forms[-1])
        for form in forms:
            got = markers(form)
            for what in wanted:
                if what == "placeholders" and m.get("numerus") == "yes":
                    # A singular form may spell out the one ("une image") as long as %n is there somewhere.
                    continue
                if got[what] != wanted[what]:
                    faults.append("%s differ (%s instead of %s): %s" % (what, got[what], wanted[what], where))
            missing = set(PLACEHOLDER.findall(source)) - set(PLACEHOLDER.findall(form))
            if missing and m.get("numerus") != "yes":
                faults.append("placeholders of the source missing (%s): %s" % (sorted(missing), where))
        if m.get("numerus") == "yes":
            all_forms = "".join(forms)
            for p in PLACEHOLDER.findall(english_forms[-1]):
                if p not in all_forms:
                    faults.append("placeholder %s missing in every plural form: %s" % (p, where))
    return faults


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--ts", required=True)
    parser.add_argument("--english", required=True)
    parser.add_argument("--lupdate")
    parser.add_argument("--src")
    parser.add_argument("--work")
    parser.add_argument("--expect-faults", type=int, default=0)
    args = parser.parse_args(argv[1:])

    ts = args.ts
    if args.lupdate:
        os.makedirs(args.work, exist_ok=True)
        ts = os.path.join(args.work, os.path.basename(args.ts))
        shutil.copyfile(args.ts, ts)
        run = subprocess.run([args.lupdate, "-silent", "-locations", "none", "-no-obsolete", args.src, "-ts", ts],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            print("lupdate failed:\n" + run.stdout)
            return 1

    faults = check(ts, args.english)
    for f in faults:
        print(f)
    counts = collections.Counter(re.split(r" \(|:", f)[0] for f in faults)
    print("%s: %d message fault(s) %s" % (os.path.basename(args.ts), len(faults), dict(counts) if counts else ""))
    if faults and not args.expect_faults:
        print("(scripts/translations.py pending LOCALE lists the texts to translate; fill takes them back)")
    return 0 if len(faults) == args.expect_faults else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
