#!/usr/bin/env python3
"""Checks that the libraries of src/ depend on each other one way only.

The layer order is the order of the kf_add_area() calls in src/CMakeLists.txt
(bottom first); each call names its library and its source folders. Two
checks:

  links     over the built static libraries (nm): no library needs a symbol
            that only a library above it defines, and the libraries'
            symbol dependencies form no cycle;
  includes  over the sources: no file in src/<folder> or tests/<folder>
            includes a header of a folder whose library lies above its own;
            inside a library of several folders, no file of src/<folder>
            includes a header of a folder that FOLDER_ORDER does not rank
            below its own (folders of one rank are siblings that do not
            include each other). The link check cannot see this order: the
            folders build into one library.

Usage: check_layers.py --source <repository> --libs <folder of libkf_*.a>
       [--nm nm] [--includes-only]
Exits 0 when both checks pass, 1 with one line per fault otherwise.
"""

import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

# Links against the order that are known and scheduled to go, as
# (library, object file, library above): they are reported but pass. An
# entry that no longer occurs is reported as stale so that it is removed.
PENDING_LINKS = frozenset()

KEYWORDS = {"DIRS", "LIBS", "RESOURCES", "EXCLUDE"}

# The order of the folders inside a library of several, bottom first, one
# list of sibling folders per rank. Every folder of such a library has its
# rank here. A file that the library leaves out (its EXCLUDE patterns: the
# program entry, build tools) is no part of the order.
FOLDER_ORDER = {
    # The widget library, then the central preview, then the windows and
    # docks that show pictures in it.
    "kf_gui": [["gui"], ["preview"], ["postprocessing", "presets", "dialogs", "selectivepainting"]],
    # The application services, the batch and benchmark windows, and the
    # main window that builds them.
    "kf_app": [["app"], ["batch"], ["mainwindow"]],
}


def read_areas(cmake_lists):
    """[(library, [folders], [excluded path patterns])] in the order of the
    kf_add_area() calls."""
    with open(cmake_lists, encoding="utf-8") as f:
        text = "\n".join(line.split("#", 1)[0] for line in f)
    areas = []
    for m in re.finditer(r"\bkf_add_area\(\s*(\w+)((?:[^()]|\([^()]*\))*)\)", text):
        name, rest = m.group(1), m.group(2).split()
        dirs, excluded, section = [], [], None
        for token in rest:
            if token in KEYWORDS:
                section = token
            elif section == "DIRS":
                dirs.append(token)
            elif section == "EXCLUDE":
                # CMake string: "\\." in the file is the regex "\."
                excluded.append(token.strip('"').replace("\\\\", "\\"))
        areas.append((name, dirs, excluded))
    return areas


def read_layers(cmake_lists):
    """[(library, [folders])] in the order of the kf_add_area() calls."""
    return [(name, dirs) for name, dirs, _ in read_areas(cmake_lists)]


def fault(faults, text):
    faults.append(text)


# ---------------------------------------------------------------- links

def nm_symbols(nm, library):
    """(defined, needed): defined = {symbol}, needed = [(object, symbol)]."""
    out = subprocess.run([nm, "-A", "-g", library], capture_output=True, text=True, check=True).stdout
    defined, needed = set(), []
    for line in out.splitlines():
        # "<lib>:<object>:<address> <type> <symbol>" or "<lib>:<object>: U <symbol>"
        head, _, tail = line.rpartition(":")
        parts = tail.split()
        if len(parts) < 2:
            continue
        kind, symbol = parts[-2], parts[-1]
        obj = head.split(":")[-1]
        if kind == "U":
            needed.append((obj, symbol))
        elif kind not in "wWvVu":  # weak and unique symbols may sit in several libraries
            defined.add(symbol)
    return defined, needed


def demangle(symbols):
    if not symbols:
        return []
    try:
        out = subprocess.run(["c++filt"], input="\n".join(symbols), capture_output=True, text=True, check=True)
        return out.stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return list(symbols)


