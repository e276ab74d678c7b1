#!/usr/bin/env bash
# Every payment registered with EET, against the project's own test service on 127.0.0.1 over
# TLS (its own CA through [EET] CA=): two bills give two POKs in the journal and on the receipts;
# with the service down the settlement dialog closes after the wait and the sale goes when the
# service is back; kill -9 right after "Vyúčtovat" with the service down, or after the service
# took the message but before its answer was recorded, and the sale is sent after the restart
# with prvni_zaslani=false and the same Data; after a kill between the bill's line in bills.csv
# and the sale's in eet.txt, the next start registers the bill as a first attempt. The service
# checks the signature with xmlsec1, every field, prvni_zaslani and the Data of every resend.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
e2e_init "$@"
e2e_start_cups
e2e_add_printer Uctenky --default
here=$(cd "$(dirname "$0")" && pwd)
certs=$E2E_ROOT/certs
mkdir -p "$certs"
bash "$here/../eet/makecerts.sh" "$certs" CZ00000019 heslo || e2e_fail "no test certificates"
service_pid=

service_start()
{
    rm -f "$certs/port"
    python3 "$here/../eet/eetservice.py" --cert "$certs/server.pem" --key "$certs/server.key" \
        --till-ca "$certs/till-ca.pem" --log "$certs/log" --mode-file "$certs/mode" \
        --port "${port:-0}" --port-file "$certs/port" 2>>"$certs/service.err" &
    service_pid=$!
    E2E_PIDS[service]=$service_pid
    wait_for 10 "the test service's port" test -s "$certs/port"
    port=$(cat "$certs/port")
}

service_stop()
{
    kill -KILL "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
    unset "E2E_PIDS[service]"
}

mode() { printf '%s\n' "$1" >"$certs/mode"; }
# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_for()
{
    local deadline=$((SECONDS + $1)) what=$2
    shift 2
    until "$@"; do
        ((SECONDS < deadline)) || e2e_fail "$what within the time"
        sleep 0.1
    done
}
# How many different Data elements the service took for a document number.
datas() { messages "$1" | python3 -c 'import json, sys; print(len({json.loads(l)["data"] for l in sys.stdin}))'; }
# The messages the service took for a document number, as JSON lines.
messages() { grep -F "\"porad_cis\": \"$1\"" "$certs/log" || true; }
problems() { grep -F '"problem"' "$certs/log" || true; }
journal_count() { grep -c "^$1	" "$E2E_WORK/eet.txt" 2>/dev/null || echo 0; }

desk_settings()
{
    printf '[Uctenka]\r\nTisk=2\r\nTiskarna=\r\nPapir=80\r\n[EET]\r\nZapnuto=1\r\nDIC=CZ00000019\r\nProvozovna=11\r\nPokladna=1\r\nAdresa=https://127.0.0.1:%s/eet/services/EETServiceSOAP/v4\r\nCekani=2\r\nTiskPOK=1\r\nCA=%s\r\n' \
        "$port" "$certs/tls-ca.pem" >"$E2E_RUN/bin/settings.ini"
}

start_desk()
{
    e2e_start_and_logon cashdesk
    e2e_locate "$E2E_MAIN"
}

# A Kofola on the direct-sale account, settled with 100 received; the change-due dialog agreed.
# Sets `elapsed`: milliseconds from "Vyúčtovat" until the settlement dialog was gone.
sell()
{
    local main=$E2E_MAIN sale dialog change began
    e2e_click "$main" "$E2E_SX" "$E2E_SY"
    sale=$(e2e_checksum "$main" "$E2E_SX" $((E2E_SY + 24)) 170 20)
    timeout 10 xdotool mousemove --window "$main" "$E2E_LIST_X" "$(e2e_row_y 0)" click --repeat 2 --delay 60 1
    e2e_wait_changed "$main" "$E2E_SX" $((E2E_SY + 24)) 170 20 "$sale" "the direct-sale total"
    timeout 10 xdotool mousemove --window "$main" --sync "$E2E_SX" "$E2E_SY" click --repeat 2 --delay 60 1
    dialog=$(e2e_wait_new_window cashdesk "$main" "settlement dialog")
    e2e_keys "$dialog" 1 0 0 Return Return
    change=$(e2e_wait_new_window cashdesk "$main $dialog" "change-due dialog")
    began=$(date +%s%N)
    e2e_keys "$change" Return
    [ "${1-}" = nowait ] && return
    e2e_wait_gone "$dialog" "the settlement dialog"
    elapsed=$((($(date +%s%N) - began) / 1000000))
    timeout 10 xdotool mousemove 1020 765
}

last_doklad() { tail -n 1 "$E2E_WORK/bills.csv" | iconv -f WINDOWS-1250 -t UTF-8 | cut -d';' -f19; }

e2e_fresh
mode pok
service_start
(cd "$E2E_WORK" && env -i PATH="$PATH" HOME="$E2E_RUN/home" LC_ALL=C.UTF-8 \
    "$E2E_PROGRAM" --eet-import-certificate "$certs/till.p12" <<<heslo >/dev/null) ||
    e2e_fail "the certificate was not taken"
e2e_write_goods "$E2E_WORK/zbozi.dat" 'Kofola 0,5 l' 29
desk_settings

