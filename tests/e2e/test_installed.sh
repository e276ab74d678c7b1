#!/usr/bin/env bash
# The program installed with `cmake --install` into a prefix of its own keeps each user's files
# in the user's folders: settings.ini in ~/.config/velmorin, the data in ~/.local/share/velmorin,
# both made with access for the user only, and nothing in the folder it was started from or
# beside the executable. --data-dir moves the data, in an installed program and in the build.
# The build folder is the one that holds the program given ($1).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

prefix=$E2E_ROOT/prefix
cmake --install "$(dirname "$E2E_SOURCE")" --prefix "$prefix" >"$E2E_ROOT/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(tail -n 20 "$E2E_ROOT/install.log")"

expect_private()
{
    local mode
    mode=$(stat -c %a "$1") || e2e_fail "$1 was not made"
    [ "$mode" = 700 ] || e2e_fail "$1 has mode $mode, not 700"
}

e2e_step "first start of the installed program: a fresh HOME, no XDG_CONFIG_HOME or XDG_DATA_HOME"
e2e_fresh
E2E_PROGRAM=$prefix/bin/velmorin
home=$E2E_RUN/home
e2e_start_and_logon cashdesk
kill -TERM "$(e2e_pid cashdesk)"
e2e_expect_exit0 cashdesk
e2e_expect_settings "$home/.config/velmorin/settings.ini"
e2e_expect_file "$home/.local/share/velmorin/zbozi.dat" zbozi.dat
for folder in .config .config/velmorin .local .local/share .local/share/velmorin; do
    expect_private "$home/$folder"
done
e2e_expect_only_files "$E2E_WORK"
e2e_expect_only_files "$prefix/bin" velmorin
e2e_expect_only_files "$home/.local/share/velmorin" zbozi.dat restore.dat velmorin.lock events.csv events.head

e2e_step "the same user again: the settings are read from there and written back there"
ini=$home/.config/velmorin/settings.ini
sed -i -e 's/^Stanic=.*/Stanic=3\r/' -e '/^Web=/d' "$ini"
e2e_start_and_logon again
kill -TERM "$(e2e_pid again)"
e2e_expect_exit0 again
grep -q $'^Stanic=3\r$' "$ini" && grep -q '^Web=' "$ini" ||
    e2e_fail "settings.ini was not read and written in ~/.config/velmorin: $(cat -A "$ini")"

e2e_step "--data-dir, relative to the folder started in, in the installed program"
e2e_start_and_logon moved --data-dir pokladna
kill -TERM "$(e2e_pid moved)"
e2e_expect_exit0 moved
e2e_expect_file "$E2E_WORK/pokladna/zbozi.dat" "zbozi.dat in the --data-dir folder"
expect_private "$E2E_WORK/pokladna"
e2e_expect_only_files "$E2E_WORK" pokladna
e2e_expect_only_files "$prefix/bin" velmorin

e2e_step "--data-dir in the build: settings.ini stays beside the executable"
e2e_fresh
e2e_start_and_logon portable --data-dir "$E2E_RUN/data"
kill -TERM "$(e2e_pid portable)"
e2e_expect_exit0 portable
e2e_expect_settings "$E2E_RUN/bin/settings.ini"
e2e_expect_file "$E2E_RUN/data/zbozi.dat" "zbozi.dat in the --data-dir folder"
e2e_expect_only_files "$E2E_WORK"
[ ! -e "$E2E_RUN/home/.config" ] && [ ! -e "$E2E_RUN/home/.local" ] ||
    e2e_fail "the build used the user's folders"

echo PASS
