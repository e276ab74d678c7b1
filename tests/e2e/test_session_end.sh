#!/usr/bin/env bash
# The operating system ends the session (SIGTERM at shutdown, SIGHUP at log-off): the main window
# closes without asking, the price list and the settings are saved, and the program ends with 0.
# Whatever is on screen then (the closing question, the settlement dialog, another dialog, a
# message box, a message about a damaged file while the main window is being created) gives way
# and the session end still reaches the close.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

CLOSED=FFBFBF

# Ends the named run with SIGTERM and expects status 0, settings.ini written and the price list
# saved as it was loaded.
expect_saved_on_sigterm()
{
    kill -TERM "$(e2e_pid "$1")"
    e2e_expect_exit0 "$1"
    e2e_expect_settings "$E2E_RUN/bin/settings.ini"
    cmp -s "$E2E_RUN/zbozi.before" "$E2E_WORK/zbozi.dat" ||
        e2e_fail "the saved price list differs from the one loaded"
}

# A fresh run with a small price list, logged on; E2E_MAIN is the main window.
start_with_goods()
{
    e2e_fresh
    e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola' 29 'Chips' 25
    cp "$E2E_WORK/zbozi.dat" "$E2E_RUN/zbozi.before"
    e2e_start_and_logon cashdesk
}

e2e_step "SIGTERM after a logon in a fresh working folder"
e2e_fresh
e2e_start_and_logon cashdesk
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
e2e_expect_settings "$E2E_RUN/bin/settings.ini"
e2e_expect_file "$E2E_WORK/zbozi.dat" zbozi.dat
[ "$(od -An -tx1 "$E2E_WORK/zbozi.dat" | tr -d ' \n')" = 00000000 ] ||
    e2e_fail "an empty price list was not saved as a zero count"
e2e_expect_no_file "$E2E_WORK/settings.ini" "settings.ini in the working folder"
kinds=$(e2e_event_kinds "$E2E_WORK/events.csv")
[ "$kinds" = "Start programu|Přihlášení|Odhlášení|Konec relace systému" ] ||
    e2e_fail "the run is not logged as it went: $kinds"
e2e_expect_only_files "$E2E_WORK" zbozi.dat restore.dat backup velmorin.lock events.csv events.head
e2e_expect_only_files "$E2E_RUN/bin" velmorin settings.ini

e2e_step "SIGHUP keeps the price list it found, byte for byte"
e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'K\xE1va' 25.5 'Bageta \x9Aunkov\xE1' 45 'Voda' 0.1
cp "$E2E_WORK/zbozi.dat" "$E2E_RUN/zbozi.before"
e2e_start_and_logon cashdesk
kill -HUP "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
e2e_expect_settings "$E2E_RUN/bin/settings.ini"
cmp -s "$E2E_RUN/zbozi.before" "$E2E_WORK/zbozi.dat" ||
    e2e_fail "the saved price list differs from the one loaded"
e2e_expect_only_files "$E2E_WORK" zbozi.dat restore.dat backup velmorin.lock events.csv events.head

e2e_step "SIGTERM while the closing question is on screen"
start_with_goods
e2e_close_button "$E2E_MAIN"
question=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "closing question")
e2e_wait_shown "$question" "the closing question"
expect_saved_on_sigterm cashdesk
e2e_expect_only_files "$E2E_WORK" zbozi.dat restore.dat backup velmorin.lock events.csv events.head

e2e_step "SIGTERM while PC 01's settlement dialog is open: no journal line"
start_with_goods
read -r x0 y0 <<<"$(e2e_find_colour "$E2E_MAIN" "$CLOSED")"
# PC 01's button lies at 75,6 of the panel, whose first pale pixel is near its corner.
e2e_click "$E2E_MAIN" $((x0 + 108)) $((y0 + 13))
e2e_find_colour "$E2E_MAIN" BAE4B1 >/dev/null # PC 01 selected: the direct-sale panel pales
e2e_click "$E2E_MAIN" $((x0 + 110)) $((y0 + 14))
settlement=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "settlement dialog")
case "$(xdotool getwindowname "$settlement")" in
Vyúčtování\ -\ PC\ 01*) ;;
*) e2e_fail "not the settlement dialog: $(xdotool getwindowname "$settlement")" ;;
esac
expect_saved_on_sigterm cashdesk
e2e_expect_only_files "$E2E_WORK" zbozi.dat restore.dat backup velmorin.lock events.csv events.head
[[ "$(e2e_restore_summary "$E2E_WORK/restore.dat")" == *$'\n'"pc 1 "* ]] ||
    e2e_fail "restore.dat does not hold PC 01: $(e2e_restore_summary "$E2E_WORK/restore.dat")"
e2e_step "... and the next start has PC 01's account open again"
e2e_start_and_logon cashdesk
e2e_find_colour "$E2E_MAIN" BAE4B1 >/dev/null # open, not selected
expect_saved_on_sigterm cashdesk

e2e_step "SIGTERM over a refusal in the goods item dialog (a box in a dialog)"
start_with_goods
opened=$(e2e_open_new_item cashdesk)
read -r menu item <<<"$opened"
e2e_keys "$item" Return Return space # name, price, "Uložit"
refusal=$(e2e_wait_new_window cashdesk "$E2E_MAIN $menu $item" "refusal")
e2e_wait_shown "$refusal" "the refusal"
expect_saved_on_sigterm cashdesk

e2e_step "SIGTERM while the about dialog is open (Alt+V, Enter)"
start_with_goods
e2e_keys "$E2E_MAIN" alt+v
menu=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "Nápověda menu")
e2e_keys "$menu" Return
about=$(e2e_wait_new_window cashdesk "$E2E_MAIN $menu" "about dialog")
e2e_wait_shown "$about" "the about dialog"
expect_saved_on_sigterm cashdesk

e2e_step "SIGTERM while the message about a damaged zbozi.dat is on screen"
e2e_start_with_cut_goods cashdesk
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
e2e_expect_settings "$E2E_RUN/bin/settings.ini"
[ "$(stat -c %s "$E2E_WORK/zbozi.dat")" -eq $((4 + 34)) ] || e2e_fail "the whole entry not kept"

e2e_step "SIGTERM while the message about a damaged users.dat is on screen, before the logon"
e2e_fresh
{ perl -e 'print pack("l<", 1)'; head -c 60 /dev/zero; } >"$E2E_WORK/users.dat"
e2e_start cashdesk
box=$(e2e_wait_new_window cashdesk "" "message about users.dat")
e2e_wait_shown "$box" "the message"
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
e2e_expect_no_file "$E2E_RUN/bin/settings.ini" "settings.ini (no main window)"

echo PASS
