#!/usr/bin/env bash
# Start-up of the real program in Xvfb against a bare Qt window of the same size showing one line
# of text (bare_window), both watched by startup_probe: the time from just before the spawn until
# the window has been painted all over (X DAMAGE), the peak memory (VmHWM) and the CPU time of
# all threads at that moment. Pairs run in turn after a warm-up; ratios are taken pair by pair.
#   bench/bench_startup.sh [BUILD-FOLDER]
#     STARTUP_PAIRS=n (21)  IDLE_SECONDS=n (60; 0 leaves the idle wake-ups out)
#     IDLE_STATIONS=n (64; stations opened with their buttons for the second idle count, 0: none)
# The main window (1,000 goods, 64 stations in settings.ini) is timed from start to the logon
# window painted plus from the probe's Return (XTEST) to the main window painted.
set -euo pipefail

build=$(realpath "${1:-build}")
pairs=${STARTUP_PAIRS:-21}
idle=${IDLE_SECONDS:-60}
idle_stations=${IDLE_STATIONS:-64}
program=$build/velmorin
bare=$build/bench/bare_window
probe=$build/bench/startup_probe
command -v Xvfb >/dev/null || { echo "bench_startup: Xvfb is missing" >&2; exit 1; }
for file in "$program" "$bare" "$probe"; do
    [ -x "$file" ] || { echo "bench_startup: $file is not built" >&2; exit 1; }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/velmorin-bench.XXXXXX")
