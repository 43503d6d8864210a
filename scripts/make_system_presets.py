#!/usr/bin/env python3
"""Writes the program's shipped system presets into data/settings/.

Each preset is a stack of sharpening, local-contrast and noise-reduction
operators in the preset file format (values stored as value x 1000), or one
style look with its own rows. Run it again after changing the tables; the
files are small and committed.

  make_system_presets.py [target folder]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "data", "settings")

SLIDER, POS, SPLINE, COLOR, COMBO, GEO = 0, 1, 2, 3, 5, 6
# A curve that applies the operator fully over every brightness.
FULL_CURVE = [0.0, 1.0, 0.2, 1.0, 0.4, 1.0, 0.6, 1.0, 0.8, 1.0, 1.0, 1.0]
# Operator families (EPPOperatorType): enhance 1, smooth 5.
ENHANCE, SMOOTH, ARTWORK = 1, 5, 6

# Kernel, family and number of leading slider rows; the curve, layer and
# geometry rows follow.
OPERATORS = {
    "MP_calcPixelSharpen": (ENHANCE, 1),
    "MP_calcPixelHDSharpen": (ENHANCE, 2),
    "MP_calcPixelLocalContrast": (ENHANCE, 2),
    "MP_calcPixelColorContrast": (ENHANCE, 2),
    "MP_calcPixelDeNoiseLumHD": (SMOOTH, 2),
}

# File suffix, category, display name (the German source text of the
# "PPPreset" translation), time stamp and the stack: (kernel, sliders, opacity).
PRESETS = [
    ("natural_01", "natural", "Natürlich klar", 1700000101,
     [("MP_calcPixelSharpen", [0.45], 100), ("MP_calcPixelLocalContrast", [0.3, 0.35], 100)]),
    ("natural_02", "natural", "Natürlich sanft", 1700000102,
     [("MP_calcPixelDeNoiseLumHD", [0.5, 0.5], 100), ("MP_calcPixelSharpen", [0.25], 100)]),
    ("surreal_01", "surreal", "Surreal Tiefe", 1700000201,
     [("MP_calcPixelLocalContrast", [0.6, 0.75], 100), ("MP_calcPixelColorContrast", [0.5, 0.6], 100)]),
    ("surreal_02", "surreal", "Surreal Glanz", 1700000202,
     [("MP_calcPixelHDSharpen", [0.7, 0.6], 100), ("MP_calcPixelLocalContrast", [0.8, 0.65], 100)]),
    ("landscape_01", "landscape", "Landschaft Weite", 1700000301,
     [("MP_calcPixelLocalContrast", [0.5, 0.45], 100), ("MP_calcPixelSharpen", [0.5], 100)]),
    ("landscape_02", "landscape", "Landschaft Detail", 1700000302,
     [("MP_calcPixelHDSharpen", [0.5, 0.5], 100), ("MP_calcPixelColorContrast", [0.4, 0.4], 80)]),
    ("architecture_01", "architecture", "Architektur Linien", 1700000401,
     [("MP_calcPixelSharpen", [0.7], 100), ("MP_calcPixelLocalContrast", [0.2, 0.4], 100)]),
    ("architecture_02", "architecture", "Architektur Struktur", 1700000402,
     [("MP_calcPixelLocalContrast", [0.25, 0.6], 100), ("MP_calcPixelHDSharpen", [0.55, 0.45], 100)]),
    ("portrait_01", "portrait", "Portrait weich", 1700000501,
     [("MP_calcPixelDeNoiseLumHD", [0.7, 0.6], 100), ("MP_calcPixelLocalContrast", [0.3, 0.3], 70)]),
    ("portrait_02", "portrait", "Portrait klar", 1700000502,
     [("MP_calcPixelDeNoiseLumHD", [0.4, 0.4], 100), ("MP_calcPixelSharpen", [0.35], 100)]),
    ("artistic_01", "artistic", "Künstlerisch Kontrast", 1700000601,
     [("MP_calcPixelColorContrast", [0.8, 0.8], 100), ("MP_calcPixelLocalContrast", [0.9, 0.8], 100)]),
    ("artistic_02", "artistic", "Künstlerisch Schärfe", 1700000602,
     [("MP_calcPixelHDSharpen", [0.9, 0.9], 100), ("MP_calcPixelSharpen", [0.9], 100)]),
]


def colour(r, g, b):
    """The colour picker's store: field position, then red, green, blue."""
    return (COLOR, [0.5, 0.5, r, g, b])


def pos(x, y):
    return (POS, [x, y])


