#!/usr/bin/env bash
# One instance per user: a second start asks the running one to come to the front and ends at
# once with 0, showing nothing; the first goes on.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh

e2e_step "second start while the first shows its logon dialog"
e2e_start first
logon=$(e2e_wait_window "$LOGON_TITLE")
e2e_start second
e2e_expect_quiet_exit0 second
e2e_running first || e2e_fail "the first instance ended"
e2e_shown "$logon" || e2e_fail "the first instance's logon dialog went away"

e2e_step "second start while the first's main window is minimised"
e2e_keys "$logon" Return
main=$(e2e_wait_window "$MAIN_TITLE")
e2e_iconify "$main"
e2e_wait_gone "$main" "the minimised main window"
e2e_start second
e2e_expect_quiet_exit0 second
e2e_wait_shown "$main" "the first instance's main window, restored"
e2e_running first || e2e_fail "the first instance ended"

e2e_step "the second start touched none of the files"
e2e_expect_no_file "$E2E_RUN/bin/settings.ini" settings.ini
e2e_expect_no_file "$E2E_WORK/zbozi.dat" zbozi.dat

echo PASS
