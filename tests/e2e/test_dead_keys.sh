#!/usr/bin/env bash
# Czech letters from a keyboard with dead keys, as the Czech layouts have them: a goods item
# named with a háček and a kroužek typed through dead keys is saved with its letters.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Chips' 25
"$E2E_WM" bind dead_caron dead_abovering || e2e_fail "no free keys for the dead keys"
e2e_start_and_logon cashdesk

e2e_step "Nová položka: 'Čaj s kůrou' typed with dead keys, price 30"
opened=$(e2e_open_new_item cashdesk)
read -r _ item <<<"$opened"
e2e_keys "$item" dead_caron C a j space s space k dead_abovering u r o u \
    Return 3 0 Return space # name, price, "Uložit"
e2e_write_goods "$E2E_RUN/zbozi.expected" 'Chips' 25 '\xC8aj s k\xF9rou' 30
e2e_poll "zbozi.dat holds no 'Čaj s kůrou'" \
    cmp -s "$E2E_RUN/zbozi.expected" "$E2E_WORK/zbozi.dat"

e2e_close_button "$E2E_MAIN"
e2e_keys "$(e2e_wait_new_window cashdesk "$E2E_MAIN" "closing question")" Return
e2e_expect_exit0 cashdesk
