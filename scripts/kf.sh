#!/usr/bin/env bash
# Keenframe set-up on Debian 12, as root or with sudo:
#   scripts/kf.sh run [image]   install what is missing, build, start the program
#   scripts/kf.sh test          install what is missing, build, run every test
#   scripts/kf.sh build         install what is missing and build
#   scripts/kf.sh sanitize      the sanitizer run of the test command alone
#   scripts/kf.sh bench         install OpenCV and libvips, build and run the side-by-side benchmark
#   scripts/kf.sh bench-build   build every benchmark program (the test command does not)
#   scripts/kf.sh bench-smoke   build and run every benchmark program once, briefly
#   scripts/kf.sh fuzz [count] [seed] [options]
#                               damaged files of most formats through the loader, in
#                               the sanitizer build, beside ImageMagick, libvips and Pillow
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KF_BUILD_DIR:-$here/build}"

# mold links the many test programs in a fraction of the default linker's
# time. python3-skimage only for its folder of CC0 photographs, the fixtures of the
# quality tests (without it those tests fail); libjxr-tools for jxrlib's
# encoder, which writes the JPEG XR files of the decoder and damaged-file
# tests; libjpeg-dev for JPEG files with restart markers or arithmetic coding
# in the damaged-file tests; ffmpeg for ffprobe, with
# which the video export's tests read the movies back; OpenCV's image codecs
# read the written JPEG 2000 files back in the file tests; exiftool reads
# the written files' metadata back in the file tests; Xvfb, openbox and
# xdotool give the window tests a real X display with a window manager and
# real key presses and clicks; wmctrl sends the window manager's requests (a
# close box) and lists the windows, x11-utils (xwininfo, xprop) tells where a
# window and its frame are, ImageMagick's import takes screenshots;
# libopenjp2-7-dev: the decoder reads JPEG 2000 files with subsampled
# components through OpenJPEG itself.
# libxcb1-dev lets the program read the window manager's close requests.
# The damaged-file run (fuzz, and its test) writes seed files with Pillow and
# the JPEG XR encoder (libjxr-tools) and reads them with Pillow beside
# ImageMagick and libvips. libseccomp-dev makes the decoder process's
# system-call filter.
packages=(
  build-essential cmake ninja-build ccache mold pkg-config python3
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n libgl-dev libxcb1-dev
  libfreeimage-dev libexiv2-dev liblcms2-dev libimage-exiftool-perl libraw-dev libtiff-dev libjpeg-dev famfamfam-silk
  libjxr-tools
  imagemagick libvips-tools shared-mime-info
  libgtest-dev libgmock-dev libbenchmark-dev libopencv-photo-dev
  libopencv-video-dev libopencv-imgcodecs-dev
  ocl-icd-opencl-dev opencl-headers pocl-opencl-icd clinfo
  xvfb xauth openbox xdotool wmctrl x11-utils
  ffmpeg
  libjxr-dev libjxr-tools libseccomp-dev libopenjp2-7-dev
  python3-skimage
  python3-pil libjxr-tools
)

install_deps() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# Release at -O2 without debug information: the same code as the former
# RelWithDebInfo build, but nothing in a test run reads the debug sections and
# writing them made every compile and link markedly slower. The benchmarks
# are built only where they are run (bench, bench-build).
do_build() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKF_BUILD_BENCH="${1:-OFF}"
  cmake --build "$build" --parallel "$(nproc)"
}

