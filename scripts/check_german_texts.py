#!/usr/bin/env python3
"""Looks for English words and wrong capitals in the German labels.

  check_german_texts.py --ts translations/halvane_de_DE.ts
  check_german_texts.py --self-test

The German the program shows is the source text of each message, or the
German file's translation where it has one (the placeholder keys). Of these
the labels are checked - the texts of menus and actions, docks, buttons,
boxes and window titles: at most six words, not a sentence (no closing
".", "!" or "?", "..." excepted). Two faults are looked for:

  english word    a word of ENGLISH, common English words of user interfaces
                  that German does not use ("History", "Exit", "mode")
  lower case      a word German writes in lower case here, capitalised
                  inside the label: a verb ending the label after its object
                  ("Korrekturfenster Öffnen"), or an adjective or adverb
                  ("An Externe Programme") - not at the start of a sentence
                  or after an article or preposition that makes a noun of
                  it ("Beim Öffnen")

A word list finds only what it lists: the lists hold the words of the labels
such faults were found in and their like. ACCEPTED_WORDS are English words
this program uses as German ones; ACCEPTED_TEXTS are whole labels that are
names. The German file holds every text of the sources ("translations.py
update" brings all six files in step; the completeness tests of the other
languages fail while it has not run). --self-test tries the rules on labels
with known faults and on correct ones.

Exits 0 when no label has a fault, 1 with one line per fault otherwise.
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

ENGLISH = set("""
    about add after all and apply back before bottom browse brightness cancel
    clear close color colour colours compare copy crop current custom cut dark
    default delete denoise disable disabled edit enable enabled error exit file
    files folder folders font fontsize for free from full help hide history
    image images left light load loading manual mirror mode new next noise none
    not of off on open options or paste photo photos picture pictures please
    preview previous print quality quit recent recovery redo remove right rotate
    save saving screen select selected selection settings sharpen sharpness show
    size strength style styles stylesheet the this to tools type user value
    values view warning width window windows with yes your
""".split())

# English words this program's German uses as its own: "Undo" for its undo
# levels (Undo-Punkt, Undo-Stufen), as German software commonly does.
ACCEPTED_WORDS = {"undo"}

# Labels that are names: a darkroom process the look imitates.
ACCEPTED_TEXTS = {"Lith Print"}

# Verbs in the infinitive: after the object they act on, a label's last
# word is the command and stays in lower case ("Maske löschen").
VERBS = set("""
    abbrechen aktivieren anpassen anwenden anzeigen auswählen ausblenden
    ausschneiden beenden bearbeiten berechnen deaktivieren drehen drucken
    einbeziehen einblenden einfügen einstellen entfernen entrauschen erstellen
    exportieren hinzufügen holen importieren kopieren laden löschen nutzen
    öffnen schärfen schließen setzen speichern spiegeln starten stoppen suchen
    übernehmen übertragen umbenennen verkleinern vergrößern verwalten verwenden
    verwerfen wählen wiederherstellen wiederholen zeigen zurücksetzen
""".split())

# Adjectives and adverbs, lower case anywhere but at a sentence's start.
ADJECTIVES = set("""
    aktiv aktive alle alles automatisch automatische automatischen
    automatisches dunkel dunkle extern externe externen fein gering grob groß
    große größer hell helle hoch hohe immer inaktiv intern interne klein kleine
    kleiner langsam leer links manuell manuelle maximal maximale minimal
    minimale mittel neu neue neuen neues nie niedrig niedrige oben rechts
    rückgängig scharf schnell schwach sichtbar stark unsichtbar unten voll weich
