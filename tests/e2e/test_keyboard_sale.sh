#!/usr/bin/env bash
# A sale without the mouse: Tab to the station grid, "3" selects PC 03, Enter opens it; Shift+Tab
# back to the goods, their first letters pick two items and Enter sells each; Tab, Enter is
# "Ukončit", the money is typed and confirmed. Then Ctrl+0 and Enter settle the direct-sale
# account.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

OPEN_SELECTED=81CF70
CLOSED=FFBFBF

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'K\xE1va' 45 'Pivo' 35 'Chips' 20
restore=$E2E_WORK/restore.dat
e2e_start_and_logon cashdesk
main=$E2E_MAIN
e2e_locate "$main"
read -r kx ky <<<"$(e2e_pc 3)"

e2e_step "Tab, 3, Enter: PC 03 opens"
e2e_keys "$main" Tab 3 Return
e2e_wait_colour "$main" $((kx + 6)) $((ky + 30)) "$OPEN_SELECTED" "PC 03 after Enter"
e2e_wait_restore "$restore" 'pc 3 [\d.]+ \d{10} 0,0,0\n'

e2e_step "Shift+Tab, k, Enter, p, Enter: Káva and Pivo on PC 03"
e2e_keys "$main" shift+Tab k Return
# Past the list's type-ahead pause, so that "p" starts a new search.
sleep 1
e2e_keys "$main" p Return
e2e_wait_restore "$restore" 'pc 3 [\d.]+ \d{10} 1,1,0\n'

e2e_step "Tab, Enter (Ukončit), 100, Enter, Enter: settled"
e2e_keys "$main" Tab Return
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
e2e_keys "$dialog" 1 0 0 Return Return
e2e_keys "$(e2e_wait_new_window cashdesk "$main $dialog" "change-due dialog")" Return
e2e_wait_gone "$dialog" "the settlement dialog"
e2e_wait_colour "$main" $((kx + 6)) $((ky + 30)) FF7D7D "PC 03 closed and selected"
grep -aq '^#[0-9]*;[^;]*;PC 03;Administr' "$E2E_WORK/bills.csv" ||
    e2e_fail "bills.csv holds no bill of PC 03: $(cat "$E2E_WORK/bills.csv" 2>/dev/null)"
e2e_wait_restore "$restore" '^sale \d{10} [\d,]+\n$'

e2e_step "Shift+Tab, c, Enter after Ctrl+0; Ctrl+0, Enter: the direct-sale account settled"
e2e_keys "$main" ctrl+0 shift+Tab shift+Tab
sleep 1
e2e_keys "$main" c Return
e2e_wait_restore "$restore" '^sale \d{10} 0,0,1\n'
e2e_keys "$main" ctrl+0 Return
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog of the direct sale")
e2e_keys "$dialog" 2 0 Return Return
e2e_keys "$(e2e_wait_new_window cashdesk "$main $dialog" "change-due dialog")" Return
e2e_wait_gone "$dialog" "the settlement dialog"
grep -aq $'^#[0-9]*;[^;]*;p\xf8\xedm\xfd prodej;' "$E2E_WORK/bills.csv" ||
    e2e_fail "bills.csv holds no direct sale: $(cat "$E2E_WORK/bills.csv")"

kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
echo PASS