# Each phase of the test command says how long it took, so a slow one shows
# in every CI log (scripts/ci_time.sh collects these lines), and how much
# processor time (user and system) its programs used: the wall time depends
# on how busy the machine is, the processor time hardly, so two runs on a
# shared machine compare by it. A program is counted once it has ended and
# been waited for: the sanitizer build started beside the tests counts in
# the phase that waits for it.
phase_start=0 phase_cpu=0
children_cpu() {
  # cutime and cstime of this shell (fields 16 and 17 of its stat, in clock
  # ticks): read from /proc, as `times` in a command substitution would
  # report the substitution's own subshell.
  local stat
  stat=$(< "/proc/$$/stat")
  stat=${stat##*) }
  awk -v ticks="$(getconf CLK_TCK)" '{ printf "%d", ($14 + $15) / ticks }' <<< "$stat"
}
phase() { phase_start=$SECONDS; phase_cpu=$(children_cpu); }
phase_done() {
  echo "kf.sh: $1 took $(( (SECONDS - phase_start) / 60 )) min $(( (SECONDS - phase_start) % 60 )) s," \
    "$(( $(children_cpu) - phase_cpu )) s of processor time"
}

# The core, runtime, operator, model, file and decoder tests (and a few
# window tests, below) once more under AddressSanitizer and UBSan
# (float-cast-overflow included), in a build folder of their own that holds
# only those libraries, instrumented, and their tests (the test code itself
# is linked from the plain build). Any report fails the run; leak reports
# from the OpenCL runtime are suppressed (scripts/lsan.supp).
# Of the operator tests the pass runs the sweep made for memory faults (every
# operator through the dispatcher on blocks of one pixel, a few pixels and
# sizes around the jobs' and kernels' edges, with every kind of parameter
# block; every entry with values of any size), which the plain test run
# leaves to it, and every other operator test but those in
# scripts/sanitizer_skip.txt: tests of a second or more on photographs or
# larger pictures that judge what comes out. Under the sanitizer those took
# three quarters of the pass, more than CI has on a machine of two cores;
# the plain test run runs them.
# The windows' end-to-end tests run too, a few chosen ones: open, sharpen and
# save through the post-processing dock, a project saved and opened twice,
# the window's end with its docks shown, and a batch run through the
# program.
sanitizer_targets=(kf_tests_platform kf_tests_core kf_tests_runtime kf_tests_operators kf_tests_model kf_tests_files
  kf_tests_decoder kf_tests_mainwindow kf_tests_batch)
sanitizer_window_tests='DockEndToEnd.*:LoadWindowTest.SaveOpenSaveOpenKeepsThePixelsAndTheProjectText:MainWindowDestruction.*'
sanitizer_batch_tests='BatchThroughTheProgram.*'
san="${KF_SAN_BUILD_DIR:-$build-sanitize}"
sanitizer_build() {
  cmake -S "$here" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKF_SANITIZE=ON -DKF_BUILD_BENCH=OFF \
    -DKF_TEST_OBJECTS_FROM="$build"
  cmake --build "$san" --parallel "$(nproc)" --target "${sanitizer_targets[@]}"
}
do_sanitizer_tests() {
  sanitizer_build
  sanitizer_run
}
sanitizer_run() {
  # Operators refuse oversized images by a null from malloc, as in the plain
  # build; the sanitizer would otherwise abort on the request itself.
  export ASAN_OPTIONS="detect_leaks=1:malloc_context_size=5:quarantine_size_mb=64:allocator_may_return_null=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
  export QT_QPA_PLATFORM=offscreen KF_TEST_OUTPUT="$san/test-output"
  export KF_SAN_DIR="$san"
  # One process a job, as many at once as there are cores, the longest first
  # as measured under the sanitizer: the sweep's groups (every eighth
  # operator of the table each), the test programs, the rest of the operator
  # tests in two halves.
  local failed=0 group skip
  skip=$(grep -v '^#' "$here/scripts/sanitizer_skip.txt" | paste -sd:)
  # One job a line: its name, the program, the shard and shard count, the
  # filter.
  {
    echo "sweep7 kf_tests_operators 0 1 Groups/BadParamsTest.EveryOperatorSurvivesEveryKindOfBlock/7"
    echo "entries kf_tests_operators 0 1 Groups/BadParamsTest.EntriesAreDefinedForAnyFiniteValue/*"
    echo "model kf_tests_model 0 1 *"
    echo "files kf_tests_files 0 1 *"
    echo "sweep0 kf_tests_operators 0 1 Groups/BadParamsTest.EveryOperatorSurvivesEveryKindOfBlock/0"
    for i in 0 1; do echo "operators$((i + 1)) kf_tests_operators $i 2 *-Groups/BadParamsTest.*:$skip"; done
    for i in kf_tests_runtime kf_tests_platform; do echo "whole $i 0 1 *"; done
    echo "windows kf_tests_mainwindow 0 1 $sanitizer_window_tests"
    echo "batch kf_tests_batch 0 1 $sanitizer_batch_tests"
    for group in 2 1 3 5 6 4; do
      echo "sweep$group kf_tests_operators 0 1 Groups/BadParamsTest.EveryOperatorSurvivesEveryKindOfBlock/$group"
    done
    for i in kf_tests_decoder kf_tests_core; do echo "whole $i 0 1 *"; done
  } | xargs -P "$(nproc)" -L 1 bash -c '
      job=$1 prog=$2 index=$3 total=$4 filter=$5
      log="$KF_SAN_DIR/$prog.$job.log" name="$prog"
      case "$job" in
        whole|model|files) ;;
        operators*) name="$prog (half $((index + 1)) of the tests but the sweep and scripts/sanitizer_skip.txt)" ;;
        *) name="$prog ($filter)" ;;
      esac
      run() {
        GTEST_TOTAL_SHARDS=$total GTEST_SHARD_INDEX=$index \
          "$KF_SAN_DIR/tests/$prog" --gtest_filter="$filter" > "$log" 2>&1
      }
      # The leak checker stops every thread at exit from a tracer thread, and
      # that tracer itself sometimes dies on a signal. That is no finding:
      # when it is the only complaint, the program is run once more.
      tracer_only() {
        grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
          ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|\[  FAILED  \]" "$log"
      }
      # Each job says how long it took and its processor time: the run is balanced by
      # these (the longest jobs first, none much longer than the rest).
      cpu() {
        local stat; stat=$(< "/proc/$$/stat"); stat=${stat##*) }
        awk -v ticks="$(getconf CLK_TCK)" "{ printf \"%d\", (\$14 + \$15) / ticks }" <<< "$stat"
      }
      if run || { tracer_only && echo "sanitizer run: $name again (the leak tracer died)" && run; }; then
        echo "sanitizer run: $name passed in $SECONDS s, $(cpu) s of processor time"
      else
        cat "$log"; echo "sanitizer run: $name FAILED"; exit 1
      fi' _ || failed=1
  return $failed
}

