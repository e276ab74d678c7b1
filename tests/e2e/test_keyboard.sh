#!/usr/bin/env bash
# A cashier at the keyboard: the arrows move the goods list's highlight and the goods commands act
# on the highlighted item, Enter sells it, Shift+F10 opens the goods popup; Alt, F10 and the arrows
# reach all four menus, with "Nápověda" at the right end and Alt+V still opening it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

CLOSED=FFBFBF

# The absolute left edge of a window.
left_of()
{
    timeout 10 xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}'
}

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Chips' 25 'Voda' 15 'Pivo' 35
e2e_write_goods "$E2E_RUN/zbozi.expected" 'Chips' 25 'Voda' 15
e2e_start_and_logon cashdesk
main=$E2E_MAIN
main_left=$(left_of "$main")

read -r x0 y0 <<<"$(e2e_find_colour "$main" "$CLOSED")"
read -r sx sy <<<"$(e2e_find_colour "$main" 81CF70)" # the direct-sale panel
list_x=$((sx + 20))
row_y() { echo $((y0 - 7 + 12 + 25 * $1)); }

e2e_step "click Chips, Down twice, Shift+F10, Odstranit: Pivo goes, Chips stays"
e2e_click "$main" "$list_x" "$(row_y 0)"
e2e_keys "$main" Down Down shift+F10
popup=$(e2e_wait_new_window cashdesk "$main" "goods popup")
e2e_keys "$popup" Down Down Down Return # Nová položka, Upravit, Odstranit
e2e_poll "zbozi.dat does not hold Chips and Voda alone" \
    cmp -s "$E2E_RUN/zbozi.expected" "$E2E_WORK/zbozi.dat"

e2e_step "Down, Enter: Chips sold over the counter"
sale=$(e2e_checksum "$main" "$sx" $((sy + 24)) 170 20)
e2e_keys "$main" Down Return
e2e_wait_changed "$main" "$sx" $((sy + 24)) 170 20 "$sale" "the direct-sale total"

e2e_step "F10 opens Soubor at the left; Left goes round to Nápověda at the right end"
e2e_keys "$main" F10
file=$(e2e_wait_new_window cashdesk "$main" "Soubor menu")
(($(left_of "$file") < main_left + 100)) || e2e_fail "F10 did not open the first menu"
e2e_keys "$file" Left
help=$(e2e_wait_new_window cashdesk "$main $file" "Nápověda menu")
(($(left_of "$help") > main_left + 600)) || e2e_fail "Nápověda is not at the right end"
e2e_keys "$help" Escape Escape
e2e_wait_gone "$help" "the Nápověda menu"

e2e_step "Alt alone, then Down, opens Soubor; Right moves on to Nastavení"
e2e_keys "$main" alt Down
file=$(e2e_wait_new_window cashdesk "$main $help" "Soubor menu after Alt")
(($(left_of "$file") < main_left + 100)) || e2e_fail "Alt did not lead to the first menu"
e2e_keys "$file" Right
settings=$(e2e_wait_new_window cashdesk "$main $help $file" "Nastavení menu")
(($(left_of "$settings") < main_left + 300)) || e2e_fail "Right did not move to Nastavení"
e2e_keys "$settings" Escape Escape
e2e_wait_gone "$settings" "the Nastavení menu"

e2e_step "Alt+V opens Nápověda"
e2e_keys "$main" alt+v
help=$(e2e_wait_new_window cashdesk "$main" "Nápověda menu after Alt+V")
(($(left_of "$help") > main_left + 600)) || e2e_fail "Alt+V opened another menu"
e2e_keys "$help" Escape

kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk

echo PASS
