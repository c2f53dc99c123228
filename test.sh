#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless (Xvfb, Mesa software OpenGL). Exits non-zero on failure.
#   ./test.sh                  all tests
#   ./test.sh -L foundation    one subsystem's tests (any ctest arguments)
#   ./test.sh -L layers        only the check that every include looks down the layers
#   ./test.sh -L crashsafety   the kill-while-writing runs (left out of the plain run)
#   VELAMOR_SANITIZER=thread ./test.sh   the ThreadSanitizer build instead
#   VELAMOR_JOBS=4 ./test.sh   fewer build and test jobs than processors (a shared machine)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./scripts/install-deps.sh

sanitizer="${VELAMOR_SANITIZER:-address}"
case "$sanitizer" in
    address) build=build-asan; flags=(-DVELAMOR_ASAN=ON) ;;
    thread)  build=build-tsan; flags=(-DVELAMOR_TSAN=ON) ;;
    *) echo "VELAMOR_SANITIZER is address or thread" >&2; exit 2 ;;
esac
jobs="${VELAMOR_JOBS:-$(nproc)}"

# -g1: line tables and function names, no local variables. Sanitizer reports and gdb
# backtraces still name function, file and line, inlined frames too; the variable
# tracking that -g adds costs about a fifth of each compile's processor time.
# Shared libraries: each test program statically linked would carry its own copy of the
# whole engine (some 150 MB with the sanitizers), more than a CI machine's disk holds.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DVELAMOR_WERROR=ON \
    -DVELAMOR_SHARED_LIBS=ON "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

# intercept_tls_get_addr=0: GCC 12's runtime can crash in the leak check of a passing
# program that uses dynamic thread-local storage; later runtimes fixed it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# ignore_noninstrumented_modules: what the system libraries copy, compare and free inside
# themselves is not checked. Qt hands its posted events and X events between its threads
# under locks compiled into Qt, which ThreadSanitizer cannot see; every access our own
# code makes stays checked, and so do the locks the libraries take through pthreads.
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1"
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
export QT_LOGGING_RULES="qt.qpa.*=false"

# Our own X server for this run. -noreset: Xvfb otherwise resets whenever its last
# client leaves and drops connections arriving meanwhile, which under load fails a
# test program at random. -displayfd: the server takes a free display itself (lock
# files), so several runs, or an xvfb-run -a, on one machine cannot race for a number.
xdir="$(mktemp -d)"
xvfb_pid=""
stop_xvfb() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$xdir"
}
trap stop_xvfb EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkfifo "$xdir/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1080x24 \
    3>"$xdir/display" >"$xdir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 60 display <"$xdir/display" || true
if [[ -z "$display" ]]; then
    echo "Xvfb did not start:" >&2
    cat "$xdir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
unset XAUTHORITY

cd "$build"
# The crash-safety runs kill a writer 200 times each and take many minutes: they run
# when asked for (-L crashsafety), not in the everyday run.
args=("$@")
[[ ${#args[@]} -eq 0 ]] && args=(-LE crashsafety)
ctest --output-on-failure --timeout 600 -j "$jobs" "${args[@]}"
