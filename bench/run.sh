#!/usr/bin/env bash
# Runs every benchmark of a build folder, then the benchmark scripts beside this one with the
# build folder as argument; each prints its own figures.
set -euo pipefail
build=${1:-build}
status=0
for bench in "$build"/bench/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" || status=1
done
for script in "$(dirname "$0")"/bench_*.sh; do
    [ -f "$script" ] || continue
    echo "== $(basename "$script")"
    bash "$script" "$build" || status=1
done
exit $status
