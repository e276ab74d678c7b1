#!/usr/bin/env bash
# A card bill of two VAT rates through a private CUPS scheduler: the receipt's text carries the
# seller with IČO and DIČ, the document number, a VAT row per rate and "Kartou", as bills.csv holds
# them. Then a kill -9 right after the receipt and one right after "Vyúčtovat": the next bills'
# document numbers follow on without a gap or a repeat.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
e2e_init "$@"
e2e_start_cups
e2e_add_printer Uctenky --default

e2e_fresh
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 29 'Pivo' 35
# Kofola at 12 %, Pivo at 21 %, in zbozi.dat's companion.
perl -e 'print pack("V l< l<", 2, 1200, 2100)' >"$E2E_WORK/zbozi_dph.dat"
printf '[General]\r\nZaokrouhleniHotovosti=1,00\r\n[DPH]\r\nPodlePolozek=1\r\nSazby=21;12\r\nInternet=21\r\n[Prodejce]\r\nNazev=Kav\xe1rna U \xc8\xe1pa s.r.o.\r\nSidlo=Dlouh\xe1 5, Praha\r\nICO=12345678\r\nDIC=CZ12345678\r\n[Uctenka]\r\nTisk=2\r\nPapir=80\r\n' \
    >"$E2E_RUN/bin/settings.ini"

start()
{
    e2e_start_and_logon cashdesk
    e2e_locate "$E2E_MAIN"
}

crash()
{
    kill -KILL "$(e2e_pid cashdesk)"
    e2e_wait_exit cashdesk
}

# Two Kofola and a Pivo on the direct-sale account, paid by card from the keyboard: the keys of
# "Kartou" ($@; Alt+K when none), then Enter on "Vyúčtovat", which has the focus. Leaves the
# settlement dialog's id in $dialog.
sell()
{
    local keys=("$@")
    ((${#keys[@]})) || keys=(alt+k)
    dialog=$(e2e_direct_sale 0 0 1)
    e2e_keys "$dialog" "${keys[@]}" Return
}

numbers() { tail -n +2 "$E2E_WORK/bills.csv" | cut -d';' -f19; }

e2e_step "a card bill of two rates: its receipt as a simplified tax document"
start
sell
e2e_wait_gone "$dialog" "the settlement dialog"
text=$(e2e_wait_print Uctenky 0 "the receipt")
line=$(tail -n 1 "$E2E_WORK/bills.csv" | iconv -f WINDOWS-1250 -t UTF-8 | tr -d '\r')
IFS=';' read -ra field <<<"$line"
[ "${field[17]}" = kartou ] || e2e_fail "bills.csv has the payment ${field[17]}, not kartou"
year=$(date +%Y)
[ "${field[18]}" = "$year-000001" ] || e2e_fail "the first bill is ${field[18]}, not $year-000001"
# No rounding by card: 2 × 29 + 35.
[ "${field[10]}" = 93.00 ] && [ "${field[9]}" = 0.00 ] ||
    e2e_fail "the card bill is ${field[10]} rounded by ${field[9]}, not 93.00 exactly"
expect_line() {
    grep -Eq "$1" <<<"$text" || e2e_fail "the receipt has no line /$1/: $text"
}
expect_line "Kavárna U Čápa s.r.o."
expect_line "IČO: 12345678"
expect_line "DIČ: CZ12345678"
expect_line "^Doklad č. ${field[18]}\$"
expect_line "^ +2 × 29[.,]00 +58[.,]00 +12 %\$"
expect_line "^ +1 × 35[.,]00 +35[.,]00 +21 %\$"
IFS='|' read -ra rows <<<"${field[19]}"
[ "${#rows[@]}" -eq 2 ] || e2e_fail "bills.csv has the VAT rows ${field[19]}, not two"
for row in "${rows[@]}"; do
    IFS=':' read -r rate base vat <<<"$row"
    expect_line "^${rate%.00} % +$base +$vat\$"
done
expect_line "^CELKEM +93[.,]00 Kč\$"
expect_line "^Platba +Kartou\$"
grep -Eq "^(Přijato|Vráceno)" <<<"$text" && e2e_fail "a card receipt shows money received: $text"

e2e_step "kill -9 right after the receipt: the next bill takes the next number"
crash
start
# Shift+Tab twice from the money received reaches "Kartou" too.
sell shift+Tab shift+Tab space
# kill -9 right after "Vyúčtovat": the journals are done once the dialog has gone, the receipt
# is not printed yet.
e2e_wait_gone "$dialog" "the settlement dialog"
crash
start
# The receipt of the bill before may or may not have been printed.
jobs=$(e2e_jobs Uctenky)
sell
e2e_wait_gone "$dialog" "the settlement dialog"
text=$(e2e_wait_print Uctenky "$jobs" "the last receipt")
mapfile -t given < <(numbers)
((${#given[@]} >= 2)) || e2e_fail "bills.csv holds ${#given[@]} bills: ${given[*]}"
for i in "${!given[@]}"; do
    printf -v expected '%s-%06d' "$year" $((i + 1))
    [ "${given[$i]}" = "$expected" ] ||
        e2e_fail "the document numbers are ${given[*]}: a gap or a repeat at $expected"
done
grep -q "^Doklad č. ${given[-1]}\$" <<<"$text" ||
    e2e_fail "the last receipt is not of ${given[-1]}: $text"
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
echo PASS
