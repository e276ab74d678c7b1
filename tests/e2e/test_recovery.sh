#!/usr/bin/env bash
# Open accounts survive what a café suffers: a kill -9 (a crash, a power cut) once the recovery
# file has been written, a second kill right after the restart, and a shutdown (SIGTERM). Only
# "Konec" answered with Ano gives them up.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

OPEN_SELECTED=81CF70
OPEN=BAE4B1
CLOSED=FFBFBF

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 29 'Pivo' 35 'Chips' 25
restore=$E2E_WORK/restore.dat

e2e_start_and_logon cashdesk
main=$E2E_MAIN
e2e_locate "$main"
# Whether the stations read as open (and not selected) on the screen.
expect_open()
{
    local k kx ky
    for k in "$@"; do
        read -r kx ky <<<"$(e2e_pc "$k")"
        e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$OPEN" "PC $k after the restart"
    done
}

e2e_step "three stations and the direct-sale account with goods"
for k in 1 2 5; do
    read -r kx ky <<<"$(e2e_pc $k)"
    e2e_click "$main" $((kx + 110)) $((ky + 15))
    e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$OPEN_SELECTED" "PC $k after Spustit"
    timeout 10 xdotool mousemove --window "$main" --sync "$E2E_LIST_X" "$(e2e_row_y $((k % 3)))" \
        click --repeat 2 --delay 60 1
done
e2e_click "$main" "$E2E_SX" "$E2E_SY"
timeout 10 xdotool mousemove --window "$main" --sync "$E2E_LIST_X" "$(e2e_row_y 2)" click --repeat 2 --delay 60 1
e2e_wait_restore "$restore" 'sale \d{10} 0,0,1\npc 1 [\d.]+ \d{10} 0,1,0\npc 2 [\d.]+ \d{10} 0,0,1\npc 5 [\d.]+ \d{10} 0,0,1\n$'
before=$(e2e_restore_summary "$restore")

e2e_step "kill -9, start again: the same accounts, counting from the first start"
kill -KILL "$(e2e_pid cashdesk)"
e2e_wait_exit cashdesk
e2e_start_and_logon cashdesk
main=$E2E_MAIN
expect_open 1 2 5
[ "$(e2e_restore_summary "$restore")" = "$before" ] ||
    e2e_fail "restore.dat after the restart: $(e2e_restore_summary "$restore"), not $before"

e2e_step "kill -9 again within two seconds of the restart, start once more"
kill -KILL "$(e2e_pid cashdesk)"
e2e_wait_exit cashdesk
e2e_start_and_logon cashdesk
main=$E2E_MAIN
expect_open 1 2 5
sleep 5.5 # past a tick
[ "$(e2e_restore_summary "$restore")" = "$before" ] ||
    e2e_fail "restore.dat after a tick: $(e2e_restore_summary "$restore"), not $before"

e2e_step "SIGTERM keeps the accounts for the next start"
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
[ "$(e2e_restore_summary "$restore")" = "$before" ] || e2e_fail "SIGTERM changed restore.dat"
e2e_start_and_logon cashdesk
main=$E2E_MAIN
expect_open 1 2 5

e2e_step "Konec answered Ano gives them up"
e2e_close_button "$main"
e2e_keys "$(e2e_wait_new_window cashdesk "$main" "closing question")" a
e2e_expect_exit0 cashdesk
e2e_expect_no_file "$restore" "restore.dat (given up on Ano)"
e2e_start_and_logon cashdesk
main=$E2E_MAIN
for k in 1 2 5; do
    read -r kx ky <<<"$(e2e_pc $k)"
    e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$CLOSED" "PC $k after a start without accounts"
done
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
e2e_expect_only_files "$E2E_WORK" zbozi.dat restore.dat backup velmorin.lock events.csv events.head
echo PASS
