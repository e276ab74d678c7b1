#!/usr/bin/env bash
# Every program answers its command line on the console before it touches a window system: with
# no DISPLAY and no QT_QPA_PLATFORM, a wrong option is refused in Czech with status 2 and the help
# is printed with status 0, never an abort from Qt's platform plugin.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bin=$(dirname "$E2E_SOURCE")

# A console of its own: nothing of the test's X server or Qt settings reaches the program.
console()
{
    env -i PATH="$PATH" HOME="$E2E_ROOT" LC_ALL=C.UTF-8 "$@"
}

# expect STATUS TEXT COMMAND...: the command ends with STATUS and its output holds TEXT.
expect()
{
    local want=$1 text=$2 status=0 out
    shift 2
    out=$(console "$@" 2>&1) || status=$?
    [ "$status" = "$want" ] || e2e_fail "$* ended with status $status, not $want: $out"
    [[ $out == *"$text"* ]] || e2e_fail "$* did not say \"$text\": $out"
}

e2e_step "the cash desk's refusals and help"
expect 2 $'velmorin: Neznámá volba --bogus.\nNápovědu vypíše „velmorin --help“.' \
    "$E2E_SOURCE" --bogus
expect 2 "velmorin: Neznámá volba --bogus." "$E2E_SOURCE" --report --bogus
expect 2 "velmorin: Volba --data-dir potřebuje hodnotu." "$E2E_SOURCE" --data-dir
expect 2 "velmorin: Nečekaný argument zbozi.dat." "$E2E_SOURCE" zbozi.dat
expect 2 "RRRR-MM-DD" "$E2E_SOURCE" --report --from=14.12.2026
expect 0 "Použití: $E2E_SOURCE [volby]" "$E2E_SOURCE" --help
expect 0 "  --export-prices <soubor>  Zapíše ceník" "$E2E_SOURCE" --help
expect 0 "Velmorin 1." "$E2E_SOURCE" --version

e2e_step "the station's window and the agent"
expect 0 "  --socket <cesta>  Soket agenta stanice" "$bin/velmorin-station" --help
expect 2 "velmorin-station: Neznámá volba --bogus." "$bin/velmorin-station" --bogus
expect 2 "velmorin-station: Nečekaný argument x." "$bin/velmorin-station" x
expect 0 "Použití: velmorin-agent [volby]" "$bin/velmorin-agent" --help
expect 2 "velmorin-agent: Neznámá volba --bogus." "$bin/velmorin-agent" --bogus
expect 2 "velmorin-agent: Chybná pokladna host:0: zadejte počítač[:port]." "$bin/velmorin-agent" --pair host:0

echo PASS
