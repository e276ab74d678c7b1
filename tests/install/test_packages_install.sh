#!/usr/bin/env bash
# Both Debian packages that install/package built install with dpkg on this machine, put their
# files where they belong, pass systemd-analyze (the agent's sandbox rated 4.9 or better) and the
# desktop's validator there, move an earlier installation's agent.ini to /etc on upgrade, and
# purge without a trace (the station's state and configuration folders included). Needs root and a machine without the
# packages installed; otherwise it is skipped (77), never touching an installation it found.
set -euo pipefail

build=$1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
desk=$build/velmorin_${version}_amd64.deb
agent=$build/velmorin-agent_${version}_amd64.deb
fail()
{
    echo "FAIL: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || { echo "SKIP: dpkg -i needs root"; exit 77; }
for package in velmorin velmorin-agent; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed'; then
        echo "SKIP: $package is installed on this machine already"
        exit 77
    fi
done
[ -f "$desk" ] && [ -f "$agent" ] || fail "no packages in $build (install/package makes them)"

purge()
{
    dpkg --purge velmorin velmorin-agent >/dev/null 2>&1 || true
}
trap purge EXIT
dpkg -i "$desk" "$agent" || fail "dpkg -i refused the packages"

[ -x /usr/bin/velmorin ] || fail "no /usr/bin/velmorin"
/usr/bin/velmorin --version >/dev/null || fail "the installed cash desk does not start"
/usr/sbin/velmorin-agent --help >/dev/null || fail "the installed agent does not start"
# The agent looks for its lock window from its own folder.
lock=/usr/sbin/../libexec/velmorin-agent/velmorin-lock
[ -x "$lock" ] || fail "no $lock"
/usr/bin/python3 -c 'import sys
wanted = sys.argv[1].encode("utf-16-le")  # a QStringLiteral
sys.exit(wanted not in open(sys.argv[2], "rb").read())' \
    ../libexec/velmorin-agent/velmorin-lock /usr/sbin/velmorin-agent ||
    fail "the agent does not look for its lock window in /usr/libexec/velmorin-agent"
QT_QPA_PLATFORM=offscreen /usr/bin/velmorin-station --help >/dev/null ||
    fail "the installed station window does not start"
unit=/usr/lib/systemd/system/velmorin-agent.service
out=$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify "$unit" 2>&1 || true)
! grep -i 'velmorin-agent' <<<"$out" || fail "systemd-analyze: $out"
exposure=$(systemd-analyze security --offline=yes "$unit" 2>/dev/null |
    sed -n 's/.*Overall exposure level for .*: \([0-9.]*\).*/\1/p')
[ -n "$exposure" ] && awk -v e="$exposure" 'BEGIN { exit !(e <= 4.9) }' ||
    fail "the agent's unit rates ${exposure:-unknown}, above 4.9"
config=/etc/velmorin-agent/agent.ini
[ -f "$config" ] && grep -qx '\[Agent\]'$'\r' "$config" || fail "no $config"
grep -qxF "$config" /var/lib/dpkg/info/velmorin-agent.conffiles || fail "$config is no conffile"
# Enabled at installation; it starts once the station is paired.
[ -L /etc/systemd/system/multi-user.target.wants/velmorin-agent.service ] ||
    fail "the agent's service is not enabled"
desktop-file-validate /etc/xdg/autostart/velmorin-station.desktop ||
    fail "the station window's autostart entry is not valid"
man -l /usr/share/man/man8/velmorin-agent.8.gz >/dev/null || fail "no agent manual page"

# An installation paired before the configuration moved to /etc, upgraded: its settings move.
mkdir -p /var/lib/velmorin-agent
printf '[Agent]\r\nCounter=192.0.2.7\r\nStation=4\r\n' >/var/lib/velmorin-agent/agent.ini
dpkg -i "$agent" || fail "dpkg -i refused the agent's package over itself"
[ ! -e /var/lib/velmorin-agent/agent.ini ] || fail "agent.ini is left in the state folder"
grep -q '^Counter=192.0.2.7' "$config" || fail "the earlier agent.ini did not reach $config"
dpkg --purge velmorin velmorin-agent || fail "dpkg --purge failed"
for gone in /usr/bin/velmorin /usr/sbin/velmorin-agent /usr/bin/velmorin-station "$lock" "$unit" \
    /etc/xdg/autostart/velmorin-station.desktop \
    /etc/systemd/system/multi-user.target.wants/velmorin-agent.service /var/lib/velmorin-agent \
    /etc/velmorin-agent; do
    [ ! -e "$gone" ] && [ ! -L "$gone" ] || fail "$gone is left after the purge"
done
trap - EXIT
echo "both packages installed and purged"
