#!/usr/bin/env bash
# What running sessions cost: the CPU time of build/velmorin in a 1920 x 1200 Xvfb over a span
# (60 s by default), as a share of one core, with all 64 stations open (restored from a
# restore.dat written here) and every panel in view; and how often its threads woke (voluntary
# context switches of every thread). Each run is paired with the floor, a plain Qt Widgets
# program doing the same job (sessions_floor), and the ratio of the two is the figure.
#   bench/bench_sessions.sh [BUILD-FOLDER]      SESSIONS_SPAN=seconds, SESSIONS_PAIRS=pairs
set -euo pipefail

build=$(realpath "${1:-build}")
span=${SESSIONS_SPAN:-60}
pairs=${SESSIONS_PAIRS:-3}
program=$build/velmorin
floor=$build/bench/sessions_floor
for tool in Xvfb xdotool perl; do
    command -v "$tool" >/dev/null || { echo "bench_sessions: $tool is missing" >&2; exit 1; }
done
for built in "$program" "$floor"; do
    [ -x "$built" ] || { echo "bench_sessions: $built is not built" >&2; exit 1; }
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

Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$root/display" >"$root/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    grep -qx '[0-9][0-9]*' "$root/display" 2>/dev/null && break
    sleep 0.05
done
export DISPLAY=:$(head -n 1 "$root/display")

mkdir -p "$root/bin" "$root/work"
cp "$program" "$root/bin/velmorin"
printf '[General]\r\nStanic=64\r\n[Layout]\r\nMainWidth=1920\r\nMainHeight=1200\r\n' \
    >"$root/bin/settings.ini"
# Ten goods; restore.dat with the direct-sale account and all 64 stations open since now.
perl -e 'print pack("V", 10);
         for my $i (1 .. 10) { print pack("C a25 d<", 7, sprintf("Zbozi %02d", $i), 10 + $i) }' \
    >"$root/work/zbozi.dat"
write_restore()
{
    perl -MTime::Local -e '
        my ($stations) = @ARGV;
        my $now = timegm(localtime(time)) / 86400 + 25569;
        print pack("l< l< a10", 10, 10, "2612140000"), pack("l<10", (0) x 10);
        for my $p (0 .. $stations - 1) {
            print pack("l< d< l< a10", $p, $now, 10, sprintf("261214%04d", $p)),
                pack("l<10", (1) x 10);
        }' "$1" >"$root/work/restore.dat"
}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
wakeups()
{
    cat /proc/"$pid"/task/*/status 2>/dev/null |
        awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# Measures the running program over the span; prints the share of one core and the wake-ups.
measure_span()
{
    local cpu0 wake0 cpu1 wake1
    cpu0=$(cpu_ticks) wake0=$(wakeups)
    sleep "$span"
    cpu1=$(cpu_ticks) wake1=$(wakeups)
    kill -TERM "$pid"
    wait "$pid" || true
    pid=
    awk -v cpu=$((cpu1 - cpu0)) -v wake=$((wake1 - wake0)) -v hz="$ticks" -v span="$span" \
        'BEGIN { printf "%.3f %.1f\n", 100 * cpu / hz / span, wake / span }'
}

# Starts the program with all stations open, logs on, lets it settle, then measures.
measure_desk()
{
    local logon deadline
    write_restore 64
    rm -rf "$root/home" "$root/runtime"
    mkdir -m 0700 "$root/home" "$root/runtime"
    (cd "$root/work" && exec env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$root/home" \
        XDG_RUNTIME_DIR="$root/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
        "$root/bin/velmorin" >"$root/output" 2>&1) &
    pid=$!
    deadline=$((SECONDS + 30))
    until logon=$(xdotool search --onlyvisible --name '^Přihlášení uživatele$' 2>/dev/null); do
        ((SECONDS < deadline)) || { echo "bench_sessions: no logon window" >&2; cat "$root/output" >&2; exit 1; }
        kill -0 "$pid" 2>/dev/null || { echo "bench_sessions: the program ended" >&2; cat "$root/output" >&2; exit 1; }
        sleep 0.1
    done
    xdotool windowfocus --sync "${logon%%$'\n'*}" key Return
    until xdotool search --onlyvisible --name '^Velmorin$' >/dev/null 2>&1; do sleep 0.1; done
    sleep 3
    measure_span
}

measure_floor()
{
    (exec env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$root/home" LC_ALL=C.UTF-8 \
        QT_QPA_PLATFORM=xcb "$floor" 1920 1200 >"$root/output" 2>&1) &
    pid=$!
    until xdotool search --onlyvisible --name '^sessions_floor$' >/dev/null 2>&1; do sleep 0.1; done
    sleep 3
    measure_span
}

echo "64 open sessions, every panel in view, over $span s in Xvfb, $pairs pairs"
echo "(target: the cash desk within 1.2 x the floor)"
printf '%-6s %22s %22s %8s\n' pair "floor (% core, wake/s)" "cash desk" ratio
for pair in $(seq "$pairs"); do
    measure_floor >"$root/floor"
    measure_desk >"$root/desk"
    read -r floor_cpu floor_wake <"$root/floor"
    read -r desk_cpu desk_wake <"$root/desk"
    awk -v p="$pair" -v fc="$floor_cpu" -v fw="$floor_wake" -v dc="$desk_cpu" -v dw="$desk_wake" \
        'BEGIN { printf "%-6s %9.2f %% %8.1f/s %9.2f %% %8.1f/s %7.2fx\n", p, fc, fw, dc, dw,
                 (fc > 0 ? dc / fc : 0) }'
done
