#!/usr/bin/env bash
# A mistyped file name never costs a data file: the console modes refuse to write over the
# program's own files (status 2, the file unchanged) and write anywhere else.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh

console()
{
    (
        cd "$E2E_WORK"
        exec env -i PATH="$PATH" HOME="$E2E_RUN/home" XDG_RUNTIME_DIR="$E2E_RUN/runtime" \
            LC_ALL=C.UTF-8 "$E2E_PROGRAM" "$@"
    ) >"$E2E_RUN/console.out" 2>"$E2E_RUN/console.err"
}

e2e_write_goods "$E2E_WORK/zbozi.dat" 'K\xE1va' 25.5
printf '\xfa\xe8et;datum_\xe8as\r\n' >"$E2E_WORK/bills.csv"
mkdir -p "$E2E_WORK/backup/2026-12-01"
cp "$E2E_WORK/zbozi.dat" "$E2E_WORK/backup/2026-12-01/"
ln -s "$E2E_WORK/bills.csv" "$E2E_RUN/odkaz.html"
cp -a "$E2E_WORK" "$E2E_RUN/before"

for case in "--report --html bills.csv" "--export-prices zbozi.dat" \
    "--export-prices ./backup/2026-12-01/zbozi.dat" "--report --html ../odkaz.html" \
    "--export-prices ../bin/settings.ini" "--export-prices ../work/log.csv"; do
    e2e_step "velmorin $case is refused"
    status=0
    # shellcheck disable=SC2086 # the case is the arguments
    console $case || status=$?
    [ "$status" -eq 2 ] || e2e_fail "it ended with $status: $(cat "$E2E_RUN/console.err")"
    grep -q "jeden z vlastních souborů programu" "$E2E_RUN/console.err" ||
        e2e_fail "the refusal said: $(cat "$E2E_RUN/console.err")"
    diff -r "$E2E_RUN/before" "$E2E_WORK" >/dev/null || e2e_fail "the data folder changed"
    e2e_expect_no_file "$E2E_RUN/bin/settings.ini" settings.ini
done

e2e_step "any other name is written"
console --export-prices cenik.csv || e2e_fail "the export ended with $?"
console --report --html prosinec.html || e2e_fail "the report ended with $?"
e2e_expect_file "$E2E_WORK/cenik.csv" "the export"
e2e_expect_file "$E2E_WORK/prosinec.html" "the report page"

echo PASS
