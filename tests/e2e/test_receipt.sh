#!/usr/bin/env bash
# Receipts through a private CUPS scheduler: with "vždy" a settled bill prints at once, and the
# PDF that reaches the printer holds the header, every goods line, the total, the money received
# and the change exactly as bills.csv holds them; "Tisk poslední účtenky" prints it again. With
# "na dotaz" the question's default "Ne" prints nothing and "Ano" prints. A printer that is gone
# leaves the bill settled and opens no window. The day report's "Tisk…" prints the report on a
# printer other than the one the receipts go to.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
e2e_init "$@"
e2e_start_cups
e2e_add_printer Uctenky --default
e2e_add_printer Kancelar

# settings.ini beside the program: receipts as $1 (0 nikdy, 1 na dotaz, 2 vždy) on printer $2.
receipt_settings()
{
    printf '[Uctenka]\r\nTisk=%s\r\nTiskarna=%s\r\nPapir=80\r\nRadek1=Kav\xe1rna U \xc8\xe1pa\r\nRadek2=Dlouh\xe1 5, Praha\r\nRadek3=DI\xc8 CZ12345678\r\n' \
        "$1" "$2" >"$E2E_RUN/bin/settings.ini"
}

start()
{
    if [ -n "${E2E_PIDS[cashdesk]-}" ] && e2e_running cashdesk; then
        kill -TERM "$(e2e_pid cashdesk)"
        e2e_expect_exit0 cashdesk
    fi
    e2e_fresh
    e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 29 'Pivo' 35
    receipt_settings "$@"
    e2e_start_and_logon cashdesk
    e2e_locate "$E2E_MAIN"
}

# Two Kofola and a Pivo on the direct-sale account, settled with 200 received; the change-due
# dialog is agreed to.
sell()
{
    local main=$E2E_MAIN dialog change
    dialog=$(e2e_direct_sale 0 0 1)
    e2e_keys "$dialog" 2 0 0 Return Return
    change=$(e2e_wait_new_window cashdesk "$main $dialog" "change-due dialog")
    e2e_keys "$change" Return
    e2e_wait_gone "$dialog" "the settlement dialog"
    # Off the goods list, whose tooltip would pass for a new window.
    timeout 10 xdotool mousemove 1020 765
    local deadline=$((SECONDS + 2))
    until [ "$(e2e_windows_of cashdesk)" = "$main" ]; do
        ((SECONDS < deadline)) || break
        sleep 0.1
    done
}

bills() { grep -c '^#' "$E2E_WORK/bills.csv" 2>/dev/null || echo 0; }

# No new job on the printer within two seconds.
expect_no_print()
{
    sleep 2
    [ "$(e2e_jobs "$1")" = "$2" ] || e2e_fail "$3 printed"
}

# The receipt's text against the last line of bills.csv: every figure as the journal has it.
check_receipt()
{
    local text=$1 line field
    line=$(tail -n 1 "$E2E_WORK/bills.csv" | iconv -f WINDOWS-1250 -t UTF-8 | tr -d '\r')
    IFS=';' read -ra field <<<"$line"
    expect_line() {
        grep -Eq "$1" <<<"$text" || e2e_fail "the receipt has no line /$1/: $text"
    }
    expect_line "Kavárna U Čápa"
    expect_line "DIČ CZ12345678"
    expect_line "^Doklad č. ${field[18]}\$"
    expect_line "^Přímý prodej +${field[0]}\$"
    expect_line "Pokladní +${field[3]}\$"
    expect_line "^Kofola 0,5 l\$"
    expect_line "^ +2 × 29[.,]00 +58[.,]00 +19 %\$"
    expect_line "^Pivo\$"
    expect_line "^ +1 × 35[.,]00 +35[.,]00 +19 %\$"
    expect_line "^Zaokrouhlení +${field[9]}\$"
    expect_line "^CELKEM +${field[10]} ${field[16]}\$"
    expect_line "^Sazba DPH +Základ +DPH\$"
    expect_line "^${field[11]%[.,]00} % +${field[13]} +${field[12]}\$"
    expect_line "^Platba +Hotově\$"
    expect_line "^Přijato +${field[14]}\$"
    expect_line "^Vráceno +${field[15]}\$"
    [ "${field[10]}" = "93,00" ] || [ "${field[10]}" = "93.00" ] ||
        e2e_fail "bills.csv has the total ${field[10]}, not 93.00"
}

e2e_step "vždy: the settled bill prints on the default printer, figures as in bills.csv"
start 2 ''
sell
text=$(e2e_wait_print Uctenky 0 "the receipt")
check_receipt "$text"
# RECEIPT_PDF=file keeps the receipt (the README's picture is made from it).
[ -z "${RECEIPT_PDF-}" ] || cp "$E2E_CUPS/Uctenky/job-1.pdf" "$RECEIPT_PDF"

e2e_step "Tisk poslední účtenky prints the same receipt again"
e2e_keys "$E2E_MAIN" F10
menu=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "Soubor menu")
# The last entry, below Konec.
height=$(xwininfo -id "$menu" | awk '/Height:/ { print $2 }')
e2e_click "$menu" 30 $((height - 12))
again=$(e2e_wait_print Uctenky 1 "the reprint")
[ "$again" = "$text" ] || e2e_fail "the reprint differs: $again"

e2e_step "the day report's Tisk… proposes a printer other than the receipts' and prints the report"
report=$(e2e_open_report 12 "Denní přehled")
[ "$(xdotool getwindowname "$report")" = "Denní přehled" ] || e2e_fail "the report window is not titled Denní přehled"
sleep 1 # the report is read on a thread of its own
e2e_keys "$report" alt+t
print=$(e2e_wait_new_window cashdesk "$E2E_MAIN $report" "print dialog")
jobs=$(e2e_jobs Kancelar)
e2e_keys "$print" Return
page=$(e2e_wait_print Kancelar "$jobs" "the report")
[ "$(e2e_jobs Uctenky)" = 2 ] || e2e_fail "the report went to the receipt printer"
total=$(tail -n 1 "$E2E_WORK/bills.csv" | cut -d';' -f11)
grep -q "$total" <<<"$page" || e2e_fail "the printed report has not the total $total: $page"
grep -q "Administrátor" <<<"$page" || e2e_fail "the printed report has not the user: $page"
e2e_keys "$report" Escape
e2e_wait_gone "$report" "the report window"

e2e_step "na dotaz: Ne, the default, prints nothing; Ano prints on the chosen printer"
start 1 Kancelar
sell
question=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "Vytisknout účtenku?")
e2e_keys "$question" Return
e2e_wait_gone "$question" "the question"
expect_no_print Kancelar 1 "a receipt refused with Ne"
[ "$(bills)" = 1 ] || e2e_fail "bills.csv holds $(bills) bills, not 1"
sell
question=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "Vytisknout účtenku?")
e2e_keys "$question" a
text=$(e2e_wait_print Kancelar 1 "the receipt after Ano")
check_receipt "$text"
[ "$(e2e_jobs Uctenky)" = 2 ] || e2e_fail "the default printer got the receipt for Kancelar"

e2e_step "a printer that is gone: the bill stays settled, no window opens"
start 2 Vymazana
sell
[ "$(bills)" = 1 ] || e2e_fail "bills.csv holds $(bills) bills, not 1"
sleep 1
others=$(e2e_windows_of cashdesk | grep -vx "$E2E_MAIN" || true)
[ -z "$others" ] || e2e_fail "a window opened over the missing printer: $(xdotool getwindowname "$others")"
e2e_running cashdesk || e2e_fail "the cash desk ended"

echo PASS
