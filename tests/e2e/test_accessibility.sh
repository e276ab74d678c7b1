#!/usr/bin/env bash
# A screen reader's view of the station grid over AT-SPI: the panels by their captions, their
# buttons, and a station opened through its button's accessibility action.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-daemon "$launcher"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps)" >&2; exit 2; }
done
# The system's Python, which the Debian package of the bindings is for.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "python3-pyatspi is missing (scripts/install-deps)" >&2; exit 2; }

# A session bus and the accessibility bus of our own, each in a process group of its own so that
# the daemons they start end with them.
a11y_groups=()
a11y_cleanup()
{
    local group
    for group in "${a11y_groups[@]}"; do
        kill -TERM -- "-$group" 2>/dev/null || true
    done
    e2e_cleanup
}
trap a11y_cleanup EXIT

bus=$E2E_ROOT/session-bus
setsid dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$bus" \
    >"$E2E_ROOT/dbus.log" 2>&1 &
a11y_groups+=($!)
deadline=$((SECONDS + E2E_DEADLINE))
until [ -s "$bus" ]; do
    ((SECONDS < deadline)) || e2e_fail "the session bus gave no address: $(cat "$E2E_ROOT/dbus.log")"
    sleep 0.05
done
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$bus")
setsid "$launcher" --launch-immediately >"$E2E_ROOT/at-spi.log" 2>&1 &
a11y_groups+=($!)

e2e_fresh
E2E_ENV+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
e2e_start_and_logon cashdesk

e2e_step "PC 05 and its 'Spustit' button in the accessibility tree; pressed, PC 05 is open"
timeout 60 "$python" "$(dirname "$0")/accessibility.py" "$(e2e_pid cashdesk)" ||
    e2e_fail "the accessibility tree did not show PC 05 opened by its button"