e2e_step "two bills: two POKs in the journal and on the receipts"
start_desk
for n in 1 2; do
    sell
    text=$(e2e_wait_print Uctenky $((n - 1)) "receipt $n")
    # The code on the line of its label or, on this paper, the line after it.
    pok=$(grep -Eo '[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}-ff' <<<"$text")
    [ -n "$pok" ] && grep -q '^POK:' <<<"$text" || e2e_fail "receipt $n has no POK: $text"
    grep -q "^pok	[^	]*	[^	]*	[^	]*	$pok" "$E2E_WORK/eet.txt" ||
        e2e_fail "the receipt's POK $pok is not the journal's"
done
[ "$(journal_count pok)" = 2 ] || e2e_fail "eet.txt holds $(journal_count pok) POKs, not 2"
[ -z "$(problems)" ] || e2e_fail "the service found: $(problems)"
doklad=$(last_doklad)
[ "$(messages "$doklad" | grep -c '"first": true')" = 1 ] || e2e_fail "no first message for $doklad"

e2e_step "the service down: the dialog closes after the wait, the sale goes when it is back"
service_stop
sell
((elapsed >= 1500 && elapsed < 6000)) ||
    e2e_fail "the settlement dialog closed after $elapsed ms, not after the 2 s wait"
doklad=$(last_doklad)
wait_for 10 "the failed attempt in eet.txt" grep -q "^failed	$doklad	" "$E2E_WORK/eet.txt"
service_start
# The first resend comes within a minute.
wait_for 60 "the sale sent again" grep -q "^pok	$doklad	" "$E2E_WORK/eet.txt"
[ "$(messages "$doklad" | grep -c '"first": false')" = 1 ] ||
    e2e_fail "the resend is not prvni_zaslani=false: $(messages "$doklad")"
[ -z "$(problems)" ] || e2e_fail "the service found: $(problems)"

e2e_step "kill -9 right after Vyúčtovat with the service down: sent after the restart"
service_stop
previous=$(last_doklad)
sell nowait
# The new bill's number in bills.csv, and its sale in eet.txt.
new_sale() { [ "$(last_doklad)" != "$previous" ] && grep -q "^sale	$(last_doklad)	" "$E2E_WORK/eet.txt"; }
wait_for 10 "the sale in eet.txt" new_sale
kill -KILL "$(e2e_pid cashdesk)"
e2e_wait_exit cashdesk
doklad=$(last_doklad)
service_start
start_desk
wait_for 60 "the sale sent after the restart" grep -q "^pok	$doklad	" "$E2E_WORK/eet.txt"
messages "$doklad" | grep -q '"first": false' || e2e_fail "not sent with prvni_zaslani=false"
! messages "$doklad" | grep -q '"first": true' || e2e_fail "prvni_zaslani=true after the restart"

e2e_step "kill -9 after the service took the message, before its answer: the same sale again"
mode 'delay 8'
previous=$(last_doklad)
sell nowait
new_message() { [ "$(last_doklad)" != "$previous" ] && [ -n "$(messages "$(last_doklad)")" ]; }
wait_for 10 "the message at the service" new_message
kill -KILL "$(e2e_pid cashdesk)"
e2e_wait_exit cashdesk
doklad=$(last_doklad)
mode pok
start_desk
wait_for 30 "the sale sent again after the restart" grep -q "^pok	$doklad	" "$E2E_WORK/eet.txt"
[ "$(messages "$doklad" | wc -l)" = 2 ] || e2e_fail "the service took $(messages "$doklad" | wc -l) messages"
[ "$(datas "$doklad")" = 1 ] || e2e_fail "the Data of the resend differs"
[ -z "$(problems)" ] || e2e_fail "the service found: $(problems)"

e2e_step "kill -9 between bills.csv and the EET journal: the start registers the bill, first attempt"
kill -KILL "$(e2e_pid cashdesk)"
e2e_wait_exit cashdesk
# What such a kill leaves: the bill's line in bills.csv (the next number, settled now) and no sale
# in eet.txt.
previous=$(last_doklad)
doklad=$(printf '%s-%06d' "${previous%-*}" $((10#${previous#*-} + 1)))
tail -n 1 "$E2E_WORK/bills.csv" |
    LC_ALL=C awk -F';' -v OFS=';' -v when="$(date +%Y-%m-%dT%H:%M:%S)" -v doklad="$doklad" \
        '{ $2 = when; $19 = doklad; print }' >>"$E2E_WORK/bills.csv"
! grep -q "^sale	$doklad	" "$E2E_WORK/eet.txt" || e2e_fail "the test's bill is in eet.txt already"
start_desk
wait_for 30 "the bill registered after the restart" grep -q "^pok	$doklad	" "$E2E_WORK/eet.txt"
[ "$(messages "$doklad" | wc -l)" = 1 ] || e2e_fail "the service took $(messages "$doklad" | wc -l) messages"
messages "$doklad" | grep -q '"first": true' || e2e_fail "not sent with prvni_zaslani=true"
messages "$doklad" | grep -qF 'celk_trzba=\"29.00\"' || e2e_fail "not the bill's amount: $(messages "$doklad")"
[ -z "$(problems)" ] || e2e_fail "the service found: $(problems)"

kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
echo PASS
