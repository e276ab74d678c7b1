#!/usr/bin/env bash
# A running cash desk holds a lock in its data folder: the price import and a second cash desk
# on the same data are refused whatever runtime folder (single-instance guard) they see.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_fresh

# A console run with XDG_RUNTIME_DIR set to $1, or unset when $1 is empty.
console()
{
    local runtime=$1
    shift
    (
        cd "$E2E_WORK"
        exec env -i PATH="$PATH" HOME="$E2E_RUN/home" ${runtime:+XDG_RUNTIME_DIR="$runtime"} \
            LC_ALL=C.UTF-8 "$E2E_PROGRAM" "$@"
    ) >"$E2E_RUN/console.out" 2>"$E2E_RUN/console.err"
}

e2e_write_goods "$E2E_WORK/zbozi.dat" 'K\xE1va' 25.5
cp "$E2E_WORK/zbozi.dat" "$E2E_RUN/zbozi.before"
printf 'Pivo;30\r\n' >"$E2E_RUN/cenik.csv"
other=$E2E_RUN/other-runtime
mkdir -m 0700 "$other"
ln -s "$E2E_WORK" "$E2E_RUN/link-to-work"

e2e_step "the cash desk runs"
e2e_start desk
logon=$(e2e_wait_window "$LOGON_TITLE")

for case in "no runtime folder::" "another runtime folder:$other:" \
    "the data folder through a link:$other:--data-dir=$E2E_RUN/link-to-work"; do
    IFS=: read -r what runtime option <<<"$case"
    e2e_step "import with $what is refused"
    status=0
    console "$runtime" ${option:+"$option"} --import-prices "$E2E_RUN/cenik.csv" || status=$?
    [ "$status" -ne 0 ] || e2e_fail "the import beside the cash desk ended with 0"
    grep -q "pokladna běží" "$E2E_RUN/console.err" ||
        e2e_fail "the refusal said: $(cat "$E2E_RUN/console.err")"
    cmp -s "$E2E_WORK/zbozi.dat" "$E2E_RUN/zbozi.before" ||
        e2e_fail "a refused import changed zbozi.dat"
done

e2e_step "a second cash desk with another runtime folder is refused with a message"
(
    cd "$E2E_RUN"
    exec env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$E2E_RUN/home" XDG_RUNTIME_DIR="$other" \
        LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$E2E_PROGRAM" --data-dir "$E2E_WORK" \
        >"$E2E_RUN/second.log" 2>&1
) &
E2E_PIDS[second]=$!
box=$(e2e_wait_new_window second "" "message box of the second cash desk")
[ "$(xdotool getwindowname "$box")" != "$LOGON_TITLE" ] ||
    e2e_fail "the second cash desk asked for a logon"
grep -q "Pokladna s datovou složkou $E2E_WORK už je spuštěna" "$E2E_RUN/second.log" ||
    e2e_fail "the second cash desk said: $(cat "$E2E_RUN/second.log")"
e2e_keys "$box" Return
e2e_wait_exit second
[ "$E2E_STATUS" -ne 0 ] || e2e_fail "the refused cash desk ended with 0"
e2e_running desk || e2e_fail "the first cash desk ended"
e2e_shown "$logon" || e2e_fail "the first cash desk's logon dialog went away"

e2e_step "a cash desk that was killed leaves no lock behind"
kill -KILL "$(e2e_pid desk)"
e2e_wait_exit desk
console "" --import-prices "$E2E_RUN/cenik.csv" ||
    e2e_fail "the import after the cash desk ended with $?: $(cat "$E2E_RUN/console.err")"

echo PASS
