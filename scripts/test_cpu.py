#!/usr/bin/env python3
"""Runs a build's CTest tests the way CTest does (their command, folder,
environment and locks) and measures each one's processor time, user and
system, its child processes included, beside its wall time. Processor time
hardly changes with how busy the machine is, wall time does: the first says
what a test costs, the second what it waits.

  test_cpu.py --build build [--jobs 2] [-R regex] [-E regex] [--out costs.tsv]

Prints the tests by processor time, the largest first, and the totals by
program; --out writes every test as a tab-separated line (name, program,
wall, user, system seconds, exit code). Tests that hold the same
RESOURCE_LOCK run one at a time, as under CTest.
"""
import argparse
import json
import os
import re
import resource
import subprocess
import sys
import threading
import time


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def load_tests(ctest, build):
    text = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                          capture_output=True, text=True).stdout
    return json.loads(text)["tests"]


def program_of(test):
    command = test.get("command") or []
    return os.path.basename(command[0]) if command else "?"


def run_one(test, build, timeout):
    props = properties(test)
    env = dict(os.environ)
    for entry in props.get("ENVIRONMENT", []):
        key, _, value = entry.partition("=")
        env[key] = value
    cwd = props.get("WORKING_DIRECTORY", build)
    start = time.monotonic()
    proc = subprocess.Popen(test["command"], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    # wait4 gives the test's own usage with that of every child it waited
    # for (the program under test, a display server, a decoder process).
    deadline = start + timeout
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() > deadline:
            os.killpg(proc.pid, 9)
            pid, status, usage = os.wait4(proc.pid, 0)
            break
        time.sleep(0.02)
    proc.returncode = os.waitstatus_to_exitcode(status)
    wall = time.monotonic() - start
    return wall, usage.ru_utime, usage.ru_stime, proc.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--ctest", default="ctest")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("-R", dest="include")
    parser.add_argument("-E", dest="exclude")
    parser.add_argument("--out")
    parser.add_argument("--top", type=int, default=40)
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    # CTest does not run disabled tests (the child halves of tests that
    # start their own program again).
    tests = [t for t in load_tests(args.ctest, build) if not properties(t).get("DISABLED")]
    if args.include:
        tests = [t for t in tests if re.search(args.include, t["name"])]
    if args.exclude:
        tests = [t for t in tests if not re.search(args.exclude, t["name"])]
    # The dearest first, by the costs the build gives, as CTest orders them.
    tests.sort(key=lambda t: -float(properties(t).get("COST", 0)))

    locks = {}
    lock_guard = threading.Lock()
    results = []
    queue = list(tests)
    queue_guard = threading.Lock()

    def lock_of(name):
        with lock_guard:
            return locks.setdefault(name, threading.Lock())

    def worker():
        while True:
            with queue_guard:
                if not queue:
                    return
                test = queue.pop(0)
            props = properties(test)
            held = [lock_of(n) for n in sorted(props.get("RESOURCE_LOCK", []))]
            for lock in held:
                lock.acquire()
            try:
                timeout = float(props.get("TIMEOUT", 1500))
                wall, user, system, code = run_one(test, build, timeout)
            finally:
                for lock in reversed(held):
                    lock.release()
            with queue_guard:
                results.append((test["name"], program_of(test), wall, user, system, code))
                done = len(results)
            if code != 0:
                print(f"  {test['name']}: exit code {code}", file=sys.stderr)
            if done % 100 == 0:
                print(f"  {done} of {len(tests)} measured", file=sys.stderr)

    started = time.monotonic()
    threads = [threading.Thread(target=worker) for _ in range(max(1, args.jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    elapsed = time.monotonic() - started

    results.sort(key=lambda r: -(r[3] + r[4]))
    if args.out:
        with open(args.out, "w") as f:
            f.write("name\tprogram\twall\tuser\tsys\texit\n")
            for name, program, wall, user, system, code in results:
                f.write(f"{name}\t{program}\t{wall:.2f}\t{user:.2f}\t{system:.2f}\t{code}\n")
    print(f"{'cpu s':>8} {'wall s':>8}  test")
    for name, program, wall, user, system, code in results[:args.top]:
        print(f"{user + system:8.1f} {wall:8.1f}  {name}{'' if code == 0 else '  (exit %d)' % code}")
    by_program = {}
    for name, program, wall, user, system, code in results:
        entry = by_program.setdefault(program, [0, 0.0, 0.0])
        entry[0] += 1
        entry[1] += user + system
        entry[2] += wall
    print(f"\n{'cpu s':>8} {'wall s':>8} {'tests':>6}  program")
    for program, (count, cpu, wall) in sorted(by_program.items(), key=lambda kv: -kv[1][1]):
        print(f"{cpu:8.1f} {wall:8.1f} {count:6d}  {program}")
    cpu = sum(r[3] + r[4] for r in results)
    wall = sum(r[2] for r in results)
    failed = sum(1 for r in results if r[5] != 0)
    print(f"\n{len(results)} tests, {failed} failed: {cpu:.0f} s of processor time, "
          f"{wall:.0f} s of test wall time, {elapsed:.0f} s on {args.jobs} jobs")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
