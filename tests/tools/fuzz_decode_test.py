#!/usr/bin/python3
"""A short damaged-file run: scripts/fuzz_decode.py on a few PNG and BMP files
through the plain build's kf_open, beside the other readers.

    fuzz_decode_test.py --script <scripts/fuzz_decode.py> --driver <kf_open>

Checks that the run ends, that its summary has the shape the round's notes
read (per format the counts and the lists of disagreements, each entry with
its command), that an intact photograph opens at its size with the others
decoding it too, that a damaged file every other reader refuses (the run
holds one) is refused, that the mutated files are those the seed gives (the
same mutations for the same seed, another file than the intact one), and,
with a stand-in driver, that a driver's crash, sanitizer report or hang is
recorded with its file and the next file gets a new driver.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

# Answers every file as opened, but crashes on "-0000.png" files, hangs on
# "-0001.png" and writes a sanitizer report and ends on "-0002.png", as an
# instrumented kf_open does on a memory error.
FAKE_DRIVER = r"""#!/usr/bin/python3
import json, os, re, signal, sys, time
for line in sys.stdin:
    path = line.rstrip("\n")
    sys.stderr.write("kf_open: " + path + "\n")
    sys.stderr.flush()
    if path.endswith("-0000.png"):
        os.kill(os.getpid(), signal.SIGSEGV)
    if path.endswith("-0001.png"):
        time.sleep(600)
    if path.endswith("-0002.png"):
        log = re.search(r"log_path=([^:]+)", os.environ.get("ASAN_OPTIONS", "")).group(1)
        with open("%s.%d" % (log, os.getpid()), "w") as f:
            f.write("==1==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x1\n")
        sys.exit(1)
    sys.stdout.write(json.dumps({"file": path, "outcome": "opened", "width": 512, "height": 500}) + "\n")
    sys.stdout.flush()
