#!/usr/bin/env bash
# `velmorin --verify-events` as a console program, without a display: a chained events.csv with
# its head is "v pořádku" with status 0; an amount edited in it names the line, lines deleted at
# its end or a missing head are told, each with status 1; a missing file ends with status 3.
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

# Runs the check (further arguments go to it) on the log WHAT and expects the status and the text
# in what it says.
expect_verdict()
{
    local want=$1 text=$2 what=$3 status=0 out
    shift 3
    out=$(verify "$@" 2>&1) || status=$?
    [ "$status" = "$want" ] || e2e_fail "$what ended with status $status: $out"
    [[ $out == *"$text"* ]] || e2e_fail "$what: no \"$text\" in: $out"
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
# The head as the cash desk writes it with every event: the count of lines and the last check.
head=$E2E_WORK/events.head
printf 'řádky;kontrola\r\n3;%s\r\n' "$check" | iconv -f UTF-8 -t CP1250 >"$head"
cp "$events" "$E2E_RUN/events.whole"

e2e_step "an intact log"
expect_verdict 0 "v pořádku" "an intact log"

e2e_step "the last line deleted"
sed -i '$d' "$events"
expect_verdict 1 "chybí 1 řádků na konci" "a log cut by a line"

e2e_step "cut back to its header"
sed -i '2,$d' "$events"
expect_verdict 1 "chybí 3 řádků na konci" "a log cut to its header"

e2e_step "no head"
cp "$E2E_RUN/events.whole" "$events"
mv "$head" "$E2E_RUN/events.head"
expect_verdict 1 "chybí hlava logu" "a log without its head"
mv "$E2E_RUN/events.head" "$head"

e2e_step "an amount edited on line 3"
sed -i 's/;45,50;internet/;4,50;internet/' "$events"
expect_verdict 1 "řádek 3 " "an edited log" --data-dir "$E2E_WORK"

e2e_step "no events.csv"
expect_verdict 3 events.csv "a missing log" --data-dir "$E2E_RUN/nowhere"
e2e_expect_no_file "$E2E_RUN/nowhere" "the missing data folder"
echo PASS
