#!/usr/bin/env bash
# The X11 lock window on a station, driven by a real cash desk: two X servers, the desk on the
# usual one and the customer's PC on a second. The agent with Locker=x11 covers the station's
# screen at its start and holds its keyboard and pointer (typing into another window there reaches
# nothing, and neither a window mapped later nor xdotool's unmap takes it away; a program that
# takes the grabs makes the desk's panel say "nezamčeno!"); "Spustit" on PC 01 takes the window
# away and "Ukončit" brings it back while the settlement dialog is still open. The customer's
# station window killed with SIGKILL during a session locks the station too.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
agent=$(dirname "$E2E_SOURCE")/velmorin-agent
[ -x "$agent" ] || e2e_fail "no velmorin-agent beside the program"
[ -x "$(dirname "$E2E_SOURCE")/velmorin-lock" ] || e2e_fail "no velmorin-lock beside the program"
station_window=$(dirname "$E2E_SOURCE")/velmorin-station
[ -x "$station_window" ] || e2e_fail "no velmorin-station beside the program"

GREEN=00AA00
OPEN_SELECTED=81CF70

# The customer's PC: an X server of its own.
e2e_launch_xvfb 800x600x24 "$E2E_ROOT/station-xvfb.log"
E2E_PIDS[station_x]=$E2E_X_PID
STATION=$E2E_X_DISPLAY

e2e_accessibility
e2e_station_desk
port=$E2E_STATION_PORT
state=$E2E_RUN/agent

e2e_pair_station "$state"
# The lock runs as the desktop's user, never as root; the station window too, and the agent's
# socket takes no other user's window. Run by root, the desktop is nobody's.
desktop_user=$(id -un)
as_desktop=()
if [ "$(id -u)" -eq 0 ]; then
    desktop_user=nobody
    as_desktop=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    # The way to the agent's socket, as to the service's runtime folder.
    chmod o+x "$E2E_ROOT" "$E2E_RUN"
fi
printf 'Locker=x11\r\nDisplay=%s\r\nUser=%s\r\n' "$STATION" "$desktop_user" >>"$state/agent.ini"

# A window on the station that tells which keys reach it.
DISPLAY=$STATION "$E2E_WM" typed >>"$E2E_RUN/typed.log" 2>&1 &
E2E_PIDS[typed]=$!
deadline=$((SECONDS + E2E_DEADLINE))
until [ -s "$E2E_RUN/typed.log" ]; do
    ((SECONDS < deadline)) || e2e_fail "no window for typing on the station"
    sleep 0.05
done
keys=$(head -n 1 "$E2E_RUN/typed.log")

# Types a b c into that window, as a user at the station would; prints what reached it.
type_at_station()
{
    : >"$E2E_RUN/typed.log"
    DISPLAY=$STATION timeout 10 xdotool windowfocus --sync "$keys" key --delay 20 a b c ||
        e2e_fail "could not type at the station"
    sleep 0.3
    paste -sd' ' "$E2E_RUN/typed.log"
}

wait_grabs()
{
    local deadline=$((SECONDS + E2E_DEADLINE)) seen
    until seen=$(DISPLAY=$STATION "$E2E_WM" grabbed) && [ "$seen" = "$1" ]; do
        ((SECONDS < deadline)) || e2e_fail "$2: grabs \"$seen\", not \"$1\""
        sleep 0.05
    done
}

# Waits until window $1 is the top-most shown window of the station.
wait_top()
{
    local deadline=$((SECONDS + E2E_DEADLINE)) top
    until top=$(DISPLAY=$STATION "$E2E_WM" top) && [ "$top" = "$(($1))" ]; do
        ((SECONDS < deadline)) || e2e_fail "$2: window $top is on top"
        sleep 0.05
    done
}

e2e_step "the agent starts: the station is locked"
echo 0f1e2d3c >"$E2E_RUN/boot_id"
mkdir -m 0755 "$E2E_RUN/agent-run"
"$agent" --state-dir "$state" --boot-id-file "$E2E_RUN/boot_id" --runtime-dir "$E2E_RUN/agent-run" \
    >>"$E2E_RUN/agent.log" 2>&1 &
E2E_PIDS[agent]=$!
lock=$(DISPLAY=$STATION e2e_wait_window "PC 01")
geometry=$(DISPLAY=$STATION xwininfo -id "$lock" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF} END {print x, y, w, h}')
[ "$geometry" = "0 0 800 600" ] || e2e_fail "the lock window covers $geometry, not the screen"
wait_grabs "keyboard pointer" "the locked station"
typed=$(type_at_station)
[ -z "$typed" ] || e2e_fail "keys reached a window behind the lock: $typed"
# No way out from the keyboard, nor through the close request a window manager sends.
DISPLAY=$STATION timeout 10 xdotool key --delay 20 Escape alt+F4 ctrl+q ctrl+w ||
    e2e_fail "could not type at the station"
