#!/usr/bin/env bash
# A held Enter in the goods list sells one unit: the X server's auto-repeat (about 25 presses a
# second after the first half second) sells nothing more.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Chips' 25 'Voda' 15
e2e_start_and_logon cashdesk
main=$E2E_MAIN
e2e_locate "$main"

e2e_step "Voda highlighted, Enter held for a second and a half"
e2e_click "$main" "$E2E_LIST_X" "$(e2e_row_y 1)"
timeout 10 xdotool windowfocus --sync "$main" keydown Return ||
    e2e_fail "could not press Enter in the main window"
# Held past the server's repeat delay (0.5 s) for some 25 repeats.
HELD_FOR=1.5
sleep "$HELD_FOR"
timeout 10 xdotool keyup Return || e2e_fail "could not release Enter"
# A sale the repeats made would reach restore.dat within half a second; the shutdown below writes
# whatever is pending, so this bound only lets the last repeats arrive.
REPEATS_ARRIVE_WITHIN=0.3
sleep "$REPEATS_ARRIVE_WITHIN"

e2e_step "a shutdown keeps the account as it stands: one Voda"
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
sale=$(e2e_restore_summary "$E2E_WORK/restore.dat" | head -n 1)
[[ $sale =~ ^sale\ [0-9]{10}\ 0,1$ ]] || e2e_fail "the direct-sale account holds \"$sale\""

echo PASS
