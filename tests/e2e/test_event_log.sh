#!/usr/bin/env bash
# events.csv cannot be written (a link in its place, which is never followed): the cash desk says
# so once, in a box of its own and on the error stream, and goes on: the logon, the main window
# and the end work as ever, and what the link points to is left alone.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh
echo keep >"$E2E_RUN/target"
ln -s "$E2E_RUN/target" "$E2E_WORK/events.csv"

e2e_step "the first failure is told"
e2e_start cashdesk
logon=$(e2e_wait_window "$LOGON_TITLE")
box=$(e2e_wait_new_window cashdesk "$logon" "message about events.csv")
e2e_wait_shown "$box" "the message"
e2e_keys "$box" Return
e2e_wait_gone "$box" "the message about events.csv"

e2e_step "the logon and the main window work, and no failure is told again"
e2e_keys "$logon" Return
main=$(e2e_wait_window "$MAIN_TITLE")
# The main window writes its first events (the logon) as it opens; a second box about them would
# be up within this bound.
E2E_QUIET_BOUND=1
sleep "$E2E_QUIET_BOUND"
for id in $(e2e_windows_of cashdesk); do
    [ "$id" = "$main" ] || e2e_fail "another window came: $(xdotool getwindowname "$id")"
done
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
[ "$(cat "$E2E_RUN/target")" = keep ] || e2e_fail "the link was followed"
[ "$(grep -c 'events.csv' "$E2E_RUN/cashdesk.log")" -eq 1 ] ||
    e2e_fail "the error stream does not name events.csv once: $(cat "$E2E_RUN/cashdesk.log")"

echo PASS
