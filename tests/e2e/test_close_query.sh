#!/usr/bin/env bash
# Closing the main window asks "Opravdu si přejete aplikaci ukončit?" in a box of its own: No
# keeps the program running and writes nothing; Yes ("Ano") ends it with 0 after saving the
# price list and the settings.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 29 '\x8Aumav\xE1 pizza' 119.9
cp "$E2E_WORK/zbozi.dat" "$E2E_RUN/zbozi.before"
e2e_start_and_logon cashdesk
main=$E2E_MAIN

e2e_step "the window's close button, answered No"
e2e_close_button "$main"
question=$(e2e_wait_new_window cashdesk "$main" "closing question")
[ "$(xdotool getwindowname "$question")" = "$MAIN_TITLE" ] ||
    e2e_fail "the question is not titled with the window's caption"
e2e_keys "$question" n
e2e_wait_gone "$question" "the closing question"
e2e_running cashdesk || e2e_fail "the program ended although the answer was No"
e2e_shown "$main" || e2e_fail "the main window went away although the answer was No"
e2e_expect_no_file "$E2E_RUN/bin/settings.ini" "settings.ini (before the program ends)"

e2e_step "Soubor > Konec, answered Ano"
e2e_click "$main" 25 10
menu=$(e2e_wait_new_window cashdesk "$main" "Soubor menu")
e2e_click "$menu" 20 36 # Konec, under Odhlásit
question=$(e2e_wait_new_window cashdesk "$main $menu" "closing question")
# A is the access key of Qt's Czech "Ano"; untranslated buttons have none there.
e2e_keys "$question" a
e2e_wait_gone "$question" "the closing question after \"a\" (are Qt's Czech buttons loaded?)"
e2e_expect_exit0 cashdesk
e2e_expect_settings "$E2E_RUN/bin/settings.ini"
cmp -s "$E2E_RUN/zbozi.before" "$E2E_WORK/zbozi.dat" ||
    e2e_fail "the saved price list differs from the one loaded"
e2e_expect_no_file "$E2E_WORK/restore.dat" "restore.dat (given up on Yes)"
e2e_expect_only_files "$E2E_WORK" zbozi.dat backup velmorin.lock events.csv events.head
kinds=$(e2e_event_kinds "$E2E_WORK/events.csv")
[ "$kinds" = "Start programu|Přihlášení|Odhlášení|Konec programu" ] ||
    e2e_fail "the run is not logged as it went: $kinds"
# Each event names who was logged on when it happened: nobody yet at the start.
users=$(iconv -f CP1250 -t UTF-8 "$E2E_WORK/events.csv" | tail -n +2 | cut -d';' -f2 | paste -sd'|')
[ "$users" = "|Administrátor|Administrátor|Administrátor" ] ||
    e2e_fail "the events do not name the logged-on user: $users"

echo PASS
