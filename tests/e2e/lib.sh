# Shared by the end-to-end scripts, which source it and call e2e_init "$@" with the program's
# path and the window-manager stand-in (e2e_wm) as arguments.
#
# Every script gets its own X server and temporary folder; every run of the program gets a fresh
# copy of it (settings.ini is written beside the executable), a fresh working folder and fresh
# HOME and XDG_RUNTIME_DIR, so that no run sees another's files or single-instance lock.
# Every wait polls against a deadline; nothing sleeps for long.

set -euo pipefail

E2E_DEADLINE=${E2E_DEADLINE:-20}
# E2E_DISPLAYS=FIRST-LAST keeps the tests' X servers to those display numbers (the first one free
# is taken), so that they never land on a display in use; by default the server picks one.
E2E_DISPLAYS=${E2E_DISPLAYS:-}
LOGON_TITLE='Přihlášení uživatele'
MAIN_TITLE='Velmorin'

declare -A E2E_PIDS=()
# Process groups of helper daemons (the accessibility buses), ended with the script.
E2E_GROUPS=()
# Further VAR=value settings of the program's environment, as a user's session would have them.
E2E_ENV=()
# A sanitizer build's options reach the program through the clean environment too.
for e2e_option in ASAN_OPTIONS LSAN_OPTIONS TSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!e2e_option:-}" ] || E2E_ENV+=("$e2e_option=${!e2e_option}")
done
unset e2e_option
E2E_ROOT=
E2E_XVFB_PID=
E2E_STATUS=

