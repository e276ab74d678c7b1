#!/usr/bin/env bash
# kill -9 at random moments while stations open and close; after every restart restore.dat is
# whole (never torn, never set aside as damaged), every station that was open for more than the
# five seconds between two writes is open again, and none that was closed as long comes back.
#   STRESS_KILLS=n (20 by default) for a longer run, STRESS_SEED=n to repeat one.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

KILLS=${STRESS_KILLS:-20}
RANDOM=${STRESS_SEED:-$$}
echo "seed ${STRESS_SEED:-$$}, $KILLS kills"
STATIONS=8
MARGIN=6 # seconds: one write interval and the time a write takes
OPEN_SELECTED=81CF70
OPEN=BAE4B1
CLOSED_SELECTED=FF7D7D
CLOSED=FFBFBF

e2e_fresh
printf '[General]\r\nStanic=%s\r\n' "$STATIONS" >"$E2E_RUN/bin/settings.ini"
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Pivo' 35
restore=$E2E_WORK/restore.dat
killed_at=0
declare -A since=() # station -> when it last changed (EPOCHREALTIME), and whether open
declare -A open=()
for k in $(seq $STATIONS); do open[$k]=0; since[$k]=-100; done

now() { echo "$EPOCHREALTIME"; }
older_than() { perl -e 'exit(!($ARGV[0] - $ARGV[1] >= $ARGV[2]))' "$1" "$2" "$MARGIN"; }

for round in $(seq "$KILLS"); do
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
        if [ "${open[$k]}" != "$is_open" ] && older_than "$killed_at" "${since[$k]}"; then
            e2e_fail "round $round: PC $k is $([ $is_open = 1 ] && echo open || echo closed)" \
                "after the restart, though it had been" \
                "$([ $is_open = 1 ] && echo closed || echo open) for $MARGIN s before the kill" \
                "(restore.dat: $summary)"
        fi
        [ "${open[$k]}" = "$is_open" ] || since[$k]=$(now)
        open[$k]=$is_open
    done

    # A few changes, then the kill at a random moment (now and then right after the start).
    changes=$((RANDOM % 4))
    for _ in $(seq $changes); do
        k=$((RANDOM % STATIONS + 1))
        read -r kx ky <<<"$(pc "$k")"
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
        since[$k]=$(now)
        sleep "0.$((RANDOM % 10))"
    done
    sleep "$((RANDOM % 8)).$((RANDOM % 10))"
    killed_at=$(now)
    kill -KILL "$(e2e_pid cashdesk)"
    e2e_wait_exit cashdesk
done
echo PASS
