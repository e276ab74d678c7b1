#!/usr/bin/env bash
# Runs every benchmark of a build folder; each prints its own figures.
set -euo pipefail
build=${1:-build}
status=0
for bench in "$build"/bench/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" || status=1
done
exit $status
