#!/usr/bin/env bash
# Runs the fuzz targets: run.sh BUILD_DIR SECONDS TARGET...
# At most FUZZ_JOBS targets at a time (default 2), at low priority. The seeds of fuzz/corpus/<name>
# are read, new inputs go to BUILD_DIR/fuzz/corpus/<name>, findings to BUILD_DIR/fuzz/findings/<name>,
# the output to BUILD_DIR/fuzz/logs/<name>.log. Each run has its own TMPDIR, removed afterwards.
set -uo pipefail

build=$(realpath "$1")
seconds=$2
shift 2
jobs=${FUZZ_JOBS:-2}
here=$(cd "$(dirname "$0")" && pwd)
out=$build/fuzz
tmproot=/dev/shm
[ -w "$tmproot" ] || tmproot=${TMPDIR:-/tmp}
export LC_ALL=C.UTF-8
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/bin/llvm-symbolizer-14 ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi

run_one() {
    local name=$1
    local corpus=$out/corpus/$name findings=$out/findings/$name log=$out/logs/$name.log
    mkdir -p "$corpus" "$findings" "$out/logs"
    local tmp
    tmp=$(mktemp -d "$tmproot/velmorin-fuzz-$name.XXXXXX")
    TMPDIR=$tmp nice -n 10 "$out/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "$here/corpus/$name" >"$log" 2>&1
    local rc=$?
    rm -rf "$tmp"
    return $rc
}

pids=()
names=()
failed=0
for name in "$@"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    echo "fuzz: $name for ${seconds}s"
    run_one "$name" &
    pids+=($!)
    names+=("$name")
done
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        failed=1
    fi
done

for name in "${names[@]}"; do
    log=$out/logs/$name.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9/]*[A-Za-z]*\).*/cov \1, features \2, corpus \3/p' <<<"$last")
    findings=$(find "$out/findings/$name" -type f | wc -l)
    echo "fuzz: $name: ${execs:-?} executions, ${cov:-no coverage line}, $findings finding(s) (log $log)"
done
exit $failed
