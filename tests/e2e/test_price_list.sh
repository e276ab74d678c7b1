#!/usr/bin/env bash
# The price list to and from a spreadsheet: --import-prices and --export-prices run without any
# display, export gives back what was imported, and an import is refused while the cash desk
# runs. The cash desk's first start of the day makes the day's backup.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh

# A console run: no DISPLAY, no platform chosen; a window system touched would fail the run.
console()
{
    (
        cd "$E2E_WORK"
        exec env -i PATH="$PATH" HOME="$E2E_RUN/home" XDG_RUNTIME_DIR="$E2E_RUN/runtime" \
            LC_ALL=C.UTF-8 "$E2E_PROGRAM" "$@"
    ) >"$E2E_RUN/console.out" 2>"$E2E_RUN/console.err"
}

# Windows-1250, as the export writes it: "Káva" and "Čaj; zelený" (quoted), C locale's point;
# Káva at 12 %, Tisk at 21 %, the tea without a rate of its own.
printf 'n\xe1zev;cena;sazba_DPH\r\nK\xe1va;25.50;12.00\r\n"\xc8aj; zelen\xfd";-18.00;\r\nTisk;0.00;21.00\r\n' \
    >"$E2E_RUN/cenik.csv"

e2e_step "import with no display"
console --import-prices "$E2E_RUN/cenik.csv" ||
    e2e_fail "import ended with $?: $(cat "$E2E_RUN/console.err")"
grep -q "položek: 3." "$E2E_RUN/console.out" || e2e_fail "import said: $(cat "$E2E_RUN/console.out")"
e2e_expect_file "$E2E_WORK/zbozi.dat" zbozi.dat
[ "$(e2e_event_kinds "$E2E_WORK/events.csv")" = "Import ceníku" ] ||
    e2e_fail "the import is not logged: $(e2e_event_kinds "$E2E_WORK/events.csv")"

e2e_step "export with no display gives the same file"
console --export-prices ../export.csv ||
    e2e_fail "export ended with $?: $(cat "$E2E_RUN/console.err")"
cmp "$E2E_RUN/cenik.csv" "$E2E_RUN/export.csv" || e2e_fail "the export differs from the import"
e2e_expect_only_files "$E2E_WORK" zbozi.dat zbozi_dph.dat velmorin.lock events.csv events.head

e2e_step "a bad line refuses the file"
printf 'Pivo;30\r\n;5\r\n' >"$E2E_RUN/bad.csv"
cp "$E2E_WORK/zbozi.dat" "$E2E_RUN/zbozi.before"
status=0
console --import-prices "$E2E_RUN/bad.csv" || status=$?
[ "$status" -eq 1 ] || e2e_fail "a bad import ended with $status"
grep -q "řádek 2: název je prázdný" "$E2E_RUN/console.err" ||
    e2e_fail "the refusal said: $(cat "$E2E_RUN/console.err")"
cmp "$E2E_WORK/zbozi.dat" "$E2E_RUN/zbozi.before" || e2e_fail "a refused import changed zbozi.dat"

e2e_step "the cash desk's first start backs up the day's files"
e2e_start desk
e2e_wait_window "$LOGON_TITLE" >/dev/null
today=$(date +%F)
cmp "$E2E_WORK/backup/$today/zbozi.dat" "$E2E_WORK/zbozi.dat" ||
    e2e_fail "no backup of zbozi.dat in backup/$today"

e2e_step "import refused while the cash desk runs"
status=0
console --import-prices "$E2E_RUN/cenik.csv" || status=$?
[ "$status" -eq 1 ] || e2e_fail "an import beside the cash desk ended with $status"
grep -q "pokladna běží" "$E2E_RUN/console.err" ||
    e2e_fail "the refusal said: $(cat "$E2E_RUN/console.err")"
cmp "$E2E_WORK/zbozi.dat" "$E2E_RUN/zbozi.before" || e2e_fail "a refused import changed zbozi.dat"
e2e_running desk || e2e_fail "the cash desk ended"

e2e_step "a backup that finds the disk full does not stop the start"
kill -KILL "$(e2e_pid desk)"
e2e_wait_exit desk
if [ "$(id -u)" -eq 0 ]; then
    full=$E2E_RUN/full
    mkdir "$full"
    mount -t tmpfs -o size=64k tmpfs "$full" || e2e_fail "cannot mount a small tmpfs"
    trap 'umount -l "$full" 2>/dev/null || true; e2e_cleanup' EXIT
    cp "$E2E_WORK/zbozi.dat" "$full/"
    cat /dev/zero >"$full/filler" 2>/dev/null || true
    e2e_start fulldisk --data-dir "$full"
    e2e_wait_window "$LOGON_TITLE" >/dev/null
    [ ! -e "$full/backup/$today" ] || e2e_fail "a backup on a full disk was made"
    e2e_running fulldisk || e2e_fail "the start on a full disk ended"
    kill -KILL "$(e2e_pid fulldisk)"
    e2e_wait_exit fulldisk
    umount -l "$full"
else
    echo "skipped: needs root to mount a small tmpfs"
fi

echo PASS
