#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a while, its
# corpus seeded from the test fixtures. Not part of ./test.sh.
#   scripts/fuzz.sh                  every target for 30 s
#   scripts/fuzz.sh 600              every target for 10 minutes
#   scripts/fuzz.sh 600 fuzz_commands   one target
# Crashes land in build-fuzz/crashes/<target>/; the script exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(fuzz_projectxml fuzz_commands fuzz_notices fuzz_sidechannel fuzz_ndiheader)
jobs="${VELAMOR_FUZZ_BUILD_JOBS:-3}"

./scripts/install-deps.sh
# The fuzzer's runtime comes with clang; only this command needs it.
if ! command -v clang++ >/dev/null; then
    sudo_cmd=()
    [[ "$(id -u)" -eq 0 ]] || sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DVELAMOR_FUZZ=ON -DVELAMOR_TESTS=OFF -DVELAMOR_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export VELAMOR_FUZZ_PROJECT="$PWD/source/sample.vlprj"
failed=0
for target in "${targets[@]}"; do
    corpus="build-fuzz/corpus/$target"
    crashes="build-fuzz/crashes/$target"
    mkdir -p "$corpus" "$crashes"
    case "$target" in
        fuzz_projectxml) cp -n source/sample.vlprj tests/zvrender/project/data/*.vlprj tests/app/e2e/show.vlprj "$corpus/" ;;
        fuzz_commands) cp -n tests/fuzz/corpus/commands/*.json "$corpus/" ;;
        fuzz_notices) VELAMOR_FUZZ_SEEDS="$PWD/$corpus" VELAMOR_FUZZ_COMMANDS="$PWD/tests/fuzz/corpus/commands" \
                          "build-fuzz/fuzz/$target" -runs=0 >/dev/null 2>&1 || true ;;
        fuzz_sidechannel | fuzz_ndiheader) VELAMOR_FUZZ_SEEDS="$PWD/$corpus" "build-fuzz/fuzz/$target" -runs=0 >/dev/null 2>&1 || true ;;
    esac
    echo "== $target, $seconds s"
    if ! "build-fuzz/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
            -detect_leaks=1 -artifact_prefix="$crashes/" -print_final_stats=1 >"build-fuzz/$target.log" 2>&1; then
        failed=1
        echo "$target found a crash: $(ls "$crashes")"
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "build-fuzz/$target.log" || tail -5 "build-fuzz/$target.log"
done
exit "$failed"
