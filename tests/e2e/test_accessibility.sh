#!/usr/bin/env bash
# A screen reader's view over AT-SPI: the logon dialog's named fields, the station grid's panels by
# their captions and a station opened through its button's action, the goods and account popups,
# the day report's headings and tables, and the event log as a window.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_accessibility
e2e_fresh
# The system's Python, which the Debian package of the bindings is for.
check()
{
    timeout 60 /usr/bin/python3 "$(dirname "$0")/accessibility.py" "$(e2e_pid cashdesk)" "$@"
}

e2e_step "the logon dialog's fields are named by their captions"
e2e_start cashdesk
logon=$(e2e_wait_window "$LOGON_TITLE")
check logon || e2e_fail "the logon dialog's password or user field has no name"
e2e_keys "$logon" Return
E2E_MAIN=$(e2e_wait_window "$MAIN_TITLE")
main=$E2E_MAIN
e2e_locate "$main"

e2e_step "PC 05 and its 'Spustit' button in the accessibility tree; pressed, PC 05 is open"
check station || e2e_fail "the accessibility tree did not show PC 05 opened by its button"

e2e_step "the goods popup is in the tree while it shows"
timeout 10 xdotool mousemove --window "$main" "$E2E_LIST_X" "$(e2e_row_y 0)" click 3 ||
    e2e_fail "could not right-click the goods list"
check popup "Nová položka" "Upravit" "Odstranit" || e2e_fail "the goods popup is not in the tree"
e2e_keys "$main" Escape

e2e_step "the account popup of the open PC 05 is in the tree while it shows"
read -r px py <<<"$(e2e_pc 5)"
timeout 10 xdotool mousemove --window "$main" $((px + 20)) $((py + 60)) click 3 ||
    e2e_fail "could not right-click PC 05"
check popup "Detail účtu (editace)" "Stornovat sezení" || e2e_fail "the account popup is not in the tree"
e2e_keys "$main" Escape

e2e_step "the settlement dialog's fields are named; its discount kinds are buttons"
e2e_click "$main" $((px + 110)) $((py + 16))
bill=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
check fields "Přijatá částka" "Sleva na internet" "Sleva na zboží" ||
    e2e_fail "a field of the settlement dialog has no name"
check button "Druh slevy na zboží: Kč" || e2e_fail "the discount kind is no button"
e2e_keys "$bill" 1 0 0 Return Return
change=$(e2e_wait_new_window cashdesk "$main $bill" "change-due dialog")
e2e_keys "$change" Return
e2e_wait_gone "$bill" "the settlement dialog"

e2e_step "the day report: named date fields, a heading and tables with column headers"
report=$(e2e_open_report 12 "Denní přehled")
check report || e2e_fail "the day report does not read as a document of tables"
e2e_close_button "$report"
e2e_wait_gone "$report" "the day report"

e2e_step "the event log is announced as a window"
log=$(e2e_open_report 36 "Log událostí")
check window "Log událostí" || e2e_fail "the event log is not announced as a window"

echo PASS