xvfb=
cleanup()
{
    [ -z "$xvfb" ] || { kill -TERM "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$root/display" >"$root/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    grep -qx '[0-9][0-9]*' "$root/display" 2>/dev/null && break
    sleep 0.05
done
grep -qx '[0-9][0-9]*' "$root/display" || { echo "bench_startup: Xvfb did not start" >&2; exit 1; }
display=:$(head -n 1 "$root/display")

mkdir -p "$root/bin" "$root/work"
cp "$program" "$root/bin/velmorin"
# 64 stations, and 1,000 goods in zbozi.dat's layout (Windows-1250 names).
printf '[General]\r\nStanic=64\r\n' >"$root/bin/settings.ini"
perl -e 'print pack("V", 1000);
         for my $i (1 .. 1000) {
             my $name = sprintf("Zbo\x9E\xED %04d", $i);
             print pack("C a25 d<", length($name), $name, 10 + $i * 0.5);
         }' >"$root/work/zbozi.dat"

# One probe run in a fresh HOME and runtime folder (its own single-instance lock), with the same
# environment for the program and the bare window; prints the probe's lines.
probe()
{
    rm -rf "$root/home" "$root/runtime"
    mkdir -m 0700 "$root/home" "$root/runtime"
    (cd "$root/work" && env -i PATH="$PATH" DISPLAY="$display" HOME="$root/home" \
        XDG_RUNTIME_DIR="$root/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
        "$probe" "$@" 2>>"$root/output") || { cat "$root/output" >&2; exit 1; }
}

# field NAME LINE: the value of NAME=... in a probe line.
field()
{
    sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"
}

# The time, peak memory and CPU figures of a probe line.
numbers()
{
    echo "$(field us "$1") $(field kib "$1") $(field cpu_us "$1")"
}

run_program() { probe --return-to Velmorin "$@" 'Přihlášení uživatele' "$root/bin/velmorin"; }
run_bare() { probe "${@:3}" bare_window "$bare" "$1" "$2"; }

echo "load before: $(uptime)"
# Warm-up pair; it also gives the windows' sizes for the floor.
out=$(run_program)
logon_size=$(field size "$(head -n 1 <<<"$out")")
main_size=$(field size "$(tail -n 1 <<<"$out")")
run_bare "${logon_size%x*}" "${logon_size#*x}" >/dev/null
run_bare "${main_size%x*}" "${main_size#*x}" >/dev/null

: >"$root/rows"
for ((pair = 0; pair < pairs; ++pair)); do
    # Which of the two goes first alternates, so that neither always finds the caches warmer.
    if ((pair % 2)); then
        p=$(run_program)
        s=$(run_bare "${logon_size%x*}" "${logon_size#*x}")
        b=$(run_bare "${main_size%x*}" "${main_size#*x}")
    else
        s=$(run_bare "${logon_size%x*}" "${logon_size#*x}")
        b=$(run_bare "${main_size%x*}" "${main_size#*x}")
        p=$(run_program)
    fi
    l=$(head -n 1 <<<"$p")
    m=$(tail -n 1 <<<"$p")
    echo "logon $(numbers "$l") $(numbers "$s")" >>"$root/rows"
    echo "main $(numbers "$m") $(numbers "$b")" >>"$root/rows"
done
echo "load after:  $(uptime)"

# rows: name us kib cpu bare-us bare-kib bare-cpu
summary()
{
    local name=$1 label=$2 size=$3 target=$4
    awk -v name="$name" '$1 == name' "$root/rows" | awk -v label="$label" -v size="$size" \
        -v target="$target" '
        function sorted(a, n,    i, j, t) {
            for (i = 2; i <= n; ++i)
                for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        }
        function med(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
        { ++n; us[n] = $2; kib[n] = $3; cpu[n] = $4; bus[n] = $5; bkib[n] = $6; bcpu[n] = $7
          rt[n] = $2 / $5; rm[n] = $3 / $6 }
        END {
            sorted(us, n); sorted(kib, n); sorted(cpu, n); sorted(bus, n); sorted(bkib, n)
            sorted(bcpu, n); sorted(rt, n); sorted(rm, n)
            printf "%s (%s), %d pairs; %s\n", label, size, n, target
            printf "  time    ratio min %.2f  median %.2f  max %.2f   median %.1f ms, floor %.1f ms\n",
                rt[1], med(rt, n), rt[n], med(us, n) / 1000, med(bus, n) / 1000
            printf "  memory  ratio min %.2f  median %.2f  max %.2f   median %d KiB, floor %d KiB\n",
                rm[1], med(rm, n), rm[n], med(kib, n), med(bkib, n)
            printf "  CPU of all threads at the paint: median %.1f ms, floor %.1f ms\n",
                med(cpu, n) / 1000, med(bcpu, n) / 1000
        }'
}
echo
echo "start-up in Xvfb to the window painted, against a bare Qt window of the same size with one"
echo "line of text"
summary logon "logon window" "$logon_size" "target: 1.3x time, 1.15x memory"
summary main "main window, 1,000 goods, 64 stations" "$main_size" "target: 2.5x time, 1.3x memory"

# Resident memory by mapped file at the paint, beside the bare window's.
smaps_table()
{
    local label=$1 program_map=$2 bare_map=$3
    echo
    echo "$label: resident KiB at the paint by mapped file (program, floor, difference); top 16"
    awk 'NR == FNR { bare[$3] = $1; next }
         { printf "%8d %8d %8d  %s\n", $1, bare[$3], $1 - bare[$3], $3; seen[$3] = 1 }
         END { for (f in bare) if (!(f in seen)) printf "%8d %8d %8d  %s\n", 0, bare[f], -bare[f], f }' \
        "$bare_map" "$program_map" | sort -k3,3nr -k1,1nr | awk 'NR <= 16'
    awk 'NR == FNR { b += $1; next } { p += $1 } END { printf "%8d %8d %+8d  total\n", p, b, p - b }' \
        "$bare_map" "$program_map"
}
run_program --smaps "$root/program" >/dev/null
run_bare "${logon_size%x*}" "${logon_size#*x}" --smaps "$root/bare-logon" >/dev/null
run_bare "${main_size%x*}" "${main_size#*x}" --smaps "$root/bare-main" >/dev/null
smaps_table "logon window" "$root/program.1" "$root/bare-logon.1"
smaps_table "main window" "$root/program.2" "$root/bare-main.1"

if ((idle > 0)); then
    echo
    echo "idle wake-ups (voluntary context switches of every thread over $idle s, after 5 s)"
    printf '  bare window:                %s\n' \
        "$(run_bare "${main_size%x*}" "${main_size#*x}" --idle "$idle" | grep '^idle')"
    run_program --idle "$idle" >"$root/idle"
    printf '  main window, no station open: %s\n' "$(grep '^idle' "$root/idle")"
    grep '^thread' "$root/idle" | sed 's/^/    /'
    if ((idle_stations > 0)); then
        out=$(run_program --open-stations "$idle_stations" --idle "$idle")
        printf '  main window, %s: %s\n' "$(grep '^stations' <<<"$out")" "$(grep '^idle' <<<"$out")"
    fi
fi
