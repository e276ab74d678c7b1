#!/usr/bin/env bash
# A cashier's shift: "Ukončit" taken back with "Pokračovat v sezení" (no bill, no cancellation
# logged, the session runs on from its start, also after a kill -9); a new item added while PC 01 is open, then a kill -9
# at once: the account comes back and the new item sells to it; "Soubor > Odhlásit" hands the
# open accounts to the next cashier, whose name goes on the next bill, and closing the logon
# brings it back.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

OPEN_SELECTED=81CF70
OPEN=BAE4B1
USERS_TITLE='Správa uživatelů'
NEW_USER_BUTTON=(271 240)
PASSWORD_FIELD=(320 154)

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'K\xE1va' 45 'Pivo' 35
restore=$E2E_WORK/restore.dat

# The places are found at the first start, while no station is open; the layout stays.
start()
{
    e2e_start_and_logon cashdesk
    main=$E2E_MAIN
    [ -n "${E2E_X0:-}" ] || e2e_locate "$main"
}

# PC 01's line of restore.dat without its counts: the start and the account number.
pc1_session()
{
    e2e_restore_summary "$restore" | perl -ne 'print "$1\n" if /^pc 1 (\S+ \d{10}) /'
}

click_pc1_button()
{
    local kx ky
    read -r kx ky <<<"$(e2e_pc 1)"
    e2e_click "$main" $((kx + 110)) $((ky + 15))
}

# $1: the colour, selected or not; $2: when.
expect_pc1_open()
{
    local kx ky
    read -r kx ky <<<"$(e2e_pc 1)"
    e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$1" "PC 01 open ($2)"
}

select_pc1()
{
    local kx ky
    read -r kx ky <<<"$(e2e_pc 1)"
    e2e_click "$main" $((kx + 40)) $((ky + 30))
    expect_pc1_open "$OPEN_SELECTED" "selected"
}

e2e_step "PC 01 opened, Ukončit, Pokračovat v sezení: no bill, the session runs on"
start
click_pc1_button
expect_pc1_open "$OPEN_SELECTED" "after Spustit"
timeout 10 xdotool mousemove --window "$main" --sync "$E2E_LIST_X" "$(e2e_row_y 0)" \
    click --repeat 2 --delay 60 1
e2e_wait_restore "$restore" 'pc 1 [\d.]+ \d{10} 1,0\n'
session=$(pc1_session)
click_pc1_button
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
# From the received amount past the disabled "Vyúčtovat" to "Pokračovat v sezení".
e2e_keys "$dialog" Tab space
e2e_wait_gone "$dialog" "the settlement dialog"
[ -z "$(e2e_windows_of cashdesk | grep -v "^$main\$")" ] || e2e_fail "a question came up"
expect_pc1_open "$OPEN_SELECTED" "after Pokračovat v sezení"
e2e_expect_no_file "$E2E_WORK/bills.csv" "bills.csv"
e2e_expect_no_file "$E2E_WORK/log.txt" "log.txt"
[ "$(pc1_session)" = "$session" ] || e2e_fail "restore.dat changed PC 01: $(pc1_session)"
# Nothing was cancelled: the day report's storno table stays empty.
kinds=$(e2e_event_kinds "$E2E_WORK/events.csv")
[[ "|$kinds|" != *"|Storno účtu|"* ]] || e2e_fail "the resumed session was logged cancelled: $kinds"

e2e_step "kill -9: PC 01 comes back with its start and number"
kill -KILL "$(e2e_pid cashdesk)"
e2e_wait_exit cashdesk
start
expect_pc1_open "$OPEN" "after the restart"
[ "$(pc1_session)" = "$session" ] || e2e_fail "PC 01 came back as $(pc1_session), not $session"

e2e_step "Nová položka with PC 01 open, kill -9 at once"
timeout 10 xdotool mousemove --window "$main" --sync $((E2E_SX + 20)) $((E2E_SY - 20)) click 3
menu=$(e2e_wait_new_window cashdesk "$main" "goods popup")
e2e_keys "$menu" Down Return
item=$(e2e_wait_new_window cashdesk "$main $menu" "goods item dialog")
e2e_wait_shown "$item" "the goods item dialog"
e2e_keys "$item" C a j Return 2 0 Return space # name, price, "Uložit"
e2e_wait_restore "$restore" 'pc 1 [\d.]+ \d{10} 1,0,0\n'
kill -KILL "$(e2e_pid cashdesk)"
e2e_wait_exit cashdesk
e2e_write_goods "$E2E_RUN/zbozi.expected" 'K\xE1va' 45 'Pivo' 35 'Caj' 20
cmp -s "$E2E_RUN/zbozi.expected" "$E2E_WORK/zbozi.dat" || e2e_fail "zbozi.dat lacks the new item"
start
expect_pc1_open "$OPEN" "after the crash"
[ "$(pc1_session)" = "$session" ] || e2e_fail "PC 01 came back as $(pc1_session), not $session"
[ ! -e "$restore.bad" ] || e2e_fail "restore.dat was refused"
select_pc1
timeout 10 xdotool mousemove --window "$main" --sync "$E2E_LIST_X" "$(e2e_row_y 2)" \
    click --repeat 2 --delay 60 1
e2e_wait_restore "$restore" 'pc 1 [\d.]+ \d{10} 1,0,1\n'

e2e_step "the administrator makes an account for the next cashier"
e2e_click "$main" 80 10
menu=$(e2e_wait_new_window cashdesk "$main" "Nastavení menu")
e2e_click "$menu" 30 36
users=$(e2e_wait_window "$USERS_TITLE")
e2e_click "$users" "${NEW_USER_BUTTON[@]}"
e2e_click "$users" "${PASSWORD_FIELD[@]}"
e2e_keys "$users" ctrl+a t a j n e 7
e2e_close_button "$users"
e2e_wait_gone "$users" "the user dialog"

e2e_step "Soubor > Odhlásit; the logon closed comes back; the next cashier logs on"
e2e_click "$main" 25 10
menu=$(e2e_wait_new_window cashdesk "$main" "Soubor menu")
e2e_click "$menu" 20 12
logon=$(e2e_wait_window "$LOGON_TITLE")
e2e_close_button "$logon"
# True once a logon other than the closed one is shown; the program must not end meanwhile.
another_logon()
{
    e2e_running cashdesk || e2e_fail "the program ended when the logon was closed"
    again=$(e2e_windows "$LOGON_TITLE")
    [ -n "$again" ] && [ "$again" != "$logon" ]
}
e2e_poll "the logon did not come back after it was closed" another_logon
e2e_shown "$main" || e2e_fail "the main window went away under the logon"
e2e_keys "$again" shift+Tab Down Return t a j n e 7 Return
e2e_wait_gone "$again" "the logon"
expect_pc1_open "$OPEN_SELECTED" "after the change of staff"

e2e_step "the next bill is the new cashier's"
click_pc1_button
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
e2e_keys "$dialog" 1 0 0 0 Return Return
e2e_keys "$(e2e_wait_new_window cashdesk "$main $dialog" "change-due dialog")" Return
e2e_wait_gone "$dialog" "the settlement dialog"
e2e_expect_file "$E2E_WORK/bills.csv" bills.csv
grep -aq $'^#[0-9]*;[^;]*;PC 01;Nov\xfd u\x9eivatel;' "$E2E_WORK/bills.csv" ||
    e2e_fail "the bill is not the new cashier's: $(tail -n 1 "$E2E_WORK/bills.csv")"

kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
echo PASS
