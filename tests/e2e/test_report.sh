#!/usr/bin/env bash
# The day report sums what the cashier took: PC 01 (a Pivo and a second of internet, 50.00) and a
# direct sale of a Kofola at 28.80, rounded to 29.00; then `velmorin --report` runs beside the
# cash desk without any display, and its "Celkem" per day adds up to the two bills.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

OPEN_SELECTED=81CF70
CLOSED_SELECTED=FF7D7D
CLOSED=FFBFBF

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 28.8 'Pivo' 35
e2e_start_and_logon cashdesk
main=$E2E_MAIN

read -r x0 y0 <<<"$(e2e_find_colour "$main" "$CLOSED")"
read -r sx sy <<<"$(e2e_find_colour "$main" "$OPEN_SELECTED")"
list_x=$((sx + 20))
row_y() { echo $((y0 - 7 + 12 + 25 * $1)); }
bills() { grep -ac '^#' "$E2E_WORK/bills.csv" 2>/dev/null || true; }

settle()
{
    local dialog=$1 amount=$2 change
    e2e_keys "$dialog" $(echo "$amount" | sed 's/./& /g') Return Return
    change=$(e2e_wait_new_window cashdesk "$main $dialog" "change-due dialog")
    e2e_keys "$change" Return
    e2e_wait_gone "$dialog" "the settlement dialog"
}

# The report as a console program: no DISPLAY, no X server needed, the cash desk's environment.
report()
{
    (
        cd "$E2E_WORK"
        env -i PATH="$PATH" HOME="$E2E_RUN/home" XDG_RUNTIME_DIR="$E2E_RUN/runtime" \
            LC_ALL=C.UTF-8 "$E2E_PROGRAM" --report "$@"
    )
}

e2e_step "PC 01 with a Pivo and a second of internet: 50.00"
px=$((x0 - 2))
py=$((y0 - 2))
e2e_click "$main" $((px + 110)) $((py + 15))
e2e_wait_colour "$main" $((px + 4)) $((py + 30)) "$OPEN_SELECTED" "PC 01 after Spustit"
goods=$(e2e_checksum "$main" $((px + 8)) $((py + 55)) 150 14)
timeout 10 xdotool mousemove --window "$main" --sync "$list_x" "$(row_y 1)" click --repeat 2 --delay 60 1
e2e_wait_changed "$main" $((px + 8)) $((py + 55)) 150 14 "$goods" "PC 01's goods total"
sleep 1.2
e2e_click "$main" $((px + 110)) $((py + 15))
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
settle "$dialog" 100
e2e_wait_colour "$main" $((px + 4)) $((py + 30)) "$CLOSED_SELECTED" "PC 01 after the settlement"
[ "$(bills)" = 1 ] || e2e_fail "bills.csv holds $(bills) bills, not 1"

e2e_step "a Kofola sold directly: 28.80 rounded to 29.00"
e2e_click "$main" "$sx" "$sy"
sale=$(e2e_checksum "$main" "$sx" $((sy + 24)) 170 20)
timeout 10 xdotool mousemove --window "$main" --sync "$list_x" "$(row_y 0)" click --repeat 2 --delay 60 1
e2e_wait_changed "$main" "$sx" $((sy + 24)) 170 20 "$sale" "the direct-sale total"
timeout 10 xdotool mousemove --window "$main" --sync "$sx" "$sy" click --repeat 2 --delay 60 1
dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
settle "$dialog" 50
[ "$(bills)" = 2 ] || e2e_fail "bills.csv holds $(bills) bills, not 2"

e2e_step "velmorin --report without a display, while the cash desk runs"
# restore.dat is the running cash desk's to rewrite.
snapshot() { (cd "$E2E_WORK" && find . ! -name restore.dat -printf '%p %s %T@\n' | sort &&
    find . -type f ! -name restore.dat -exec md5sum {} + | sort); }
before=$(snapshot)
# Yesterday too, in case the bills were settled just before midnight.
out=$(report --from "$(date -d yesterday +%F)" --to "$(date +%F)" --html "$E2E_RUN/day.html") ||
    e2e_fail "velmorin --report failed: $out"
after=$(snapshot)
[ "$before" = "$after" ] || e2e_fail "the report changed the data folder: $before // $after"
e2e_running cashdesk || e2e_fail "the cash desk ended while the report ran"
# The per-day table: the "Celkem" column of the day rows, and the bills counted.
days=$(echo "$out" | awk '/^Po dnech$/ { on = 1; next } on && /^[0-9][0-9][0-9][0-9]-/ { print } on && /^Celkem/ { exit }')
[ -n "$days" ] || e2e_fail "the report shows no day: $out"
paid=$(echo "$days" | awk '{ sum += $NF } END { printf "%.2f", sum }')
count=$(echo "$days" | awk '{ n += $2 } END { print n }')
[ "$paid" = "79.00" ] || e2e_fail "total paid $paid, not 50.00 + 29.00: $out"
[ "$count" = 2 ] || e2e_fail "$count bills reported, not 2: $out"
echo "$out" | grep -q '^Administrátor  *2 .* 79\.00$' ||
    e2e_fail "the user's row does not show both bills: $out"
grep -q '<td>79.00</td>' "$E2E_RUN/day.html" || e2e_fail "the HTML page lacks the total"

e2e_step "no bills.csv: a message and status 1, the folder left alone"
status=0
err=$(report --data-dir "$E2E_RUN/nowhere" 2>&1) || status=$?
[ "$status" = 1 ] || e2e_fail "a missing bills.csv ended with status $status: $err"
[[ $err == *bills.csv* ]] || e2e_fail "no message names bills.csv: $err"
e2e_expect_no_file "$E2E_RUN/nowhere" "the missing data folder"

# The command line is parsed before any display is needed: its help and its refusals too.
e2e_step "--help and a wrong date without a display"
out=$(report --help) || e2e_fail "velmorin --report --help failed: $out"
[[ $out == "Použití: $E2E_PROGRAM [volby]"* ]] || e2e_fail "the help does not name the program: $out"
status=0
err=$(report --from=14.12.2026 2>&1) || status=$?
[ "$status" = 2 ] || e2e_fail "a wrong date ended with status $status: $err"
[[ $err == *RRRR-MM-DD*"Nápovědu vypíše „velmorin --help“."* ]] || e2e_fail "no refusal for the wrong date: $err"

kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
echo PASS
