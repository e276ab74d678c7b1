#!/usr/bin/env bash
# The station agent's systemd unit, with the built agent in its place, passes systemd-analyze
# verify, and its sandbox rates 4.9 ("OK") or better in systemd-analyze security.
set -euo pipefail
agent=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|@VELMORIN_AGENT_PATH@|$agent|" "$here/../../packaging/velmorin-agent.service.in" \
    >"$work/velmorin-agent.service"
grep -q '^Restart=always$' "$work/velmorin-agent.service"
# Only this unit's own findings count; the machine's other units are none of its business.
out=$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify "$work/velmorin-agent.service" 2>&1 || true)
mine=$(grep -i 'velmorin-agent' <<<"$out" || true)
if [ -n "$mine" ]; then
    echo "$out"
    exit 1
fi
report=$(systemd-analyze security --offline=yes "$work/velmorin-agent.service" 2>&1 || true)
exposure=$(sed -n 's/.*Overall exposure level for .*: \([0-9.]*\).*/\1/p' <<<"$report")
if [ -z "$exposure" ] || ! awk -v e="$exposure" 'BEGIN { exit !(e <= 4.9) }'; then
    echo "$report"
    echo "velmorin-agent.service: exposure ${exposure:-unknown}, above 4.9"
    exit 1
fi
echo "velmorin-agent.service: verified, exposure $exposure"
