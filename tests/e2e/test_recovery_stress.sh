#!/usr/bin/env bash
# kill -9 at random moments, often within half a second of a change, while stations open, take
# goods and are cancelled; after every restart restore.dat is whole (never torn, never set aside
# as damaged), every change older than half a second is back, and no cancelled station returns.
#   STRESS_KILLS=n (20 by default) for a longer run, STRESS_SEED=n to repeat one. The run gives
#   itself 20 s a kill; CTest leaves the time-out to it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

KILLS=${STRESS_KILLS:-20}
RANDOM=${STRESS_SEED:-$$}
echo "seed ${STRESS_SEED:-$$}, $KILLS kills"
STATIONS=8
MARGIN=0.5 # seconds: a change is on the disk by then
give_up=$((SECONDS + 60 + 20 * KILLS))
OPEN_SELECTED=81CF70
OPEN=BAE4B1
CLOSED_SELECTED=FF7D7D
CLOSED=FFBFBF

e2e_fresh
printf '[General]\r\nStanic=%s\r\n' "$STATIONS" >"$E2E_RUN/bin/settings.ini"
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Pivo' 35
restore=$E2E_WORK/restore.dat
killed_at=0
declare -A since=() # station -> when it last changed (EPOCHREALTIME), whether open, its units
declare -A open=()
declare -A units=()
for k in $(seq $STATIONS); do open[$k]=0; since[$k]=-100; units[$k]=0; done

now() { echo "$EPOCHREALTIME"; }
older_than() { perl -e 'exit(!($ARGV[0] - $ARGV[1] >= $ARGV[2]))' "$1" "$2" "$MARGIN"; }

for round in $(seq "$KILLS"); do
    ((SECONDS < give_up)) || e2e_fail "round $round: over the run's $((60 + 20 * KILLS)) s"
    e2e_start_and_logon cashdesk
    main=$E2E_MAIN
    summary=$(e2e_restore_summary "$restore") || e2e_fail "round $round: restore.dat is torn"
    [ ! -e "$restore.bad" ] || e2e_fail "round $round: restore.dat was set aside as damaged"
    read -r x0 y0 <<<"$(e2e_find_colour "$main" "$OPEN_SELECTED")" # the direct-sale panel
    # PC 01 is the top-left panel of either colour (a station is never selected after a start).
    origin=$( (for colour in $CLOSED $OPEN; do "$E2E_WM" find "$main" "$colour" || true; done) |
        sort -n -k2,2 -k1,1 | head -n 1)
    [ -n "$origin" ] || e2e_fail "round $round: no station panel on screen"
    read -r px py <<<"$origin"
    pc() { echo $((px - 2 + 165 * (($1 - 1) % 4))) $((py - 2 + 85 * (($1 - 1) / 4))); }

    for k in $(seq $STATIONS); do
        read -r kx ky <<<"$(pc "$k")"
        colour=$(e2e_pixel "$main" $((kx + 4)) $((ky + 30)))
        [ "$colour" = "$OPEN" ] || [ "$colour" = "$CLOSED" ] ||
            e2e_fail "round $round: PC $k shows $colour, neither open nor closed"
        is_open=0
        [ "$colour" = "$OPEN" ] && is_open=1
        # A cancel is on the disk before the panel shows it; anything else within MARGIN.
        if [ "${open[$k]}" = 0 ] && [ "$is_open" = 1 ]; then
            e2e_fail "round $round: PC $k is open after the restart, though it had been" \
                "cancelled before the kill (restore.dat: $summary)"
        fi
        if [ "${open[$k]}" = 1 ] && older_than "$killed_at" "${since[$k]}"; then
            [ "$is_open" = 1 ] ||
                e2e_fail "round $round: PC $k is closed after the restart, though it had been" \
                    "open for $MARGIN s before the kill (restore.dat: $summary)"
            stored=$(perl -ne 'print $1 if /^pc '"$k"' \S+ \d+ (\d+)$/' <<<"$summary")
            [ "$stored" = "${units[$k]}" ] ||
                e2e_fail "round $round: PC $k came back with ${stored:-no} units, not" \
                    "${units[$k]}, though its last change was $MARGIN s before the kill" \
                    "(restore.dat: $summary)"
        fi
        if [ "${open[$k]}" != "$is_open" ]; then
            since[$k]=$(now)
            units[$k]=0
        fi
        [ "$is_open" = 0 ] || units[$k]=$(perl -ne 'print $1 if /^pc '"$k"' \S+ \d+ (\d+)$/' <<<"$summary")
        open[$k]=$is_open
    done

    # A few changes, then the kill: half the time within half a second of the last change, else
    # at a random moment (now and then right after the start).
    changes=$((RANDOM % 4))
    for _ in $(seq $changes); do
        k=$((RANDOM % STATIONS + 1))
        read -r kx ky <<<"$(pc "$k")"
        if [ "${open[$k]}" = 1 ] && ((RANDOM % 2)); then
            # A Pivo onto the station: selected by a press on its panel, then a double-click.
            e2e_click "$main" $((kx + 40)) $((ky + 60))
            timeout 10 xdotool mousemove --window "$main" --sync $((x0 + 20)) $((py + 5)) \
                click --repeat 2 --delay 60 1
            units[$k]=$((units[$k] + 1))
            since[$k]=$(now)
            sleep "0.$((RANDOM % 10))"
            continue
        fi
        if [ "${open[$k]}" = 0 ]; then
            e2e_click "$main" $((kx + 110)) $((ky + 15))
            e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$OPEN_SELECTED" "PC $k after Spustit"
        else
            timeout 10 xdotool mousemove --window "$main" $((kx + 40)) $((ky + 30)) click 3
            menu=$(e2e_wait_new_window cashdesk "$main" "account popup")
            e2e_keys "$menu" Down Down Return
            e2e_keys "$(e2e_wait_new_window cashdesk "$main $menu" "cancel question")" a
            e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$CLOSED_SELECTED" "PC $k after the cancel"
        fi
        open[$k]=$((1 - open[$k]))
        units[$k]=0
        since[$k]=$(now)
        sleep "0.$((RANDOM % 10))"
    done
    if ((RANDOM % 2)); then
        sleep "0.$((RANDOM % 5))$((RANDOM % 10))"
    else
        sleep "$((RANDOM % 8)).$((RANDOM % 10))"
    fi
    killed_at=$(now)
    kill -KILL "$(e2e_pid cashdesk)"
    e2e_wait_exit cashdesk
done
echo PASS
