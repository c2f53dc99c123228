#!/usr/bin/env bash
# Installs what is missing, builds a release and starts Velamor on the sample project.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELAMOR_TESTS=OFF -DVELAMOR_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)"

args=()
[[ -f build-release/source/sample.vlprj ]] && args+=("$PWD/build-release/source/sample.vlprj")
if [[ -z "${DISPLAY:-}" ]]; then
    echo "No display: starting Velamor on a virtual X server." >&2
    exec xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bin/Velamor "${args[@]}" "$@"
fi
exec build-release/bin/Velamor "${args[@]}" "$@"
