#!/usr/bin/env bash
# The main window takes its size and its goods column's width from settings.ini, within its
# minimum of 880 x 580, and writes them back when it closes.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

ini_value()
{
    { grep -a "^$2=" "$1" || true; } | head -n 1 | cut -d= -f2 | tr -d '\r'
}

# Arguments: the stored layout ("" for no settings.ini), then the expected one; each as
# "width height column".
check_layout()
{
    local stored=$1 expected=$2 ini size saved
    e2e_fresh
    ini=$E2E_RUN/bin/settings.ini
    if [ -n "$stored" ]; then
        read -r width height column <<<"$stored"
        printf '[Layout]\r\nMainWidth=%s\r\nMainHeight=%s\r\nLB_Width=%s\r\n' \
            "$width" "$height" "$column" >"$ini"
    fi
    e2e_start_and_logon cashdesk
    size=$(xdotool getwindowgeometry "$E2E_MAIN" | sed -n 's/^ *Geometry: //p')
    read -r width height column <<<"$expected"
    [ "$size" = "${width}x$height" ] || e2e_fail "main window is $size, not ${width}x$height"
    e2e_close_button "$E2E_MAIN"
    e2e_keys "$(e2e_wait_new_window cashdesk "$E2E_MAIN" "closing question")" Return
    e2e_expect_exit0 cashdesk
    e2e_expect_settings "$ini"
    saved="$(ini_value "$ini" MainWidth) $(ini_value "$ini" MainHeight) $(ini_value "$ini" LB_Width)"
    [ "$saved" = "$expected" ] || e2e_fail "saved layout \"$saved\", expected \"$expected\""
}

e2e_step "no settings.ini: the designed size, and no goods column width the user never chose"
check_layout "" "880 600 "
e2e_step "a stored layout comes back unchanged"
check_layout "1000 700 240" "1000 700 240"
e2e_step "a stored size below the minimum"
check_layout "500 300 180" "880 580 180"

echo PASS