def sliders(*values):
    return [(SLIDER, [v]) for v in values]


# The style looks: one look per preset, its rows in the file's row order
# (sliders, position, colour, then layer and geometry). The slider values
# are the looks' shipped defaults.
STYLES = [
    ("style_01", "Buttercream", "MP_calcPixelStyleButtercream",
     sliders(0.6, 0.5, 0.15) + [colour(1.0, 0.85, 0.6)]),
    ("style_02", "Holga", "MP_calcPixelStyleHolga", sliders(0.6, 0.5, 0.25) + [pos(0.5, 0.5)]),
    ("style_03", "Orton", "MP_calcPixelStyleOrton", sliders(0.6, 0.5, 0.0)),
    ("style_04", "Lomo", "MP_calcPixelStyleLomo", sliders(0.6, 0.5, 0.15) + [pos(0.5, 0.5)]),
    ("style_05", "Dragan", "MP_calcPixelStyleDragan", sliders(0.4, 0.5, 0.5, 0.4)),
    ("style_06", "Lith Print", "MP_calcPixelStyleLithPrint",
     sliders(0.6, 0.5, 0.25) + [colour(0.95, 0.8, 0.65)]),
    ("style_07", "Infrarot", "MP_calcPixelStyleInfrared", sliders(0.7, 0.5, 0.25)),
    ("style_08", "High Key", "MP_calcPixelStyleHighKey", sliders(0.6, 0.4, 0.8, 0.3, 0.1)),
    ("style_09", "Low Key", "MP_calcPixelStyleLowKey", sliders(0.6, 0.4, 0.9, 0.3)),
    ("style_10", "Crossentwicklung", "MP_calcPixelStyleCross", sliders(0.6, 0.45, 0.35, 0.5, 0.15, 0.3)),
    ("style_11", "Indian Summer", "MP_calcPixelStyleIndianSummer", sliders(0.6, 0.5, 0.1, 0.5, 0.5)),
]


def stored(v):
    return int(round(v * 1000))


def row(lines, j, kind, values):
    lines.append("[Operator_%06i/Parameter_%x]" % (row.op, j))
    lines.append("eType=%d" % kind)
    used = [(k, v) for k, v in enumerate(values) if v != 0.0]
    size = used[-1][0] + 1 if used else 0
    for k, v in used:
        lines.append("pfValues\\%d\\uiValue=%d" % (k + 1, stored(v)))
    lines.append("pfValues\\size=%d" % size)
    lines.append("")


def header(category, name, stamp):
    return ["[General]", "Category=%s" % category, "DisplayName=%s" % name, "SearchTag=",
            "TimeStamp=%d" % stamp, "VersionBuild=2658", "VersionFamily=11", "VersionMajor=1",
            "VersionMinor=19", ""]


def save(suffix, lines):
    path = os.path.join(TARGET, "keenframepp_v2_%s.ini" % suffix)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def write_style(index, suffix, name, kernel, rows):
    lines = header("style", name, 1700000701 + index)
    lines += ["[Operator_000000]", "Kernel=%s" % kernel, "bActive=true", "bCalcBW=false",
              "bCalcGradation=false", "bReadBWPoint=false", "eType=%d" % ARTWORK, "iprecalcSmooth=0", ""]
    row.op = 0
    for j, (kind, values) in enumerate(rows + [(COMBO, [0.0, 100.0]), (GEO, [])]):
        row(lines, j, kind, values)
    save(suffix, lines)


def write(suffix, category, name, stamp, stack):
    lines = header(category, name, stamp)
    for i, (kernel, sliders, opacity) in enumerate(stack):
        family, count = OPERATORS[kernel]
        assert len(sliders) == count, kernel
        lines += ["[Operator_%06i]" % i, "Kernel=%s" % kernel, "bActive=true", "bCalcBW=false",
                  "bCalcGradation=false", "bReadBWPoint=false", "eType=%d" % family, "iprecalcSmooth=0", ""]
        row.op = i
        j = 0
        for v in sliders:
            row(lines, j, SLIDER, [v])
            j += 1
        row(lines, j, SPLINE, FULL_CURVE)
        row(lines, j + 1, COMBO, [0.0, float(opacity)])
        row(lines, j + 2, GEO, [])
    save(suffix, lines)


def main():
    os.makedirs(TARGET, exist_ok=True)
    for p in PRESETS:
        write(*p)
    for i, p in enumerate(STYLES):
        write_style(i, *p)
    print("%d presets written to %s" % (len(PRESETS) + len(STYLES), TARGET))


if __name__ == "__main__":
    main()
