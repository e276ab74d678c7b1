#!/usr/bin/env bash
# Under a real window manager (openbox): settings.ini keeps the window's outer size, and a size
# restored from it is brought inside the screen, so that the title bar and its buttons stay
# reachable. "Maximise, Konec, Ano, restart" gives a window within the screen again.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
SCREEN_W=1024
SCREEN_H=768
e2e_start_openbox

frame_of()
{
    e2e_frame "$@"
}

# Waits until the window's frame is known and lies inside the screen; prints it.
expect_inside_screen()
{
    local id=$1 what=$2 frame l t r b
    local deadline=$((SECONDS + E2E_DEADLINE))
    while :; do
        frame=$(frame_of "$id")
        if [ "$frame" != none ]; then
            read -r l t r b <<<"$frame"
            ((l >= 0 && t >= 0 && r <= SCREEN_W && b <= SCREEN_H)) && break
        fi
        ((SECONDS < deadline)) || e2e_fail "$what: frame $frame is not inside ${SCREEN_W}x$SCREEN_H"
        sleep 0.1
    done
    echo "$frame"
}

ini_value()
{
    tr -d '\r' <"$E2E_RUN/bin/settings.ini" | sed -n "s/^$1=//p"
}

e2e_step "a stored size larger than the screen comes back inside it"
e2e_fresh
printf '[Layout]\r\nMainWidth=3000\r\nMainHeight=2000\r\n' >"$E2E_RUN/bin/settings.ini"
e2e_start_and_logon cashdesk
expect_inside_screen "$E2E_MAIN" "the window from a too large size" >/dev/null
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk

e2e_step "maximise, Konec, Ano: the outer size is stored"
e2e_fresh
e2e_start_and_logon cashdesk
# Framed, the window takes its designed outer size, centred.
deadline=$((SECONDS + E2E_DEADLINE))
until [ "$(frame_of "$E2E_MAIN")" = "72 84 952 684" ]; do
    ((SECONDS < deadline)) || e2e_fail "the first window's frame is $(frame_of "$E2E_MAIN")"
    sleep 0.1
done
"$E2E_WM" maximise "$E2E_MAIN" || e2e_fail "could not maximise"
deadline=$((SECONDS + E2E_DEADLINE))
until read -r l t r b <<<"$(frame_of "$E2E_MAIN")" && ((r - l == SCREEN_W)); do
    ((SECONDS < deadline)) || e2e_fail "the window was not maximised: $(frame_of "$E2E_MAIN")"
    sleep 0.1
done
e2e_close_button "$E2E_MAIN"
e2e_keys "$(e2e_wait_new_window cashdesk "$E2E_MAIN" "closing question")" a
e2e_expect_exit0 cashdesk
[ "$(ini_value MainWidth)" = "$SCREEN_W" ] && [ "$(ini_value MainHeight)" = "$SCREEN_H" ] ||
    e2e_fail "settings.ini holds $(ini_value MainWidth)x$(ini_value MainHeight), not the outer size"

e2e_step "restart: the title bar is on the screen"
e2e_start_and_logon cashdesk
read -r l t r b <<<"$(expect_inside_screen "$E2E_MAIN" "the window after the restart")"
((r - l == SCREEN_W && b - t == SCREEN_H)) || e2e_fail "the window is not the stored size: $l $t $r $b"
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk

echo PASS
