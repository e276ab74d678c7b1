#!/usr/bin/env bash
# The operating system ends the session (SIGTERM at shutdown, SIGHUP at log-off): the main window
# closes without asking, the price list and the settings are saved, and the program ends with 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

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
e2e_expect_only_files "$E2E_WORK" zbozi.dat restore.dat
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
e2e_expect_only_files "$E2E_WORK" zbozi.dat restore.dat backup

echo PASS
