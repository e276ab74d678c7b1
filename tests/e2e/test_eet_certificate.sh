#!/usr/bin/env bash
# The till's EET certificate taken on the console: no display, the password from standard input
# and never kept, the key readable by its user only and left out of the daily backup; a wrong
# password or file changes nothing.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh
certs=$E2E_RUN/certs
mkdir -p "$certs"
bash "$(dirname "$0")/../eet/makecerts.sh" "$certs" CZ00000019 'heslo s mezerou' ||
    e2e_fail "the test certificates could not be made"

# A console run: no DISPLAY, no platform chosen; a window system touched would fail the run.
console()
{
    (
        cd "$E2E_WORK"
        exec env -i PATH="$PATH" HOME="$E2E_RUN/home" XDG_RUNTIME_DIR="$E2E_RUN/runtime" \
            LC_ALL=C.UTF-8 "$E2E_PROGRAM" "$@"
    ) >"$E2E_RUN/console.out" 2>"$E2E_RUN/console.err"
}

e2e_step "a wrong password is refused and writes nothing"
status=0
console --eet-import-certificate "$certs/till.p12" <<<'spatne' || status=$?
[ "$status" -eq 1 ] || e2e_fail "a wrong password ended with $status"
grep -q 'nesprávné heslo' "$E2E_RUN/console.err" || e2e_fail "said: $(cat "$E2E_RUN/console.err")"
e2e_expect_no_file "$E2E_WORK/eet-certifikat.pem" "the certificate"

e2e_step "a file that is no certificate is refused"
status=0
console --eet-import-certificate "$certs/till.pem" <<<'heslo s mezerou' || status=$?
[ "$status" -eq 1 ] || e2e_fail "a PEM file ended with $status"
e2e_expect_no_file "$E2E_WORK/eet-certifikat.pem" "the certificate"

e2e_step "the RC2-40 test certificate is taken without a display"
(umask 000 && console --eet-import-certificate "$certs/till.p12" <<<'heslo s mezerou') ||
    e2e_fail "the import ended with $?: $(cat "$E2E_RUN/console.err")"
grep -q 'CZ00000019' "$E2E_RUN/console.out" || e2e_fail "said: $(cat "$E2E_RUN/console.out")"
grep -q 'Velmorin test EET CA' "$E2E_RUN/console.out" || e2e_fail "no issuer shown"
[ "$(stat -c %a "$E2E_WORK/eet-certifikat.pem")" = 600 ] ||
    e2e_fail "the key file has mode $(stat -c %a "$E2E_WORK/eet-certifikat.pem")"
grep -q 'BEGIN PRIVATE KEY' "$E2E_WORK/eet-certifikat.pem" || e2e_fail "no key stored"
! grep -rqs 'heslo s mezerou' "$E2E_WORK" "$E2E_RUN/home" "$E2E_RUN/bin" ||
    e2e_fail "the password was written somewhere"

e2e_step "the cash desk's start backs up the data files but not the key"
printf '[EET]\r\nZapnuto=0\r\n' >"$E2E_RUN/bin/settings.ini"
e2e_start_and_logon desk
e2e_close_button "$E2E_MAIN"
e2e_keys "$(e2e_wait_new_window desk "$E2E_MAIN" "closing question")" Return
e2e_expect_exit0 desk
backup=$(find "$E2E_WORK/backup" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -n "$backup" ] || e2e_fail "no backup was made"
[ -z "$(find "$E2E_WORK/backup" -name 'eet-*')" ] || e2e_fail "the key is in the backup"
echo "PASS"
