#!/usr/bin/env bash
# Damaged data files at start: the message box is centred on the screen (the main window is not
# there yet), the original is kept as .bad, and what was whole is written back at once. A
# users.dat without one readable account is left alone and the program does not start.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# One users.dat account of 84 bytes: name, active, digest of the empty password, role user.
users_record()
{
    perl -e '
        my $digest = pack("H*", "98750018cde92bb2244d1c4e1235e4c9");
        print pack("C a32 C C a32 C d< d<", length($ARGV[0]), $ARGV[0], 1, 16, $digest, 1,
                   45000, 0);' "$1"
}

# The box's centre lies at the screen's centre (1024 x 768), give or take a few pixels.
expect_centred()
{
    local id=$1 what=$2 x y w h
    eval "$(timeout 10 xwininfo -id "$id" | awk '
        /Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}
        /Width:/ {print "w=" $NF} /Height:/ {print "h=" $NF}')"
    local dx=$((x + w / 2 - 512)) dy=$((y + h / 2 - 384))
    ((dx * dx + dy * dy <= 25)) ||
        e2e_fail "$what is not centred on the screen: ${w}x$h at $x,$y"
}

e2e_step "users.dat without one whole account: message, no start, the file left as it is"
e2e_fresh
{ perl -e 'print pack("l<", 1)'; users_record Jana | head -c 60; } >"$E2E_WORK/users.dat"
cp "$E2E_WORK/users.dat" "$E2E_RUN/users.before"
e2e_start cashdesk
box=$(e2e_wait_new_window cashdesk "" "message about users.dat")
e2e_wait_shown "$box" "the message"
expect_centred "$box" "the message about users.dat"
[ -z "$(e2e_windows "$LOGON_TITLE")" ] || e2e_fail "the logon dialog came with the message"
e2e_keys "$box" Return
e2e_expect_exit0 cashdesk
cmp -s "$E2E_RUN/users.before" "$E2E_WORK/users.dat" || e2e_fail "users.dat was changed"
e2e_expect_only_files "$E2E_WORK" users.dat backup velmorin.lock events.csv events.head

e2e_step "users.dat with a bad length byte between whole accounts: both accounts kept"
e2e_fresh
{
    perl -e 'print pack("l<", 2)'
    users_record Jana | perl -pe 'substr($_, 0, 1) = chr(200)'
    users_record Petr
} >"$E2E_WORK/users.dat"
cp "$E2E_WORK/users.dat" "$E2E_RUN/users.before"
e2e_start cashdesk
box=$(e2e_wait_new_window cashdesk "" "message about users.dat")
e2e_wait_shown "$box" "the message"
expect_centred "$box" "the message about users.dat"
e2e_keys "$box" Return
logon=$(e2e_wait_window "$LOGON_TITLE")
cmp -s "$E2E_RUN/users.before" "$E2E_WORK/users.dat.bad" || e2e_fail "users.dat.bad is not the original"
[ "$(stat -c %s "$E2E_WORK/users.dat")" -eq $((4 + 2 * 84)) ] || e2e_fail "two accounts not written back"
e2e_close_button "$logon"
e2e_expect_exit0 cashdesk
e2e_expect_only_files "$E2E_WORK" users.dat users.dat.bad backup velmorin.lock events.csv events.head
kinds=$(e2e_event_kinds "$E2E_WORK/events.csv")
[ "$kinds" = "Start programu|Poškozený soubor|Konec programu" ] || e2e_fail "not logged: $kinds"

e2e_step "zbozi.dat cut short: the message while the main window is being created is centred"
e2e_start_with_cut_goods cashdesk
expect_centred "$E2E_BOX" "the message about zbozi.dat"
e2e_keys "$E2E_BOX" Return
main=$(e2e_wait_window "$MAIN_TITLE")
e2e_expect_file "$E2E_WORK/zbozi.dat.bad" zbozi.dat.bad
iconv -f CP1250 -t UTF-8 "$E2E_WORK/events.csv" | grep -q ";Poškozený soubor;;;;zbozi.dat: " ||
    e2e_fail "zbozi.dat set aside is not logged"
[ "$(stat -c %s "$E2E_WORK/zbozi.dat")" -eq $((4 + 34)) ] || e2e_fail "the whole entry not written back"
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk

echo PASS
