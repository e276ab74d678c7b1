#!/usr/bin/env bash
# A cashier's first use of the stations: start PC 01 with its button and watch its clock tick,
# sell over the counter by double-click, drag goods onto an open and a closed station, cancel a
# station from its popup, and quit with sessions running.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

OPEN_SELECTED=81CF70
OPEN=BAE4B1
CLOSED_SELECTED=FF7D7D
CLOSED=FFBFBF

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 29 'Pivo' 35 'Chips' 25
e2e_start_and_logon cashdesk
main=$E2E_MAIN

# Every station is closed and none selected: the first pale red pixel is inside PC 01. Panels
# are 160 x 80 at steps of 165 and 85; inside one, the button is at 75,6 and the internet and
# goods texts at 8,40 and 8,55.
e2e_locate "$main"

e2e_step "PC 01's button opens its account; its time ticks"
read -r px py <<<"$(e2e_pc 1)"
e2e_click "$main" $((px + 110)) $((py + 15))
e2e_wait_colour "$main" $((px + 4)) $((py + 30)) "$OPEN_SELECTED" "PC 01 after Spustit"
[ "$(e2e_pixel "$main" "$E2E_SX" "$E2E_SY")" = "$OPEN" ] || e2e_fail "the direct-sale panel still selected"
inet=$(e2e_checksum "$main" $((px + 8)) $((py + 40)) 150 14)
e2e_wait_changed "$main" $((px + 8)) $((py + 40)) 150 14 "$inet" "PC 01's internet text"
inet=$(e2e_checksum "$main" $((px + 8)) $((py + 40)) 150 14)
e2e_wait_changed "$main" $((px + 8)) $((py + 40)) 150 14 "$inet" "PC 01's clock, a second later"

e2e_step "a double-click sells Pivo over the counter"
e2e_click "$main" "$E2E_SX" "$E2E_SY"
e2e_wait_colour "$main" "$E2E_SX" "$E2E_SY" "$OPEN_SELECTED" "the direct-sale panel after a press"
sale=$(e2e_checksum "$main" "$E2E_SX" $((E2E_SY + 24)) 170 20)
timeout 10 xdotool mousemove --window "$main" --sync "$E2E_LIST_X" "$(e2e_row_y 1)" click --repeat 2 --delay 60 1
e2e_wait_changed "$main" "$E2E_SX" $((E2E_SY + 24)) 170 20 "$sale" "the direct-sale total"

e2e_step "Chips dragged onto open PC 01 and onto closed PC 02"
goods=$(e2e_checksum "$main" $((px + 8)) $((py + 55)) 150 14)
e2e_drag "$main" "$E2E_LIST_X" "$(e2e_row_y 2)" $((px + 40)) $((py + 60))
e2e_wait_changed "$main" $((px + 8)) $((py + 55)) 150 14 "$goods" "PC 01's goods total"
read -r qx qy <<<"$(e2e_pc 2)"
closed=$(e2e_checksum "$main" "$qx" "$qy" 160 80)
e2e_drag "$main" "$E2E_LIST_X" "$(e2e_row_y 2)" $((qx + 40)) $((qy + 60))
sleep 0.5
[ "$(e2e_checksum "$main" "$qx" "$qy" 160 80)" = "$closed" ] ||
    e2e_fail "a drop on closed PC 02 changed it"
[ "$(e2e_pixel "$main" "$E2E_SX" "$E2E_SY")" = "$OPEN_SELECTED" ] ||
    e2e_fail "a drop changed the selection"

e2e_step "Stornovat sezení on PC 01, answered Ano"
timeout 10 xdotool mousemove --window "$main" --sync $((px + 40)) $((py + 30)) click 3
menu=$(e2e_wait_new_window cashdesk "$main" "account popup")
e2e_keys "$menu" Down Down Return
question=$(e2e_wait_new_window cashdesk "$main $menu" "cancel question")
e2e_keys "$question" a
e2e_wait_colour "$main" $((px + 4)) $((py + 30)) "$CLOSED_SELECTED" "PC 01 after the cancel"

e2e_step "Konec with three sessions running ends with 0 and nothing on stderr"
for k in 2 5 7; do
    read -r kx ky <<<"$(e2e_pc $k)"
    e2e_click "$main" $((kx + 110)) $((ky + 15))
    e2e_wait_colour "$main" $((kx + 4)) $((ky + 30)) "$OPEN_SELECTED" "PC $k after Spustit"
done
sleep 0.5
e2e_close_button "$main"
e2e_keys "$(e2e_wait_new_window cashdesk "$main" "closing question")" a
e2e_expect_exit0 cashdesk
[ ! -s "$E2E_RUN/cashdesk.log" ] || e2e_fail "the program wrote: $(cat "$E2E_RUN/cashdesk.log")"

e2e_step "SIGTERM with sessions running ends with 0 and nothing on stderr"
e2e_start_and_logon cashdesk
main=$E2E_MAIN
for k in 1 4 8; do
    read -r kx ky <<<"$(e2e_pc $k)"
    e2e_click "$main" $((kx + 110)) $((ky + 15))
done
sleep 0.5
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
[ ! -s "$E2E_RUN/cashdesk.log" ] || e2e_fail "the program wrote: $(cat "$E2E_RUN/cashdesk.log")"

echo PASS
