#!/usr/bin/env bash
# Closing the logon dialog with its close button ends the program with 0: no main window, and
# nothing is written but the start and end in the event log (and the data folder's lock file,
# which holds nothing).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh

e2e_start cashdesk
logon=$(e2e_wait_window "$LOGON_TITLE")
e2e_close_button "$logon"
e2e_expect_exit0 cashdesk
e2e_expect_only_files "$E2E_WORK" velmorin.lock events.csv events.head
kinds=$(e2e_event_kinds "$E2E_WORK/events.csv")
[ "$kinds" = "Start programu|Konec programu" ] || e2e_fail "the run is not logged as it went: $kinds"
[ ! -s "$E2E_WORK/velmorin.lock" ] || e2e_fail "the lock file holds something"
e2e_expect_only_files "$E2E_RUN/bin" velmorin

echo PASS
