#!/usr/bin/env bash
# On the smallest screen the program supports, 800 x 600, under a real window manager: every
# window it opens fits the screen, title bar and buttons included, and opens over the main window.
# SMALL_SCREEN_SHOTS=folder keeps a screenshot of each (with a grabber given as SCREEN_GRABBER).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_launch_xvfb 800x600x24 "$E2E_ROOT/small-xvfb.log"
E2E_PIDS[small_x]=$E2E_X_PID
export DISPLAY=$E2E_X_DISPLAY
SCREEN_W=800
SCREEN_H=600
e2e_start_openbox

# Waits until the window is framed inside the screen, with its middle within the main window's
# frame; keeps its screenshot when asked.
expect_fitting()
{
    local id=$1 what=$2 frame l t r b
    local deadline=$((SECONDS + E2E_DEADLINE))
    read -r ml mt mr mb <<<"$(e2e_frame "$E2E_MAIN")"
    while :; do
        frame=$(e2e_frame "$id")
        if [ "$frame" != none ]; then
            read -r l t r b <<<"$frame"
            local cx=$(((l + r) / 2)) cy=$(((t + b) / 2))
            ((l >= 0 && t >= 0 && r <= SCREEN_W && b <= SCREEN_H &&
                cx >= ml && cx < mr && cy >= mt && cy < mb)) && break
        fi
        ((SECONDS < deadline)) ||
            e2e_fail "$what: frame $frame is not inside ${SCREEN_W}x$SCREEN_H over $ml $mt $mr $mb"
        sleep 0.1
    done
    if [ -n "${SMALL_SCREEN_SHOTS-}" ] && [ -n "${SCREEN_GRABBER-}" ]; then
        sleep 0.5
        "$SCREEN_GRABBER" "$SMALL_SCREEN_SHOTS/$3.png" || true
    fi
}

# Opens entry $2 (counted from 0) of menu $1 (counted from 0) of the main window's menu bar.
menu_entry()
{
    local menu=$1 entry=$2 shown="$E2E_MAIN" opened i
    e2e_keys "$E2E_MAIN" F10
    opened=$(e2e_wait_new_window cashdesk "$shown" "menu 0")
    for ((i = 0; i < menu; ++i)); do
        shown="$shown $opened"
        e2e_keys "$opened" Right
        opened=$(e2e_wait_new_window cashdesk "$shown" "menu $((i + 1))")
    done
    e2e_click "$opened" 30 $((12 + 24 * entry))
    e2e_wait_new_window cashdesk "$shown $opened" "entry $entry of menu $menu"
}

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 28.8 'Pivo' 35
e2e_start cashdesk
logon=$(e2e_wait_window "$LOGON_TITLE")
e2e_keys "$logon" Return
E2E_MAIN=$(e2e_wait_window "$MAIN_TITLE")
e2e_step "the main window"
expect_fitting "$E2E_MAIN" "the main window" main

e2e_step "Log událostí"
log=$(menu_entry 2 1)
expect_fitting "$log" "the event log" event-log
e2e_close_button "$log"
e2e_wait_gone "$log" "the event log"

e2e_step "Denní přehled"
report=$(menu_entry 2 0)
expect_fitting "$report" "the day report" day-report
e2e_close_button "$report"
e2e_wait_gone "$report" "the day report"

e2e_step "Možnosti"
settings=$(menu_entry 1 0)
expect_fitting "$settings" "the settings dialog" settings
e2e_close_button "$settings"
e2e_wait_gone "$settings" "the settings dialog"

e2e_step "Správa uživatelů"
users=$(menu_entry 1 1)
expect_fitting "$users" "the users dialog" users
e2e_close_button "$users"
e2e_wait_gone "$users" "the users dialog"

e2e_step "O aplikaci"
about=$(menu_entry 3 0)
expect_fitting "$about" "the about dialog" about
e2e_close_button "$about"
e2e_wait_gone "$about" "the about dialog"

e2e_step "the goods item dialog"
read -r menu item <<<"$(e2e_open_new_item cashdesk)"
expect_fitting "$item" "the goods item dialog" item
e2e_keys "$item" Escape
e2e_wait_gone "$item" "the goods item dialog"

e2e_step "the settlement dialog"
e2e_locate "$E2E_MAIN"
read -r px py <<<"$(e2e_pc 1)"
e2e_click "$E2E_MAIN" $((px + 110)) $((py + 16))
sleep 0.3
e2e_click "$E2E_MAIN" $((px + 110)) $((py + 16))
bill=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "settlement dialog")
expect_fitting "$bill" "the settlement dialog" settlement

echo PASS
