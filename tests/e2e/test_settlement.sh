#!/usr/bin/env bash
# A cashier takes money: PC 01 with goods settled through "Ukončit", the direct-sale account
# settled by a double-click on its panel, both found in log.txt and log.csv; a bill cancelled
# after the question leaves no journal line.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

OPEN_SELECTED=81CF70
CLOSED_SELECTED=FF7D7D
CLOSED=FFBFBF

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 29 'Pivo' 35
e2e_start_and_logon cashdesk
main=$E2E_MAIN

e2e_locate "$main"
entries() { grep -ac '^-\{62\}' "$E2E_WORK/log.txt" 2>/dev/null || true; }
# The journals are Windows-1250: matched byte by byte.
journal_has() { LC_ALL=C grep -aq "$1" "$E2E_WORK/$2"; }

# Types the received amount into a settlement dialog, confirms, and agrees to the change due.
settle()
{
    local dialog=$1 amount=$2 change
    e2e_keys "$dialog" $(echo "$amount" | sed 's/./& /g') Return Return
    change=$(e2e_wait_new_window cashdesk "$main $dialog" "change-due dialog")
    [ "$(xdotool getwindowname "$change")" = "$MAIN_TITLE" ] ||
        e2e_fail "the change-due dialog is not titled with the main window's caption"
    e2e_keys "$change" Return
    e2e_wait_gone "$dialog" "the settlement dialog"
}

e2e_step "PC 01 with a Pivo, settled through Ukončit"
read -r px py <<<"$(e2e_pc 1)"
e2e_click "$main" $((px + 110)) $((py + 15))
e2e_wait_colour "$main" $((px + 4)) $((py + 30)) "$OPEN_SELECTED" "PC 01 after Spustit"
goods=$(e2e_checksum "$main" $((px + 8)) $((py + 55)) 150 14)
timeout 10 xdotool mousemove --window "$main" --sync "$E2E_LIST_X" "$(e2e_row_y 1)" click --repeat 2 --delay 60 1
e2e_wait_changed "$main" $((px + 8)) $((py + 55)) 150 14 "$goods" "PC 01's goods total"
sleep 1.2 # a second of internet
e2e_click "$main" $((px + 110)) $((py + 15))
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
title=$(xdotool getwindowname "$dialog")
[[ $title == "Vyúčtování - PC 01  [#"??????????"]" ]] || e2e_fail "settlement dialog titled \"$title\""
settle "$dialog" 100
e2e_wait_colour "$main" $((px + 4)) $((py + 30)) "$CLOSED_SELECTED" "PC 01 after the settlement"
[ "$(entries)" = 1 ] || e2e_fail "log.txt holds $(entries) entries, not 1"
account=${title##*#}
account=${account%]}
journal_has "^#$account \[.*\] Vystavil: Administr.tor" log.txt ||
    e2e_fail "log.txt has no entry of #$account by the logged-on user: $(cat "$E2E_WORK/log.txt")"
journal_has '^Internet 00:00:0[1-9] => cena: 15.00 ' log.txt ||
    e2e_fail "log.txt has not the internet time and price: $(cat "$E2E_WORK/log.txt")"
journal_has "^#$account;.*;Administr.tor;00:00:0[1-9];15.00 K.;35.00 K.;50.00 K.\s*$" log.csv ||
    e2e_fail "log.csv has not the sale: $(cat "$E2E_WORK/log.csv")"

e2e_step "the direct-sale account settled by a double-click on its panel"
e2e_click "$main" "$E2E_SX" "$E2E_SY"
sale=$(e2e_checksum "$main" "$E2E_SX" $((E2E_SY + 24)) 170 20)
timeout 10 xdotool mousemove --window "$main" --sync "$E2E_LIST_X" "$(e2e_row_y 0)" click --repeat 2 --delay 60 1
e2e_wait_changed "$main" "$E2E_SX" $((E2E_SY + 24)) 170 20 "$sale" "the direct-sale total"
timeout 10 xdotool mousemove --window "$main" --sync "$E2E_SX" "$E2E_SY" click --repeat 2 --delay 60 1
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
[[ $(xdotool getwindowname "$dialog") == "Vyúčtování - přímý prodej  [#"* ]] ||
    e2e_fail "direct-sale dialog titled \"$(xdotool getwindowname "$dialog")\""
settle "$dialog" 29
[ "$(entries)" = 2 ] || e2e_fail "log.txt holds $(entries) entries, not 2"
journal_has ';00:00:00;0.00 K.;29.00 K.;29.00 K.\s*$' log.csv ||
    e2e_fail "log.csv has not the direct sale: $(cat "$E2E_WORK/log.csv")"

e2e_step "a bill closed with the window's button and cancelled leaves no journal line"
read -r qx qy <<<"$(e2e_pc 2)"
e2e_click "$main" $((qx + 110)) $((qy + 15))
e2e_wait_colour "$main" $((qx + 4)) $((qy + 30)) "$OPEN_SELECTED" "PC 02 after Spustit"
e2e_click "$main" $((qx + 110)) $((qy + 15))
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
e2e_close_button "$dialog"
question=$(e2e_wait_new_window cashdesk "$main $dialog" "cancel question")
e2e_keys "$question" a
e2e_wait_gone "$dialog" "the cancelled settlement dialog"
e2e_wait_colour "$main" $((qx + 4)) $((qy + 30)) "$CLOSED_SELECTED" "PC 02 after the cancel"
[ "$(entries)" = 2 ] || e2e_fail "the cancelled bill reached log.txt"
[ "$(grep -ac . "$E2E_WORK/log.csv")" = 3 ] || e2e_fail "the cancelled bill reached log.csv"

kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
echo PASS
