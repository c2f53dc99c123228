#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless (Xvfb, Mesa software OpenGL). Exits non-zero on failure.
#   ./test.sh                  all tests
#   ./test.sh -L foundation    one subsystem's tests (any ctest arguments)
#   ./test.sh -L layers        only the check that every include looks down the layers
#   VELAMOR_SANITIZER=thread ./test.sh   the ThreadSanitizer build instead
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./scripts/install-deps.sh

sanitizer="${VELAMOR_SANITIZER:-address}"
case "$sanitizer" in
    address) build=build-asan; flags=(-DVELAMOR_ASAN=ON) ;;
    thread)  build=build-tsan; flags=(-DVELAMOR_TSAN=ON) ;;
    *) echo "VELAMOR_SANITIZER is address or thread" >&2; exit 2 ;;
esac
jobs="$(nproc)"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
export QT_LOGGING_RULES="qt.qpa.*=false"

cd "$build"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure --timeout 600 -j "$jobs" "$@"
