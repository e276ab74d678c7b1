#!/usr/bin/env bash
# What `cmake --install` puts beside the program passes the desktop's own validators: the menu
# entry (desktop-file-validate), the AppStream metadata (appstreamcli, without the network), the
# icon in every size at its size, and a manual page that man renders without a warning.
# Argument: the build folder.
set -euo pipefail

build=$1
for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps)" >&2; exit 2; }
done
prefix=$(mktemp -d "${TMPDIR:-/tmp}/velmorin-install.XXXXXX")
trap 'rm -rf "$prefix" "$prefix.log"' EXIT
fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 ||
    fail "cmake --install: $(cat "$prefix.log")"
share=$prefix/share

desktop=$share/applications/velmorin.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx 'Name=Velmorin' "$desktop" || fail "the menu entry is not named Velmorin"
grep -qx 'Exec=velmorin' "$desktop" || fail "the menu entry does not start velmorin as it is"
grep -qx 'Icon=velmorin' "$desktop" || fail "the menu entry has not the icon"

metainfo=$share/metainfo/cz.velmorin.velmorin.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects $metainfo"
# The tree as a software centre reads it: the id, the file name and the menu entry together.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree rejects it"

[ -f "$share/icons/hicolor/scalable/apps/velmorin.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/velmorin.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done

page=$share/man/man1/velmorin.1.gz
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)
for word in --data-dir settings.ini zbozi.dat users.dat restore.dat log.csv \
    XDG_CONFIG_HOME XDG_DATA_HOME; do
    grep -qF -e "$word" <<<"$text" || fail "the manual page does not name $word"
done
# Every option that --help lists is described in the manual page too.
options=$(QT_QPA_PLATFORM=offscreen "$build/velmorin" --help | grep -oE '^ +(-[a-z], )?--[a-z0-9-]+' |
    grep -oE -e '--[a-z0-9-]+')
[ -n "$options" ] || fail "velmorin --help lists no option"
for option in $options; do
    grep -qE -e "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" ||
        fail "the manual page does not describe $option, which --help lists"
done

echo PASS