e2e_init()
{
    [ $# -ge 2 ] || { echo "usage: $0 PROGRAM WM-STAND-IN" >&2; exit 2; }
    E2E_SOURCE=$(realpath "$1")
    E2E_WM=$(realpath "$2")
    [ -x "$E2E_SOURCE" ] || { echo "no program at $1" >&2; exit 2; }
    [ -x "$E2E_WM" ] || { echo "no window-manager stand-in at $2" >&2; exit 2; }
    for tool in Xvfb xdotool xwininfo perl; do
        command -v "$tool" >/dev/null ||
            { echo "$tool is missing (scripts/install-deps)" >&2; exit 2; }
    done
    E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/velmorin-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    e2e_start_xvfb
}

e2e_cleanup()
{
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_GROUPS[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    if [ -n "$E2E_XVFB_PID" ]; then
        kill -TERM "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    [ -z "$E2E_ROOT" ] || rm -rf "$E2E_ROOT"
}

e2e_fail()
{
    echo "FAIL: $*" >&2
    local log
    for log in "$E2E_ROOT"/run-*/*.log; do
        [ -s "$log" ] || continue
        echo "--- ${log#"$E2E_ROOT"/}" >&2
        tail -n 40 "$log" >&2
    done
    exit 1
}

e2e_step()
{
    echo "-- $*"
}

# Runs the command (with its arguments) every 50 ms until it succeeds; after E2E_DEADLINE seconds
# the test fails with "$1 within N s" and what the command last saw, if it put that in E2E_SEEN.
# Every wait of the tests goes through it.
e2e_poll()
{
    local what=$1
    shift
    local deadline=$((SECONDS + E2E_DEADLINE))
    E2E_SEEN=
    until "$@"; do
        ((SECONDS < deadline)) ||
            e2e_fail "$what within $E2E_DEADLINE s${E2E_SEEN:+ (last seen: $E2E_SEEN)}"
        sleep 0.05
    done
}

# A real window manager (openbox) on the display, for the frames and places it gives windows.
e2e_start_openbox()
{
    command -v openbox >/dev/null || { echo "openbox is missing (scripts/install-deps)" >&2; exit 2; }
    mkdir -p "$E2E_ROOT/wm-home"
    HOME="$E2E_ROOT/wm-home" openbox --sm-disable >"$E2E_ROOT/openbox.log" 2>&1 &
    E2E_PIDS[openbox]=$!
    local deadline=$((SECONDS + E2E_DEADLINE))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        ((SECONDS < deadline)) || e2e_fail "openbox did not start: $(cat "$E2E_ROOT/openbox.log")"
        sleep 0.05
    done
}

# A window's frame under openbox as "LEFT TOP RIGHT BOTTOM" (exclusive), from its place and the
# frame extents that openbox announces; "none" before it has framed the window.
e2e_frame()
{
    local id=$1 x y w h extents
    eval "$(timeout 10 xwininfo -id "$id" | awk '
        /Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}
        /Width:/ {print "w=" $NF} /Height:/ {print "h=" $NF}')"
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    [ -n "$extents" ] || { echo "none"; return; }
    IFS=, read -r el er et eb <<<"$extents"
    echo $((x - el)) $((y - et)) $((x + w + er)) $((y + h + eb))
}

# Starts an X server on a free display (of E2E_DISPLAYS when given) with the screen geometry $1
# and its log in $2; sets E2E_X_PID and E2E_X_DISPLAY (":N").
e2e_launch_xvfb()
{
    local geometry=$1 log=$2 first last number
    # -noreset: the server would otherwise reset when its last client goes, and a program started
    # during that moment cannot connect.
    local options=(-screen 0 "$geometry" -nolisten tcp -noreset)
    if [ -z "$E2E_DISPLAYS" ]; then
        local file
        file=$(mktemp "$E2E_ROOT/display.XXXX")
        # -displayfd lets the server take the first free display number and tell us which.
        Xvfb -displayfd 3 "${options[@]}" 3>"$file" >"$log" 2>&1 &
        E2E_X_PID=$!
        e2e_poll "Xvfb gave no display" e2e_xvfb_told "$file"
        E2E_X_DISPLAY=:$(head -n 1 "$file")
        return
    fi
    [[ $E2E_DISPLAYS =~ ^([0-9]+)-([0-9]+)$ ]] || e2e_fail "E2E_DISPLAYS is not FIRST-LAST: $E2E_DISPLAYS"
    first=${BASH_REMATCH[1]} last=${BASH_REMATCH[2]}
    for ((number = first; number <= last; number++)); do
        # A display whose lock or socket exists is in use (or was left by a crash): not ours.
        [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ] || continue
        Xvfb ":$number" "${options[@]}" >"$log" 2>&1 &
        E2E_X_PID=$!
        E2E_X_DISPLAY=:$number
        if e2e_poll "Xvfb did not start on :$number" e2e_xvfb_up "$E2E_X_PID" "$number"; then
            kill -0 "$E2E_X_PID" 2>/dev/null && return
        fi
    done
    e2e_fail "no free display in $E2E_DISPLAYS"
}

e2e_xvfb_told()
{
    grep -qx '[0-9][0-9]*' "$1" 2>/dev/null
}

# True once the server on display $2 listens, and also once it has ended (another server took
# the number first), which the caller tells apart.
e2e_xvfb_up()
{
    ! kill -0 "$1" 2>/dev/null || [ -S "/tmp/.X11-unix/X$2" ]
}

e2e_start_xvfb()
{
    e2e_launch_xvfb 1024x768x24 "$E2E_ROOT/xvfb.log"
    E2E_XVFB_PID=$E2E_X_PID
    export DISPLAY=$E2E_X_DISPLAY
}

# A fresh place to run the program in: sets E2E_RUN, E2E_PROGRAM (a copy of the program) and
# E2E_WORK (its working folder). Runs made after this share them, as one user's starts do.
e2e_fresh()
{
    E2E_RUN=$(mktemp -d "$E2E_ROOT/run-XXXX")
    mkdir -p "$E2E_RUN/bin" "$E2E_RUN/work"
    mkdir -m 0700 "$E2E_RUN/home" "$E2E_RUN/runtime"
    cp "$E2E_SOURCE" "$E2E_RUN/bin/velmorin"
    E2E_PROGRAM=$E2E_RUN/bin/velmorin
    E2E_WORK=$E2E_RUN/work
}

# Starts the program under a name of our choosing, in a clean environment; further arguments go
# to the program.
e2e_start()
{
    local name=$1
    shift
    (
        cd "$E2E_WORK"
        exec env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$E2E_RUN/home" \
            XDG_RUNTIME_DIR="$E2E_RUN/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
            "${E2E_ENV[@]}" "$E2E_PROGRAM" "$@" >"$E2E_RUN/$name.log" 2>&1
    ) &
    E2E_PIDS[$name]=$!
}

e2e_pid()
{
    echo "${E2E_PIDS[$1]}"
}

e2e_running()
{
    kill -0 "${E2E_PIDS[$1]}" 2>/dev/null
}

e2e_ended()
{
    ! kill -0 "$1" 2>/dev/null
}

# Waits until the named run ends and puts its exit status in E2E_STATUS.
e2e_wait_exit()
{
    local name=$1 pid=${E2E_PIDS[$1]}
    e2e_poll "$name did not end" e2e_ended "$pid"
    E2E_STATUS=0
    wait "$pid" || E2E_STATUS=$?
    unset "E2E_PIDS[$name]"
}

e2e_expect_exit0()
{
    e2e_wait_exit "$1"
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$1 ended with status $E2E_STATUS, not 0"
}

# The ids of the shown (mapped) windows whose title is exactly $1; nothing when there are none.
e2e_windows()
{
    timeout 10 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# Waits for a shown window titled exactly $1 and prints its id.
e2e_wait_window()
{
    local title=$1
    e2e_poll "no window \"$title\"" e2e_window_there "$title"
    local ids
    ids=$(e2e_windows "$title")
    echo "${ids%%$'\n'*}"
}

e2e_window_there()
{
    [ -n "$(e2e_windows "$1")" ]
}

# The ids of the shown windows of the named run, whatever their titles.
e2e_windows_of()
{
    timeout 10 xdotool search --onlyvisible --pid "${E2E_PIDS[$1]}" 2>/dev/null || true
}

# Waits for a shown window of the named run that is not among the ids in $2 (a menu, a message
# box), and prints its id.
e2e_wait_new_window()
{
    local name=$1 except=$2 what=$3
    e2e_poll "no $what" e2e_new_window "$name" "$except" >/dev/null
    e2e_new_window "$name" "$except"
}

# Prints the first shown window of the named run that is not among the ids in $2; false if none.
e2e_new_window()
{
    local id
    for id in $(e2e_windows_of "$1"); do
        [[ " $2 " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    return 1
}

e2e_shown()
{
    timeout 10 xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

e2e_wait_shown()
{
    e2e_poll "$2 not shown" e2e_shown "$1"
}

# Opens "Nová položka" from the goods popup of the named run's main window (E2E_MAIN), under
# the direct-sale panel, and prints the ids of the popup and of the goods item dialog.
e2e_open_new_item()
{
    local name=$1 sx sy menu item
    read -r sx sy <<<"$(e2e_find_colour "$E2E_MAIN" 81CF70)" # the direct-sale panel
    timeout 10 xdotool mousemove --window "$E2E_MAIN" --sync $((sx + 20)) $((sy - 20)) click 3
    menu=$(e2e_wait_new_window "$name" "$E2E_MAIN" "goods popup")
    e2e_keys "$menu" Down Return
    item=$(e2e_wait_new_window "$name" "$E2E_MAIN $menu" "goods item dialog")
    e2e_wait_shown "$item" "the goods item dialog"
    echo "$menu $item"
}

e2e_wait_gone()
{
    e2e_poll "$2 still shown" e2e_not_shown "$1"
}

e2e_not_shown()
{
    ! e2e_shown "$1"
}

# Waits until the named run ends without having shown any window, and expects status 0.
e2e_expect_quiet_exit0()
{
    e2e_poll "$1 did not end" e2e_ended_unseen "$1"
    e2e_expect_exit0 "$1"
}

# True once the named run has ended; fails the test as soon as it shows a window.
e2e_ended_unseen()
{
    local shown
    shown=$(e2e_windows_of "$1")
    [ -z "$shown" ] || e2e_fail "$1 showed a window: $(xdotool getwindowname "${shown%%$'\n'*}")"
    e2e_ended "${E2E_PIDS[$1]}"
}

# Gives the window the keyboard focus and types the keys (xdotool key names) into it.
e2e_keys()
{
    local id=$1
    shift
    timeout 10 xdotool windowfocus --sync "$id" key --delay 20 "$@" ||
        e2e_fail "could not type $* into window $id"
}

# Clicks at a point of the window, given relative to its top-left corner.
e2e_click()
{
    # No --sync: it waits for a motion that never comes when the pointer is already there; the
    # server handles the move before the click all the same.
    timeout 10 xdotool mousemove --window "$1" "$2" "$3" click 1 ||
        e2e_fail "could not click window $1 at $2,$3"
}

# The window's close button, as a window manager passes it on.
e2e_close_button()
{
    "$E2E_WM" close "$1" || e2e_fail "could not close window $1"
}

e2e_iconify()
{
    "$E2E_WM" iconify "$1" || e2e_fail "could not minimise window $1"
}

# Starts the program in the current run and logs on as the default account ("Administrátor",
# no password) with Enter; puts the main window's id in E2E_MAIN. Further arguments go to the
# program.
e2e_start_and_logon()
{
    local name=$1 logon
    e2e_start "$@"
    logon=$(e2e_wait_window "$LOGON_TITLE")
    e2e_keys "$logon" Return
    E2E_MAIN=$(e2e_wait_window "$MAIN_TITLE")
}

e2e_expect_file()
{
    [ -f "$1" ] || e2e_fail "$2 was not written ($1 missing)"
}

e2e_expect_no_file()
{
    [ ! -e "$1" ] || e2e_fail "$2 was written ($1 exists)"
}

# settings.ini holds both sections (section names are case-insensitive, blanks are allowed).
e2e_expect_settings()
{
    local ini=$1 section
    e2e_expect_file "$ini" settings.ini
    for section in General Layout; do
        grep -qiE "^[[:space:]]*\[[[:space:]]*$section[[:space:]]*\]" "$ini" ||
            e2e_fail "settings.ini has no [$section] section: $(cat "$ini")"
    done
}

# Every file in a folder carries one of the given names: nothing half-written was left behind.
# The kinds of the events in an events.csv (its third column), in UTF-8, joined by "|".
e2e_event_kinds()
{
    [ -f "$1" ] || return 0
    iconv -f CP1250 -t UTF-8 "$1" | tail -n +2 | cut -d';' -f3 | paste -sd'|'
}

e2e_expect_only_files()
{
    local dir=$1 file name
    shift
    for file in "$dir"/* "$dir"/.[!.]*; do
        [ -e "$file" ] || continue
        name=${file##*/}
        [[ " $* " == *" $name "* ]] || e2e_fail "unexpected file $name left in ${dir##*/}"
    done
}

# A price list in zbozi.dat's layout: a little-endian count, then per entry a length byte, 25
# name bytes (Windows-1250) and a little-endian float64 price. Arguments: name price ... with
# the names given as Perl string literals so that Windows-1250 bytes can be spelt (\xE1 for á).
e2e_write_goods()
{
    local file=$1
    shift
    perl -e '
        my @pairs = @ARGV;
        print pack("V", @pairs / 2);
        while (my ($name, $price) = splice(@pairs, 0, 2)) {
            $name = eval "\"$name\"";
            print pack("C a25 d<", length($name), $name, $price);
        }' "$@" >"$file"
}

# A fresh run whose zbozi.dat was cut short in its second entry (one whole entry is left), started
# as $1 and logged on: waits for the message about the damaged file and puts its id in E2E_BOX.
e2e_start_with_cut_goods()
{
    local logon
    e2e_fresh
    e2e_write_goods "$E2E_WORK/zbozi.dat" 'K\xE1va' 25.5 'Voda' 10
    head -c 50 "$E2E_WORK/zbozi.dat" >"$E2E_WORK/zbozi.cut" && mv "$E2E_WORK/zbozi.cut" "$E2E_WORK/zbozi.dat"
    e2e_start "$1"
    logon=$(e2e_wait_window "$LOGON_TITLE")
    e2e_keys "$logon" Return
    e2e_wait_gone "$logon" "the logon dialog"
    E2E_BOX=$(e2e_wait_new_window "$1" "$logon" "message about zbozi.dat")
    e2e_wait_shown "$E2E_BOX" "the message"
}

# What a window shows, through the stand-in's eyes: the first pixel of a colour (RRGGBB) as
# "X Y" (waiting until the window shows one), a pixel's colour, a checksum of an area.
e2e_find_colour()
{
    e2e_poll "no pixel of colour $2 in window $1" "$E2E_WM" find "$1" "$2" >/dev/null
    "$E2E_WM" find "$1" "$2"
}

e2e_pixel()
{
    "$E2E_WM" pixel "$1" "$2" "$3" || e2e_fail "could not read window $1 at $2,$3"
}

e2e_checksum()
{
    "$E2E_WM" checksum "$@" || e2e_fail "could not read window $1"
}

# Waits until the pixel at $2,$3 of window $1 has the colour $4.
e2e_wait_colour()
{
    e2e_poll "$5: no colour $4" e2e_colour_is "$@"
}

e2e_colour_is()
{
    E2E_SEEN=$(e2e_pixel "$1" "$2" "$3")
    [ "$E2E_SEEN" = "$4" ]
}

# Waits until the area X Y W H of a window no longer shows what the checksum $6 describes.
e2e_wait_changed()
{
    e2e_poll "$7 did not change" e2e_checksum_differs "$@"
}

e2e_checksum_differs()
{
    [ "$(e2e_checksum "$1" "$2" "$3" "$4" "$5")" != "$6" ]
}

# Drags with the left button from one point of a window to another, in small steps as a hand
# would.
e2e_drag()
{
    local id=$1 x=$2 y=$3 tx=$4 ty=$5 step
    timeout 10 xdotool mousemove --window "$id" --sync "$x" "$y" mousedown 1 ||
        e2e_fail "could not press in window $id"
    for step in 1 2 3 4 5 6 7; do
        xdotool mousemove --window "$id" $((x + (tx - x) * step / 8)) $((y + (ty - y) * step / 8))
        sleep 0.03
    done
    timeout 10 xdotool mousemove --window "$id" --sync "$tx" "$ty" mouseup 1 ||
        e2e_fail "could not drop in window $id"
}

# restore.dat as lines: "sale NUMBER COUNTS", then "pc K START NUMBER COUNTS" per open station;
# nothing when there is no file.
e2e_restore_summary()
{
    [ -f "$1" ] || return 0
    perl -e '
        local $/;
        open(my $f, "<:raw", $ARGV[0]) or die;
        my $d = <$f>;
        my $p = 0;
        sub take { my ($n) = @_; die "cut\n" if $p + $n > length $d; my $s = substr($d, $p, $n); $p += $n; $s }
        sub i32 { unpack("l<", take(4)) }
        sub text { take(i32()) }
        my $n = i32();
        print "sale ", text(), " ", join(",", map { i32() } 1 .. $n), "\n";
        while ($p < length $d) {
            my $pc = i32() + 1;
            my $start = sprintf("%.9f", unpack("d<", take(8)));
            print "pc $pc $start ", text(), " ", join(",", map { i32() } 1 .. $n), "\n";
        }' "$1"
}

# Waits until restore.dat holds what the Perl pattern $2 matches (as one text of all lines).
e2e_wait_restore()
{
    e2e_poll "restore.dat does not hold /$2/" e2e_restore_holds "$1" "$2"
}

e2e_restore_holds()
{
    E2E_SEEN=$(e2e_restore_summary "$1")
    perl -0777 -ne "exit(!(/$2/))" <<<"$E2E_SEEN"
}

# The main window's parts as a cashier finds them, while no station is open or selected: sets
# E2E_X0 E2E_Y0 (just inside PC 01's corner), E2E_SX E2E_SY (inside the direct-sale panel) and
# E2E_LIST_X (the goods list). e2e_pc K prints PC K's corner (four a row at the designed width),
# e2e_row_y N the middle of goods row N.
e2e_locate()
{
    read -r E2E_X0 E2E_Y0 <<<"$(e2e_find_colour "$1" FFBFBF)"
    read -r E2E_SX E2E_SY <<<"$(e2e_find_colour "$1" 81CF70)"
    E2E_LIST_X=$((E2E_SX + 20))
}

e2e_pc()
{
    echo $((E2E_X0 - 2 + 165 * (($1 - 1) % 4))) $((E2E_Y0 - 2 + 85 * (($1 - 1) / 4)))
}

# A session bus and the accessibility bus of our own, each in a process group of its own so that
# the daemons they start end with the script; the program's runs after this are on them.
e2e_accessibility()
{
    local launcher=/usr/libexec/at-spi-bus-launcher tool
    for tool in dbus-daemon "$launcher"; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps)" >&2; exit 2; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        { echo "python3-pyatspi is missing (scripts/install-deps)" >&2; exit 2; }
    local bus=$E2E_ROOT/session-bus
    setsid dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$bus" \
        >"$E2E_ROOT/dbus.log" 2>&1 &
    E2E_GROUPS+=($!)
    local deadline=$((SECONDS + E2E_DEADLINE))
    until [ -s "$bus" ]; do
        ((SECONDS < deadline)) || e2e_fail "the session bus gave no address: $(cat "$E2E_ROOT/dbus.log")"
        sleep 0.05
    done
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$bus")
    setsid "$launcher" --launch-immediately >"$E2E_ROOT/at-spi.log" 2>&1 &
    E2E_GROUPS+=($!)
    E2E_ENV+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}

