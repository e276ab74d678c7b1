#!/usr/bin/env bash
# Start-up of the real program in Xvfb beside a bare Qt window (bare_window, built with the
# benchmarks): the time from start until the window is shown and the peak memory (VmHWM) at
# that moment, median of several runs.
#   bench/bench_startup.sh [BUILD-FOLDER]      STARTUP_RUNS=n for another number of runs
# The logon window is measured from start; the main window, with a price list of 1,000 goods
# and 64 stations in settings.ini, from start to the logon window plus from Enter to the main
# window, so that the time the keystroke takes to arrive is left out.
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${STARTUP_RUNS:-7}
program=$build/velmorin
bare=$build/bench/bare_window
for tool in Xvfb xdotool perl; do
    command -v "$tool" >/dev/null || { echo "bench_startup: $tool is missing" >&2; exit 1; }
done
for file in "$program" "$bare"; do
    [ -x "$file" ] || { echo "bench_startup: $file is not built" >&2; exit 1; }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/velmorin-bench.XXXXXX")
xvfb=
pid=
cleanup()
{
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    [ -z "$xvfb" ] || { kill -TERM "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    grep -qx '[0-9][0-9]*' "$root/display" 2>/dev/null && break
    sleep 0.05
done
grep -qx '[0-9][0-9]*' "$root/display" || { echo "bench_startup: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$root/display")

mkdir -p "$root/bin" "$root/work"
cp "$program" "$root/bin/velmorin"
# 64 stations, and 1,000 goods in zbozi.dat's layout (Windows-1250 names).
printf '[General]\r\nStanic=64\r\n' >"$root/bin/settings.ini"
perl -e 'print pack("V", 1000);
         for my $i (1 .. 1000) {
             my $name = sprintf("Zbo\x9E\xED %04d", $i);
             print pack("C a25 d<", length($name), $name, 10 + $i * 0.5);
         }' >"$root/work/zbozi.dat"

now_us()
{
    local t=${EPOCHREALTIME/[.,]/}
    echo "$((10#$t))"
}

# Starts a program in a fresh HOME and runtime folder (its own single-instance lock).
launch()
{
    rm -rf "$root/home" "$root/runtime"
    mkdir -m 0700 "$root/home" "$root/runtime"
    (
        cd "$root/work"
        exec env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$root/home" \
            XDG_RUNTIME_DIR="$root/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$@" \
            >"$root/output" 2>&1
    ) &
    pid=$!
}

# Polls every 10 ms until a window titled exactly $1 is shown; prints its id.
wait_shown()
{
    local id deadline=$((SECONDS + 30))
    until id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        kill -0 "$pid" 2>/dev/null || { echo "bench_startup: the program ended" >&2; cat "$root/output" >&2; exit 1; }
        ((SECONDS < deadline)) || { echo "bench_startup: no window \"$1\"" >&2; exit 1; }
        sleep 0.01
    done
    echo "${id%%$'\n'*}"
}

peak_kib()
{
    awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"
}

finish()
{
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

median()
{
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

bare_us=() bare_kib=() logon_us=() logon_kib=() main_us=() main_kib=()
for ((run = 0; run < runs; ++run)); do
    start=$(now_us)
    launch "$bare"
    wait_shown bare_window >/dev/null
    bare_us+=($(($(now_us) - start)))
    bare_kib+=("$(peak_kib)")
    finish

    start=$(now_us)
    launch "$root/bin/velmorin"
    logon=$(wait_shown 'Přihlášení uživatele')
    to_logon=$(($(now_us) - start))
    logon_us+=("$to_logon")
    logon_kib+=("$(peak_kib)")
    xdotool windowfocus --sync "$logon" key Return
    enter=$(now_us)
    wait_shown Velmorin >/dev/null
    main_us+=($((to_logon + $(now_us) - enter)))
    main_kib+=("$(peak_kib)")
    finish
done

report()
{
    local what=$1 us=$2 kib=$3 target=$4
    local bus bkib
    bus=$(median "${bare_us[@]}")
    bkib=$(median "${bare_kib[@]}")
    awk -v what="$what" -v us="$us" -v kib="$kib" -v bus="$bus" -v bkib="$bkib" \
        -v target="$target" 'BEGIN {
            printf "%-28s %8.1f ms %6.2fx %9d KiB %6.2fx   %s\n",
                what, us / 1000, us / bus, kib, kib / bkib, target }'
}

echo "start-up in Xvfb, median of $runs runs; ratios against the bare Qt window"
report "bare Qt window" "$(median "${bare_us[@]}")" "$(median "${bare_kib[@]}")" ""
report "logon window" "$(median "${logon_us[@]}")" "$(median "${logon_kib[@]}")" \
    "target: 1.5x time, 1.3x memory"
report "main window, 1,000 goods" "$(median "${main_us[@]}")" "$(median "${main_kib[@]}")" \
    "target: 2x (with 64 stations)"
