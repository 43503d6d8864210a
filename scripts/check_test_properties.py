#!/usr/bin/env python3
"""Checks that the properties the build gives its test programs' tests reach
CTest: every discovered test runs with the offscreen platform and this
build's own test output folder in its environment and has its time-out, and
every desktop test holds the desktop lock, so that no two of them run at
once, and has the desktop label (`ctest -L desktop`). Reads `ctest --show-only=json-v1` of the build folder.

  check_test_properties.py --ctest <ctest> --build <build folder>
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

# Program name -> the properties each of its tests must have beyond those
# of every program.
EXTRA = {
    "kf_tests_desktop": {"RESOURCE_LOCK": ["desktop"], "LABELS": ["desktop"]},
}
# Tests of other programs that start a desktop of their own hold its lock too.
DESKTOP_TESTS = ("RunStopOnADesktop.EscapeFromTheXServerStopsTheRun",)
TIMEOUT = 600.0


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def program_of(test):
    command = test.get("command") or []
    if not command:
        return None
    name = os.path.basename(command[0])
    # Only the discovered tests of the test programs: each names its case.
    if not name.startswith("kf_tests_") or not any(a.startswith("--gtest_filter=") for a in command[1:]):
        return None
    return name


def faults_of(tests, build):
    output = "KF_TEST_OUTPUT=" + os.path.join(build, "test-output")
    faults = []
    seen = {}
    for test in tests:
        name = test["name"]
        if name.endswith("_NOT_BUILT"):
            faults.append(f"{name}: the test program is not built")
            continue
        program = program_of(test)
        if program is None:
            continue
        seen[program] = seen.get(program, 0) + 1
        props = properties(test)
        env = props.get("ENVIRONMENT", [])
        for entry in ("QT_QPA_PLATFORM=offscreen", output):
            if entry not in env:
                faults.append(f"{name} ({program}): no {entry} in its environment {env}")
        if props.get("TIMEOUT") != TIMEOUT:
            faults.append(f"{name} ({program}): time-out {props.get('TIMEOUT')}, not {TIMEOUT:g}")
        extra = dict(EXTRA.get(program, {}))
        if name in DESKTOP_TESTS:
            extra.update(EXTRA["kf_tests_desktop"])
        for prop, value in extra.items():
            if props.get(prop) != value:
                faults.append(f"{name} ({program}): {prop} {props.get(prop)}, not {value}")
    return faults, seen


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ctest", default="ctest")
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    # Listed from a folder of its own that names the build: CTest writes its
    # log (Testing/Temporary/LastTest.log) where it runs, and the build's own
    # log belongs to the test run this check may be part of.
    with tempfile.TemporaryDirectory() as here:
        with open(os.path.join(here, "CTestTestfile.cmake"), "w") as f:
            f.write('subdirs("%s")\n' % build.replace("\\", "/"))
        shown = subprocess.run([args.ctest, "--show-only=json-v1"], cwd=here, capture_output=True, text=True)
    if shown.returncode != 0:
        print(shown.stderr, file=sys.stderr)
        return 1
    faults, seen = faults_of(json.loads(shown.stdout).get("tests", []), build)
    for program in EXTRA:
        if program not in seen:
            faults.append(f"no test of {program} listed")
    for program, count in sorted(seen.items()):
        print(f"{program}: {count} tests")
    for f in faults[:40]:
        print(f)
    if len(faults) > 40:
        print(f"... and {len(faults) - 40} more")
    print(f"{len(faults)} faults" if faults else "every test has its properties")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
