#!/usr/bin/env bash
# A station paired with a real cash desk and kept linked across hard crashes: the administrator
# opens the pairing on the desk's page, the code it shows is typed into the real agent's --pair
# 30 s later, at a person's pace, and PC 01's panel shows the link's mark while the agent runs; the desk killed with SIGKILL and started again gets the station back
# by itself, a killed agent takes the mark's green away, and a link cut for 20 s comes back with
# the session started meanwhile. The agent talks to a private
# dbus-daemon with no login manager on it: locking is the login-manager test's business.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
agent=$(dirname "$E2E_SOURCE")/velmorin-agent
[ -x "$agent" ] || e2e_fail "no velmorin-agent beside the program"
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is missing (scripts/install-deps)" >&2; exit 2; }

GREEN=00AA00
e2e_accessibility
e2e_station_desk
port=$E2E_STATION_PORT
state=$E2E_RUN/agent

e2e_step "Stanice › Přidat stanici…: the code typed into velmorin-agent --pair after 30 s pairs PC 01"
e2e_pair_station "$state" 30
grep -q '^Station=1' "$state/agent.ini" || e2e_fail "the agent's number is not the desk's: $(cat "$state/agent.ini")"
e2e_expect_file "$E2E_WORK/stations.pem" "the desk's paired stations"
e2e_expect_file "$state/counter.pem" "the agent's counter certificate"
[ "$(stat -c %a "$E2E_WORK/stations.pem")" = 600 ] || e2e_fail "stations.pem is not user-only"

e2e_step "the agent runs: PC 01's mark turns green"
bus=$E2E_RUN/bus.address
dbus-daemon --session --nofork --print-address=3 3>"$bus" >/dev/null 2>&1 &
E2E_PIDS[bus]=$!
deadline=$((SECONDS + E2E_DEADLINE))
until [ -s "$bus" ]; do ((SECONDS < deadline)) || e2e_fail "no dbus-daemon"; sleep 0.05; done
echo 0f1e2d3c >"$E2E_RUN/boot_id"
start_agent()
{
    DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$bus") "$agent" --state-dir "$state" \
        --boot-id-file "$E2E_RUN/boot_id" >>"$E2E_RUN/agent.log" 2>&1 &
    E2E_PIDS[agent]=$!
}
start_agent
e2e_wait_colour "$main" "$mx" "$my" "$GREEN" "PC 01's mark with the agent linked"

e2e_step "the desk killed with SIGKILL and started again: the station comes back by itself"
kill -KILL "$(e2e_pid cashdesk)"
wait "$(e2e_pid cashdesk)" 2>/dev/null || true
e2e_start_and_logon cashdesk
main=$E2E_MAIN
e2e_wait_colour "$main" "$mx" "$my" "$GREEN" "PC 01's mark after the desk's restart"

e2e_step "the agent killed: the mark is no longer green"
mark=$(e2e_checksum "$main" $((mx - 5)) $((my - 5)) 10 10)
kill -KILL "$(e2e_pid agent)"
e2e_wait_changed "$main" $((mx - 5)) $((my - 5)) 10 10 "$mark" "PC 01's mark after the agent died"
[ "$(e2e_pixel "$main" "$mx" "$my")" != "$GREEN" ] || e2e_fail "the mark stayed green"

e2e_step "the agent started again: green again"
start_agent
e2e_wait_colour "$main" "$mx" "$my" "$GREEN" "PC 01's mark with the agent back"

e2e_step "the link cut for 20 s (the agent stopped): grey after three missed heartbeats, green again after, and the session started meanwhile reaches the station"
kill -STOP "$(e2e_pid agent)"
cut=$SECONDS
e2e_click "$main" $((px + 110)) $((py + 15))
mark=$(e2e_checksum "$main" $((mx - 5)) $((my - 5)) 10 10)
E2E_DEADLINE=30 e2e_wait_changed "$main" $((mx - 5)) $((my - 5)) 10 10 "$mark" "PC 01's mark with the link cut"
[ "$(e2e_pixel "$main" "$mx" "$my")" != "$GREEN" ] || e2e_fail "the mark stayed green"
# The last heartbeat came up to 5 s before the stop.
((SECONDS - cut >= 9)) || e2e_fail "the mark went grey after $((SECONDS - cut)) s, before three heartbeats were missed"
sleep $((20 - (SECONDS - cut) > 0 ? 20 - (SECONDS - cut) : 0))
kill -CONT "$(e2e_pid agent)"
e2e_wait_colour "$main" "$mx" "$my" "$GREEN" "PC 01's mark after the cut"
session_reached()
{
    /usr/bin/python3 -c 'import json, sys
state = json.load(open(sys.argv[1]))
sys.exit(0 if state["account"] and not state["locked"] else 1)' "$state/state.json"
}
deadline=$((SECONDS + E2E_DEADLINE))
until session_reached; do
    ((SECONDS < deadline)) || e2e_fail "the station did not get the session: $(cat "$state/state.json")"
    sleep 0.1
done
kill -TERM "$(e2e_pid cashdesk)"
echo "PASS"