def find_cycles(edges, names):
    """Strongly connected components with more than one library."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component, key=names.index))

    for v in names:
        if v not in index:
            visit(v)
    return result


def check_links(layers, libdir, nm, faults, notes):
    names = [name for name, _ in layers]
    rank = {name: i for i, name in enumerate(names)}
    owner = {}
    needed = {}
    paths = {}
    for name in names:
        path = os.path.join(libdir, "lib%s.a" % name)
        if os.path.exists(path):
            paths[name] = path
        else:
            fault(faults, "links: %s is not built (%s)" % (name, path))
    with ThreadPoolExecutor(max_workers=4) as pool:
        tables = dict(zip(paths, pool.map(lambda path: nm_symbols(nm, path), paths.values())))
    for name in names:
        if name not in tables:
            continue
        defined, needed[name] = tables[name]
        for symbol in defined:
            owner.setdefault(symbol, name)

    edges = defaultdict(set)
    upward = defaultdict(list)  # (library, object, above) -> [symbol]
    for name, refs in needed.items():
        for obj, symbol in refs:
            other = owner.get(symbol)
            if other is None or other == name:
                continue
            if rank[other] > rank[name]:
                upward[(name, obj, other)].append(symbol)
            edges[name].add(other)

    pending_seen = set()
    for key in sorted(upward, key=lambda k: (rank[k[0]], k[1], rank[k[2]])):
        name, obj, other = key
        symbols = sorted(set(upward[key]))
        shown = demangle(symbols[:3])
        more = " and %d more" % (len(symbols) - 3) if len(symbols) > 3 else ""
        text = "%s (%s) needs %s%s, defined only in %s above it" % (name, obj, "; ".join(shown), more, other)
        if key in PENDING_LINKS:
            pending_seen.add(key)
            notes.append("pending: " + text)
        else:
            fault(faults, "links: " + text)
    for key in sorted(PENDING_LINKS - pending_seen):
        notes.append("stale pending entry, remove it from PENDING_LINKS: %s (%s) -> %s" % key)

    allowed = {(name, other) for name, _, other in pending_seen}
    for component in find_cycles(edges, names):
        inner = {(a, b) for a in component for b in edges.get(a, ()) if b in component}
        if inner <= allowed | {(b, a) for a, b in allowed}:
            notes.append("pending cycle: " + " <-> ".join(component))
        else:
            fault(faults, "links: cycle between " + " <-> ".join(component))


# ---------------------------------------------------------------- includes

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"', re.MULTILINE)


def check_includes(layers, source, faults):
    rank = {}
    for i, (_, dirs) in enumerate(layers):
        for d in dirs:
            rank[d] = i
    names = [name for name, _ in layers]

    # Every folder of src/ must belong to an area, or its files build nowhere.
    # The host plug-ins are separate programs with their own targets; the
    # decoder's files include nothing of ours and build into the libraries
    # and programs that name them.
    src = os.path.join(source, "src")
    for entry in sorted(os.listdir(src)):
        if entry in ("plugins", "decoder"):
            continue
        if os.path.isdir(os.path.join(src, entry)) and entry not in rank:
            fault(faults, "includes: src/%s belongs to no kf_add_area() in src/CMakeLists.txt" % entry)

    for top in ("src", "tests"):
        for folder in sorted(rank):
            base = os.path.join(source, top, folder)
            for root, _, files in os.walk(base):
                for file in sorted(files):
                    if not file.endswith((".h", ".cpp", ".hpp", ".cc")):
                        continue
                    path = os.path.join(root, file)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    for m in INCLUDE.finditer(text):
                        target = m.group(1)
                        if target in rank and rank[target] > rank[folder]:
                            line = text.count("\n", 0, m.start()) + 1
                            fault(faults, "includes: %s:%d includes %s/... of %s, above %s" % (
                                os.path.relpath(path, source), line, target, names[rank[target]],
                                names[rank[folder]]))


def check_folder_order(areas, source, faults):
    """Includes between the folders of one library against FOLDER_ORDER."""
    for name, dirs, excluded in areas:
        if len(dirs) < 2:
            continue
        ranks = FOLDER_ORDER.get(name)
        if ranks is None:
            fault(faults, "folders: %s builds %s but FOLDER_ORDER gives their order nowhere" % (
                name, ", ".join(dirs)))
            continue
        rank = {d: i for i, group in enumerate(ranks) for d in group}
        for d in dirs:
            if d not in rank:
                fault(faults, "folders: src/%s of %s has no rank in FOLDER_ORDER" % (d, name))
        for d in sorted(set(rank) - set(dirs)):
            fault(faults, "folders: FOLDER_ORDER ranks %s in %s, which does not build it" % (d, name))
        patterns = [re.compile(p) for p in excluded]
        for folder in dirs:
            if folder not in rank:
                continue
            for root, _, files in os.walk(os.path.join(source, "src", folder)):
                for file in sorted(files):
                    if not file.endswith((".h", ".cpp", ".hpp", ".cc")):
                        continue
                    path = os.path.join(root, file)
                    if any(p.search(path.replace(os.sep, "/")) for p in patterns):
                        continue
                    with open(path, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    for m in INCLUDE.finditer(text):
                        target = m.group(1)
                        if target == folder or target not in rank or rank[target] < rank[folder]:
                            continue
                        line = text.count("\n", 0, m.start()) + 1
                        how = "beside" if rank[target] == rank[folder] else "above"
                        fault(faults, "folders: %s:%d includes %s/..., %s %s/ in %s" % (
                            os.path.relpath(path, source), line, target, how, folder, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the repository")
    parser.add_argument("--libs", help="folder of the built libkf_*.a")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--includes-only", action="store_true")
    args = parser.parse_args()

    areas = read_areas(os.path.join(args.source, "src", "CMakeLists.txt"))
    layers = [(name, dirs) for name, dirs, _ in areas]
    if not layers:
        print("check_layers: no kf_add_area() found in src/CMakeLists.txt")
        return 1
    faults, notes = [], []
    check_includes(layers, args.source, faults)
    check_folder_order(areas, args.source, faults)
    if not args.includes_only:
        if not args.libs:
            parser.error("--libs is needed for the link check")
        check_links(layers, args.libs, args.nm, faults, notes)

    print("Layer order: " + " -> ".join(name for name, _ in layers))
    for note in notes:
        print("note: " + note)
    for text in faults:
        print("FAULT: " + text)
    if faults:
        print("%d fault(s): a lower layer must not use a higher one; report upward through a hook "
              "interface that the higher layer installs." % len(faults))
        return 1
    print("Layers are one-way.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
