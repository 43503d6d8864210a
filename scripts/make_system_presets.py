#!/usr/bin/env python3
"""Writes the program's shipped system presets into data/settings/.

Each preset is a stack of sharpening, local-contrast and noise-reduction
operators in the preset file format (values stored as value x 1000). Run it
again after changing the table; the files are small and committed.

  make_system_presets.py [target folder]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "data", "settings")

SLIDER, SPLINE, COMBO, GEO = 0, 2, 5, 6
# A curve that applies the operator fully over every brightness.
FULL_CURVE = [0.0, 1.0, 0.2, 1.0, 0.4, 1.0, 0.6, 1.0, 0.8, 1.0, 1.0, 1.0]
# Operator families (EPPOperatorType): enhance 1, smooth 5.
ENHANCE, SMOOTH = 1, 5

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


def write(suffix, category, name, stamp, stack):
    lines = ["[General]", "Category=%s" % category, "DisplayName=%s" % name, "SearchTag=",
             "TimeStamp=%d" % stamp, "VersionBuild=2658", "VersionFamily=11", "VersionMajor=1",
             "VersionMinor=19", ""]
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
    path = os.path.join(TARGET, "keenframepp_v2_%s.ini" % suffix)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    os.makedirs(TARGET, exist_ok=True)
    for p in PRESETS:
        write(*p)
    print("%d presets written to %s" % (len(PRESETS), TARGET))


if __name__ == "__main__":
    main()