""".split())

# Articles and prepositions after which a verb or adjective is a noun.
NOMINAL = set("ans am beim das dem den des ein eine einem einer fürs im ins kein keine übers vom zum zur".split())

# Tokens after which a sentence (and its capital) starts.
SENTENCE_START = set(".:!?\n(\"'»«>|")

WORD = re.compile(r"[A-Za-zÄÖÜäöüß]+(?:-[A-Za-zÄÖÜäöüß]+)*|\.\.\.|\S")


def faults_of(text):
    """The faults of one German label, each as (kind, word)."""
    if text in ACCEPTED_TEXTS:
        return []
    tokens = WORD.findall(text)
    found = []
    for t in tokens:
        if t[0].isalpha():
            for part in t.split("-"):
                if part.lower() in ENGLISH and part.lower() not in ACCEPTED_WORDS:
                    found.append(("english word", part))
    words = [i for i, t in enumerate(tokens) if t[0].isalpha()]
    for n, i in enumerate(words):
        t = tokens[i]
        # Capitalised single words only: compounds ("Luminanz-Entrauschen")
        # and abbreviations are nouns.
        if not t[0].isupper() or t.isupper() or "-" in t:
            continue
        # A sentence's first word, or one after "&", "/" and the like (a
        # list of nouns: "Laden & Speichern").
        if i == 0 or not tokens[i - 1][0].isalpha() or tokens[i - 1] in SENTENCE_START:
            continue
        if tokens[i - 1].lower() in NOMINAL:
            continue
        low = t.lower()
        if (low in VERBS and n == len(words) - 1) or low in ADJECTIVES:
            found.append(("lower case", t))
    return found


def labels(ts):
    """(context, source, German text) of every label of the file."""
    for ctx in ET.parse(ts).getroot().findall("context"):
        name = ctx.findtext("name")
        for m in ctx.findall("message"):
            source = m.findtext("source") or ""
            t = m.find("translation")
            kind = t.get("type") if t is not None else "unfinished"
            if kind in ("vanished", "obsolete"):
                continue
            if m.get("numerus") == "yes":
                forms = [f.text or "" for f in t.findall("numerusform")] if t is not None else []
                own = forms[0] if forms else ""
            else:
                own = t.text or "" if t is not None else ""
            shown = own if kind != "unfinished" and own.strip() else source
            if len(shown.split()) > 6:
                continue
            if shown.rstrip().endswith((".", "!", "?")) and not shown.rstrip().endswith("..."):
                continue
            yield name, source, shown


def check(ts):
    out = []
    for context, source, shown in labels(ts):
        for kind, word in faults_of(shown):
            via = "" if shown == source else " (for %r)" % source
            out.append("%s %r in %s: %r%s" % (kind, word, context, shown, via))
    return out


# Labels with the faults they must give, and correct ones that must give none.
SELF_TEST = [
    ("History anzeigen...", [("english word", "History")]),
    ("Korrekturfenster Öffnen", [("lower case", "Öffnen")]),
    ("Maske Löschen", [("lower case", "Löschen")]),
    ("An Externe Programme übertragene Bilddateien", [("lower case", "Externe")]),
    ("360 Grad Panorama mode", [("english word", "mode")]),
    ("History Exit", [("english word", "History"), ("english word", "Exit")]),
    ("Bild Neu laden", [("lower case", "Neu")]),
    ("Show-Modus", [("english word", "Show")]),
    ("Verlauf anzeigen...", []),
    ("Korrekturfenster öffnen", []),
    ("Laden & Speichern", []),
    ("Entrauschen / Schärfen", []),
    ("Normales Entrauschen: schnell", []),
    ("Starkes Luminanz-Entrauschen", []),
    ("Beim Öffnen anzeigen", []),
    ("Undo-Punkt setzen", []),
    ("Automatisch", []),
    ("Schärfe: Hoch", []),
    ("Lith Print", []),
    ("Export", []),
]


def self_test():
    bad = []
    for text, expected in SELF_TEST:
        got = faults_of(text)
        if got != expected:
            bad.append("self-test: %r gave %s, expected %s" % (text, got, expected))
    for line in bad:
        print(line)
    print("self-test: %d of %d labels as expected" % (len(SELF_TEST) - len(bad), len(SELF_TEST)))
    return 1 if bad else 0


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--ts")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args(argv[1:])
    if args.self_test:
        return self_test()
    if not args.ts:
        parser.error("--ts is needed")
    ts = args.ts
    faults = check(ts)
    for f in faults:
        print(f)
    print("%s: %d label fault(s) in %d labels" % (os.path.basename(args.ts), len(faults), sum(1 for _ in labels(ts))))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
