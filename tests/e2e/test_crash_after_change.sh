#!/usr/bin/env bash
# A crash (kill -9) moments after a change loses nothing: a bill settled, cancelled or given up
# never comes back, and goods put on an account half a second before are there after the restart.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

OPEN_SELECTED=81CF70
OPEN=BAE4B1
CLOSED=FFBFBF

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'K\xE1va' 45 'Pivo' 35
restore=$E2E_WORK/restore.dat
bills() { grep -ac '^#' "$E2E_WORK/bills.csv" 2>/dev/null || true; }

start()
{
    e2e_start_and_logon cashdesk
    main=$E2E_MAIN
    e2e_locate "$main"
}

crash()
{
    sleep "$1"
    kill -KILL "$(e2e_pid cashdesk)"
    e2e_wait_exit cashdesk
}

open_pc()
{
    local kx ky
    read -r kx ky <<<"$(e2e_pc "$1")"
    e2e_click "$main" $((kx + 110)) $((ky + 15))
    e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$OPEN_SELECTED" "PC $1 after Spustit"
}

add_goods()
{
    timeout 10 xdotool mousemove --window "$main" --sync "$E2E_LIST_X" "$(e2e_row_y "$1")" \
        click --repeat 2 --delay 60 1
}

expect_closed()
{
    local kx ky
    read -r kx ky <<<"$(e2e_pc "$1")"
    e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$CLOSED" "PC $1 after the restart ($2)"
    ! e2e_restore_summary "$restore" | grep -q "^pc $1 " ||
        e2e_fail "restore.dat holds PC $1 after $2: $(e2e_restore_summary "$restore")"
}

for delay in 0 0.3; do
    e2e_step "PC 01 settled with money received, kill -9 after $delay s"
    start
    before=$(bills)
    open_pc 1
    add_goods 1
    e2e_wait_restore "$restore" 'pc 1 [\d.]+ \d{10} 0,1\n'
    read -r kx ky <<<"$(e2e_pc 1)"
    e2e_click "$main" $((kx + 110)) $((ky + 15))
    dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
    e2e_keys "$dialog" 1 0 0 Return Return
    e2e_keys "$(e2e_wait_new_window cashdesk "$main $dialog" "change-due dialog")" Return
    e2e_wait_gone "$dialog" "the settlement dialog"
    crash "$delay"
    [ "$(bills)" = $((before + 1)) ] || e2e_fail "bills.csv holds $(bills) bills, not $((before + 1))"
    start
    expect_closed 1 "its bill was settled"
    kill -TERM "$(e2e_pid cashdesk)"
    e2e_expect_exit0 cashdesk
    [ "$(bills)" = $((before + 1)) ] || e2e_fail "the bill was booked again"

    e2e_step "PC 02 cancelled by \"Stornovat sezení\", PC 03's bill cancelled, kill -9 after $delay s"
    start
    open_pc 2
    add_goods 0
    read -r kx ky <<<"$(e2e_pc 2)"
    timeout 10 xdotool mousemove --window "$main" $((kx + 40)) $((ky + 30)) click 3
    menu=$(e2e_wait_new_window cashdesk "$main" "account popup")
    e2e_keys "$menu" Down Down Return
    e2e_keys "$(e2e_wait_new_window cashdesk "$main $menu" "cancel question")" a
    e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) FF7D7D "PC 02 after the cancel"
    open_pc 3
    add_goods 1
    read -r kx ky <<<"$(e2e_pc 3)"
    e2e_click "$main" $((kx + 110)) $((ky + 15))
    dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
    e2e_close_button "$dialog"
    e2e_keys "$(e2e_wait_new_window cashdesk "$main $dialog" "cancel question")" a
    e2e_wait_gone "$dialog" "the cancelled settlement dialog"
    crash "$delay"
    start
    expect_closed 2 "Stornovat sezení"
    expect_closed 3 "its bill was cancelled"
    kill -TERM "$(e2e_pid cashdesk)"
    e2e_expect_exit0 cashdesk
done

e2e_step "a coffee on PC 07, kill -9 half a second later: the coffee is back"
start
open_pc 7
add_goods 0
crash 0.5
start
read -r kx ky <<<"$(e2e_pc 7)"
e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$OPEN" "PC 07 after the restart"
e2e_restore_summary "$restore" | grep -q '^pc 7 [0-9.]* [0-9]\{10\} 1,0$' ||
    e2e_fail "PC 07 lost its coffee: $(e2e_restore_summary "$restore")"
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
echo PASS