DISPLAY=$STATION e2e_close_button "$lock"
sleep 0.3
DISPLAY=$STATION e2e_shown "$lock" || e2e_fail "the lock window went away by a key or a close"
DISPLAY=$STATION "$E2E_WM" typed >"$E2E_RUN/later.log" 2>&1 &
E2E_PIDS[later]=$!
wait_top "$lock" "the lock window after another window was mapped"
# Nor by a program of the session that unmaps or minimises it.
DISPLAY=$STATION xdotool windowunmap "$lock" windowminimize "$lock" ||
    e2e_fail "xdotool could not reach the lock window"
wait_top "$lock" "the lock window after it was unmapped"
wait_grabs "keyboard pointer" "the lock after it was unmapped"
# A program that takes the grabs before the lock can take them back: the lock is on top again
# at once, but the station counts as open, and PC 01's panel says "nezamčeno!" in red until the
# grabs are let go.
DISPLAY=$STATION "$E2E_WM" steal "$lock" >"$E2E_RUN/steal.log" 2>&1 &
E2E_PIDS[steal]=$!
wait_top "$lock" "the lock window after its grabs were taken"
e2e_find_colour "$main" C80000 >/dev/null
kill "$(e2e_pid steal)"
wait_grabs "keyboard pointer" "the lock after the grabs were let go"
e2e_poll "PC 01's panel still says nezamčeno!" bash -c '! "$0" find "$1" C80000' "$E2E_WM" "$main"
e2e_wait_colour "$main" "$mx" "$my" "$GREEN" "PC 01's mark with the agent linked"

e2e_step "Spustit on PC 01 unlocks the station"
e2e_click "$main" $((px + 110)) $((py + 15))
e2e_wait_colour "$main" $((px + 4)) $((py + 30)) "$OPEN_SELECTED" "PC 01 after Spustit"
DISPLAY=$STATION e2e_wait_gone "$lock" "the lock window after Spustit"
wait_grabs "" "the unlocked station"
typed=$(type_at_station)
[ "$typed" = "a b c" ] || e2e_fail "typing at the unlocked station gave \"$typed\""

e2e_step "Ukončit locks the station while the settlement dialog is open"
e2e_click "$main" $((px + 110)) $((py + 15))
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
lock=$(DISPLAY=$STATION e2e_wait_window "PC 01")
wait_grabs "keyboard pointer" "the station after Ukončit"
e2e_shown "$dialog" || e2e_fail "the settlement dialog closed before the lock was seen"
typed=$(type_at_station)
[ -z "$typed" ] || e2e_fail "keys reached a window behind the lock: $typed"

e2e_step "the station window killed during a session locks the station"
e2e_close_button "$dialog"
question=$(e2e_wait_new_window cashdesk "$main $dialog" "cancel question")
e2e_keys "$question" a
e2e_wait_gone "$dialog" "the cancelled settlement dialog"
DISPLAY=$STATION QT_QPA_PLATFORM=xcb "${as_desktop[@]}" "$station_window" \
    --socket "$E2E_RUN/agent-run/station.sock" >"$E2E_RUN/station.log" 2>&1 &
E2E_PIDS[station]=$!
shown=$(DISPLAY=$STATION e2e_wait_window "Velmorin – stanice")
e2e_click "$main" $((px + 110)) $((py + 15))
e2e_wait_colour "$main" $((px + 4)) $((py + 30)) "$OPEN_SELECTED" "PC 01 after the second Spustit"
DISPLAY=$STATION e2e_wait_gone "$lock" "the lock window after the second Spustit"
wait_grabs "" "the station unlocked again"
# The session's time ticks in the station window: it is linked to the agent.
read -r w h <<<"$(DISPLAY=$STATION xwininfo -id "$shown" | awk '/Width/ {w=$NF} /Height/ {h=$NF} END {print w, h}')"
sum=$(DISPLAY=$STATION e2e_checksum "$shown" 0 0 "$w" "$h")
DISPLAY=$STATION e2e_wait_changed "$shown" 0 0 "$w" "$h" "$sum" "the station window's clock"
sum=$(DISPLAY=$STATION e2e_checksum "$shown" 0 0 "$w" "$h")
DISPLAY=$STATION e2e_wait_changed "$shown" 0 0 "$w" "$h" "$sum" "the station window's clock, later"
kill -KILL "$(e2e_pid station)"
lock=$(DISPLAY=$STATION e2e_wait_window "PC 01")
wait_grabs "keyboard pointer" "the station after its window was killed"
typed=$(type_at_station)
[ -z "$typed" ] || e2e_fail "keys reached a window behind the lock: $typed"
echo "PASS"