"""

KINDS = ["death", "sanitizer", "hang", "decoder-report", "intact-refused", "we-open-others-refuse",
         "we-refuse-others-decode", "we-open-different", "others-disagree"]


def judged(script, others, ours):
    """The findings the script's judge gives a file the program answers with
    ours, the other readers with others, beside an intact seed all read
    alike (rows: one mean per row, as the readers report them)."""
    import importlib.util
    spec = importlib.util.spec_from_file_location("fuzz_decode", script)
    fuzz = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(fuzz)
    flat = "80" * 16 * 16 * 4
    rows = "80" * 500

    def reader(hash_="h0", rows_=rows, width=512):
        return {"outcome": "decoded", "width": width, "height": 500, "hash": hash_, "thumb": flat, "rows": rows_}
    seed = {"seed": "s", "mutation": "intact", "path": "s.bmp",
            "ours": {"outcome": "opened", "width": 512, "height": 500, "hash": "o0", "thumb": flat},
            "others": {k: reader() for k in ("imagemagick", "libvips", "pillow")}}
    made = {k: reader(**v) for k, v in others.items()}
    rec = {"seed": "s", "mutation": "cut", "path": "m.bmp", "ours": ours, "others": made}
    fuzz.classify([seed, rec], None)
    return rec["findings"]


def judge_cases(script, check):
    damaged = "80" * 490 + "00" * 10
    refused = {"outcome": "refused"}
    cases = [
        # Every reader gives one damaged picture: a refusal disagrees.
        ({k: {"hash_": "h1", "rows_": damaged} for k in ("imagemagick", "libvips", "pillow")}, refused,
         ["we-refuse-others-decode"]),
        # Ten rows apart between the readers: none stands for the file.
        ({"imagemagick": {"hash_": "h1", "rows_": damaged}, "libvips": {"hash_": "h1", "rows_": damaged},
          "pillow": {"hash_": "h2"}}, refused, ["others-disagree"]),
        # One keeps the intact picture, the others do not.
        ({"imagemagick": {"hash_": "h1"}, "libvips": {"hash_": "h1"}, "pillow": {}}, refused, ["others-disagree"]),
        # Their sizes differ.
        ({"imagemagick": {"hash_": "h1"}, "libvips": {"hash_": "h1", "width": 514}, "pillow": {"hash_": "h1"}},
         refused, ["others-disagree"]),
        # All keep the intact picture and so does the program: no finding.
        ({k: {} for k in ("imagemagick", "libvips", "pillow")},
         {"outcome": "opened", "width": 512, "height": 500, "hash": "o0", "thumb": "80" * 1024}, []),
    ]
    for others, ours, want in cases:
        got = judged(script, others, ours)
        check(got == want, "judged %s / %s: %s, not %s" % (others, ours.get("outcome"), got, want))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--script", required=True)
    ap.add_argument("--driver", required=True)
    args = ap.parse_args()
    out = tempfile.mkdtemp(prefix="fuzz-decode-test-")
    failures = []

    def check(ok, text):
        if not ok:
            failures.append(text)

    try:
        judge_cases(args.script, check)
        r = subprocess.run([sys.executable, args.script, "16", "7", "--driver", args.driver, "--jobs", "2",
                            "--formats", "png,bmp", "--out", out, "--hang-seconds", "120"],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=280)
        print(r.stdout.decode(errors="replace"))
        check(r.returncode == 0, "the run ended with %d" % r.returncode)
        summary = json.load(open(os.path.join(out, "summary.json")))
        records = [json.loads(line) for line in open(os.path.join(out, "records.jsonl"))]
        total = summary["total"]
        check(total["files"] == 16 == len(records), "16 files, not %d (%d records)" % (total["files"], len(records)))
        check(sorted(summary["formats"]) == ["bmp", "png"], "formats %s" % sorted(summary["formats"]))
        for fmt, e in summary["formats"].items():
            for key in ("files", "seeds", "deaths", "sanitizer_reports", "hangs", "outcomes", "others", "lists"):
                check(key in e, "%s: no %s" % (fmt, key))
            check(sorted(e["lists"]) == sorted(KINDS), "%s: lists %s" % (fmt, sorted(e["lists"])))
            check(sorted(e["others"]) == ["imagemagick", "libvips", "pillow"], "%s: readers %s" % (fmt, e["others"]))
            for kind, hits in e["lists"].items():
                for hit in hits:
                    check(hit["reproduce"].endswith(args.driver) and hit["file"] in hit["reproduce"],
                          "%s %s: command %s" % (fmt, kind, hit["reproduce"]))
        check(total["deaths"] == 0 and total["hangs"] == 0, "deaths %d, hangs %d" % (total["deaths"], total["hangs"]))
        # An intact photograph opens, as every other reader decodes it.
        intact = [x for x in records if x["seed"] == "png-rgb8" and x["mutation"] == "intact"]
        check(len(intact) == 1, "the intact PNG was not run")
        if intact:
            ours = intact[0]["ours"]
            check(ours["outcome"] == "opened" and (ours.get("width"), ours.get("height")) == (512, 500)
                  and ours.get("format") == "PNG" and len(ours.get("thumb", "")) == 2048,
                  "intact PNG: %s" % {k: v for k, v in ours.items() if k != "thumb"})
            check(all(v["outcome"] == "decoded" for v in intact[0]["others"].values()),
                  "intact PNG, others: %s" % intact[0]["others"])
            check(not intact[0]["findings"], "intact PNG: findings %s" % intact[0]["findings"])
        # What every able reader refuses, the program refuses too: the run
        # holds such a file (without one this would prove nothing), and none
        # of them opens, nor is any listed as opened.
        all_refuse = [x for x in records if x["mutation"] != "intact" and len(x.get("judges", [])) >= 2
                      and all(x["others"][k]["outcome"] == "refused" for k in x["judges"])]
        check(all_refuse, "no file in the run that every reader refuses")
        for x in all_refuse:
            check(x["ours"]["outcome"] != "opened",
                  "%s (%s): every reader refuses it, the program opens it" % (x["path"], x["mutation"]))
        for fmt, e in summary["formats"].items():
            check(not e["lists"]["we-open-others-refuse"],
                  "%s: opened what every reader refuses: %s" % (fmt, e["lists"]["we-open-others-refuse"]))
        # The mutated files: made from the seed, each unlike its intact file.
        mutated = [x for x in records if x["mutation"] != "intact"]
        check(len(mutated) == 16 - summary["formats"]["png"]["seeds"] - summary["formats"]["bmp"]["seeds"],
              "mutated files: %d" % len(mutated))
        seeds = {x["seed"]: x["path"] for x in records if x["mutation"] == "intact"}
        for x in mutated:
            check(open(x["path"], "rb").read() != open(seeds[x["seed"]], "rb").read(),
                  "%s is its intact file" % x["path"])
        # The same seed makes the same files.
        again = os.path.join(out, "again")
        subprocess.run([sys.executable, args.script, "16", "7", "--driver", args.driver, "--formats", "png,bmp",
                        "--out", again, "--no-references", "--jobs", "2"], stdout=subprocess.DEVNULL, timeout=200,
                       check=True)
        second = {json.loads(line)["mutation"] for line in open(os.path.join(again, "records.jsonl"))}
        check(second == {x["mutation"] for x in records}, "another seed run made other mutations")
        # A driver that dies, reports or hangs on a file is recorded with
        # it and replaced for the next file.
        fake = os.path.join(out, "fake_driver.py")
        with open(fake, "w") as f:
            f.write(FAKE_DRIVER)
        os.chmod(fake, 0o755)
        faked = os.path.join(out, "faked")
        subprocess.run([sys.executable, args.script, "20", "3", "--driver", fake, "--formats", "png", "--out", faked,
                        "--no-references", "--jobs", "2", "--hang-seconds", "3"], stdout=subprocess.DEVNULL,
                       timeout=200, check=True)
        rs = [json.loads(line) for line in open(os.path.join(faked, "records.jsonl"))]
        ends = {"-0000.png": "death", "-0001.png": "hang", "-0002.png": "death"}
        for x in rs:
            want = next((v for k, v in ends.items() if x["path"].endswith(k)), "opened")
            check(x["ours"]["outcome"] == want, "fake driver, %s: %s" % (os.path.basename(x["path"]), x["ours"]))
            if x["path"].endswith("-0000.png"):
                check(x["ours"].get("signal") == "SIGSEGV" and "death" in x["findings"],
                      "the crash: %s" % x["ours"])
            if x["path"].endswith("-0002.png"):
                check("heap-buffer-overflow" in x["ours"].get("sanitizer", "") and "sanitizer" in x["findings"],
                      "the sanitizer report: %s" % x["ours"])
        # Five seeds, three mutated files each (-0000, -0001, -0002): a file
        # that follows a crash or a hang reaches a new driver and meets its
        # own fate there.
        check(len(rs) == 20 and sum(x["ours"]["outcome"] == "opened" for x in rs) == 5, "%d files" % len(rs))
        faked_total = json.load(open(os.path.join(faked, "summary.json")))["total"]
        check((faked_total["deaths"], faked_total["hangs"], faked_total["sanitizer_reports"]) == (10, 5, 5),
              "fake driver totals: %s" % faked_total)
    finally:
        shutil.rmtree(out, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