# Pairs the station whose agent keeps its state in STATE with the running desk (started after
# e2e_accessibility) as staff would: the administrator opens "Stanice › Přidat stanici…" and
# "Spárovat" for the first station not paired, and the code the page shows is typed into
# `velmorin-agent --pair` DELAY seconds later (0 by default).
e2e_pair_station()
{
    local state=$1 delay=${2:-0} agent code
    agent=$(dirname "$E2E_SOURCE")/velmorin-agent
    code=$(timeout 60 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/pairing.py" \
        "$(e2e_pid cashdesk)") || e2e_fail "the desk's page showed no code"
    [[ $code =~ ^[0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{4}$ ]] || e2e_fail "not a code: $code"
    (sleep "$delay"; echo "$code") |
        "$agent" --pair "127.0.0.1:$E2E_STATION_PORT" --state-dir "$state" >"$E2E_RUN/pair.log" 2>&1 ||
        e2e_fail "pairing failed: $(cat "$E2E_RUN/pair.log")"
    grep -q '^Spárováno s pokladnou 127.0.0.1 jako PC ' "$E2E_RUN/pair.log" ||
        e2e_fail "the agent did not say it was paired: $(cat "$E2E_RUN/pair.log")"
    timeout 60 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/pairing.py" \
        "$(e2e_pid cashdesk)" --close || e2e_fail "the pairing page did not close"
}

# A fresh cash desk that listens for station agents on a port of its own ($E2E_STATION_PORT),
# started and logged on: $main its window, PC 01 at px py, its link mark's dot at mx my.
e2e_station_desk()
{
    E2E_STATION_PORT=$((20000 + RANDOM % 30000))
    e2e_fresh
    printf '[Stanice]\r\nPort=%d\r\n' "$E2E_STATION_PORT" >"$E2E_RUN/bin/settings.ini"
    e2e_start_and_logon cashdesk
    main=$E2E_MAIN
    e2e_locate "$main"
    read -r px py <<<"$(e2e_pc 1)"
    # The dot is 10 pixels wide, right under the right end of the start button (75, 6, 75 x 20).
    mx=$((px + 75 + 75 - 5))
    my=$((py + 6 + 20 + 3 + 5))
}

e2e_row_y()
{
    echo $((E2E_Y0 - 7 + 12 + 25 * $1))
}

# Opens an entry of "Soubor › Nastavení › Reporty" of the main window (E2E_MAIN) as staff would,
# F10 and the arrow keys down to the menu and a click on the entry Y pixels from its top, and
# prints the id of the window WHAT the entry opens.
e2e_open_report()
{
    local y=$1 what=$2 main=$E2E_MAIN file settings reports
    e2e_keys "$main" F10
    file=$(e2e_wait_new_window cashdesk "$main" "Soubor menu")
    e2e_keys "$file" Right
    settings=$(e2e_wait_new_window cashdesk "$main $file" "Nastavení menu")
    e2e_keys "$settings" Right
    reports=$(e2e_wait_new_window cashdesk "$main $file $settings" "Reporty menu")
    e2e_click "$reports" 30 "$y"
    e2e_wait_new_window cashdesk "$main $file $settings $reports" "$what"
}

# Puts the goods of the rows given on the direct-sale account of the main window (E2E_MAIN, after
# e2e_locate), a double-click on the goods list each, then opens the account's settlement dialog
# by a double-click on its panel and prints the dialog's id.
e2e_direct_sale()
{
    local main=$E2E_MAIN sale row
    e2e_click "$main" "$E2E_SX" "$E2E_SY"
    for row in "$@"; do
        sale=$(e2e_checksum "$main" "$E2E_SX" $((E2E_SY + 24)) 170 20)
        # No --sync: the pointer may already be on the row.
        timeout 10 xdotool mousemove --window "$main" "$E2E_LIST_X" "$(e2e_row_y "$row")" click --repeat 2 --delay 60 1
        e2e_wait_changed "$main" "$E2E_SX" $((E2E_SY + 24)) 170 20 "$sale" "the direct-sale total"
    done
    timeout 10 xdotool mousemove --window "$main" --sync "$E2E_SX" "$E2E_SY" click --repeat 2 --delay 60 1
    e2e_wait_new_window cashdesk "$main" "settlement dialog"
}