# The OpenCL tests build the kernel program on PoCL's CPU device again and
# again; one compiler cache for all of them (both test runs) builds it once.
test_env() { export POCL_CACHE_DIR="${POCL_CACHE_DIR:-$build/pocl-cache}"; }

cmd="${1:-test}"
shift || true
case "$cmd" in
  deps) install_deps ;;
  build) install_deps; do_build ;;
  run) install_deps; do_build; exec "$build/src/keenframe" "$@" ;;
  test)
    install_deps
    phase; do_build; phase_done build
    test_env
    phase
    # The sanitizer build compiles beside the tests at the lowest priority:
    # it takes only the time the tests leave the cores idle (their waits for
    # windows, child programs and timers), and the tests' timings keep the
    # cores they ask for. What is left of it is done after them.
    (nice -n 19 bash -c "$(declare -p here build san sanitizer_targets); $(declare -f sanitizer_build); sanitizer_build" \
      > "$build/sanitizer-build.log" 2>&1) &
    san_build=$!
    trap 'kill "$san_build" 2>/dev/null || true' EXIT
    rc=0
    # The operator sweep runs in the sanitizer pass (tests/test_costs.cmake).
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900 \
      -LE '^sanitizer-pass$') || rc=$?
    if [ "$rc" -ne 0 ]; then
      # The failed assertions once more at the end, where a CI page that
      # shows only the tail of the log still shows why.
      echo "kf.sh: the failed assertions:"
      grep -h -A4 -E ":[0-9]+: Failure$" "$build/Testing/Temporary/LastTest.log" 2>/dev/null | cut -c1-300 | head -n 80 || true
      exit "$rc"
    fi
    phase_done tests
    phase
    if ! wait "$san_build"; then cat "$build/sanitizer-build.log"; echo "kf.sh: the sanitizer build failed"; exit 1; fi
    phase_done "rest of the sanitizer build"
    phase; sanitizer_run; phase_done "sanitizer run"
    ;;
  sanitize) install_deps; do_build; test_env; do_sanitizer_tests ;;
  bench)
    # The reference libraries of the comparison table; the benchmark is only
    # built where both are found.
    # Every benchmark program once, briefly, under a time limit first, so a
    # hanging or failing one is noticed (vips and ImageMagick are the batch
    # benchmark's peers).
    packages+=(libopencv-dev libvips-dev libvips-tools imagemagick)
    install_deps; do_build ON
    "$here/scripts/bench_smoke.sh" "$build"
    "$build/bench/bench_compare" "$@"
    ;;
  bench-smoke) install_deps; do_build ON; "$here/scripts/bench_smoke.sh" "$build" ;;
  fuzz)
    # The driver of the sanitizer build: the loader and the decoder process
    # instrumented, as in the sanitizer pass. KF_FUZZ_OUT names the work
    # folder (its files are made anew), KF_FUZZ_FINDINGS the folder that
    # keeps each finding; further options (--jobs, --formats, ...) go to
    # scripts/fuzz_decode.py.
    install_deps
    cmake -S "$here" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKF_SANITIZE=ON -DKF_BUILD_BENCH=OFF \
      -DKF_TEST_OBJECTS_FROM="$build"
    cmake --build "$san" --parallel "$(( $(nproc) > 4 ? 4 : $(nproc) ))" --target kf_open kf_decode
    count="${1:-3000}" seed="${2:-1}"
    shift $(( $# > 2 ? 2 : $# ))
    out="${KF_FUZZ_OUT:-$san/fuzz-$seed}"
    exec /usr/bin/python3 "$here/scripts/fuzz_decode.py" "$count" "$seed" --driver "$san/tools/kf_open" \
      --out "$out" ${KF_FUZZ_FINDINGS:+--findings "$KF_FUZZ_FINDINGS"} "$@"
    ;;
  bench-build) install_deps; do_build ON ;;
  *) echo "usage: $0 run [image] | test | sanitize | bench | bench-build | bench-smoke | fuzz [count] [seed] | build | deps" >&2; exit 2 ;;
esac
