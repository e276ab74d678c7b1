#!/usr/bin/env bash
# `velmorin --verify-events` as a console program, without a display: a chained events.csv is
# "v pořádku" with status 0; an amount edited in it names the line and ends with status 1; a
# missing file ends with status 3.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh

verify()
{
    (
        cd "$E2E_WORK"
        env -i PATH="$PATH" HOME="$E2E_RUN/home" XDG_RUNTIME_DIR="$E2E_RUN/runtime" \
            LC_ALL=C.UTF-8 "$E2E_PROGRAM" --verify-events "$@"
    )
}

# Lines as the cash desk writes them: Windows-1250, CR LF, each check the SHA-256 of the previous
# check and the line up to its last ";".
events=$E2E_WORK/events.csv
check=0000000000000000000000000000000000000000000000000000000000000000
printf 'datum_čas;uživatel;událost;místo;účet;částka;podrobnosti;kontrola\r\n' |
    iconv -f UTF-8 -t CP1250 >"$events"
for line in '2026-12-14T08:00:00;Jana;Přihlášení;;;;;' \
    '2026-12-14T09:10:00;Jana;Storno sezení;PC 05;2612140001;45,50;internet 45,50;' \
    '2026-12-14T10:00:00;Jana;Odhlášení;;;;;'; do
    check=$( (printf '%s' "$check"; printf '%s' "$line" | iconv -f UTF-8 -t CP1250) |
        sha256sum | cut -d' ' -f1)
    { printf '%s' "$line" | iconv -f UTF-8 -t CP1250; printf '%s\r\n' "$check"; } >>"$events"
done

e2e_step "an intact log"
status=0
out=$(verify 2>&1) || status=$?
[ "$status" = 0 ] || e2e_fail "an intact log ended with status $status: $out"
[[ $out == *"v pořádku"* ]] || e2e_fail "no \"v pořádku\": $out"

e2e_step "an amount edited on line 3"
sed -i 's/;45,50;internet/;4,50;internet/' "$events"
status=0
out=$(verify --data-dir "$E2E_WORK" 2>&1) || status=$?
[ "$status" = 1 ] || e2e_fail "an edited log ended with status $status: $out"
[[ $out == *"řádek 3 "* ]] || e2e_fail "the edited line is not named: $out"

e2e_step "no events.csv"
status=0
out=$(verify --data-dir "$E2E_RUN/nowhere" 2>&1) || status=$?
[ "$status" = 3 ] || e2e_fail "a missing log ended with status $status: $out"
[[ $out == *events.csv* ]] || e2e_fail "no message names events.csv: $out"
e2e_expect_no_file "$E2E_RUN/nowhere" "the missing data folder"
echo PASS
