# A private CUPS scheduler for the printing tests, sourced after lib.sh. It has its own
# configuration, spool and log folders under the script's temporary folder and listens only on a
# socket there, so the machine's printing service is never touched. Its printers keep every job's
# document (the PDF that Qt made) as job-N.pdf in a folder of their own, through a backend that
# lives in the private folder too.

# Starts cupsd; sets E2E_CUPS (its folder) and adds CUPS_SERVER to the program's environment.
e2e_start_cups()
{
    command -v cupsd >/dev/null && command -v lpadmin >/dev/null && command -v pdftotext >/dev/null ||
        { echo "cupsd, lpadmin or pdftotext is missing (scripts/install-deps)" >&2; exit 2; }
    E2E_CUPS=$E2E_ROOT/cups
    local dir
    for dir in conf spool cache state log bin/backend; do mkdir -p "$E2E_CUPS/$dir"; done
    # cupsd runs its backends as lp, who needs to reach them and their output folders.
    chmod 755 "$E2E_ROOT" "$E2E_CUPS" "$E2E_CUPS/bin" "$E2E_CUPS/bin/backend"
    for dir in filter daemon cgi-bin monitor notifier driver; do
        [ ! -e "/usr/lib/cups/$dir" ] || ln -s "/usr/lib/cups/$dir" "$E2E_CUPS/bin/$dir"
    done
    cat >"$E2E_CUPS/bin/backend/pdfsave" <<'BACKEND'
#!/bin/sh
# pdfsave:/folder keeps each job's document as folder/job-N.pdf.
[ $# -eq 0 ] && { echo 'file pdfsave "Unknown" "Save to a folder"'; exit 0; }
out="${DEVICE_URI#pdfsave:}/job-$1.pdf"
if [ -n "$6" ]; then cat "$6"; else cat; fi >"$out.part" && mv "$out.part" "$out"
BACKEND
    chmod 755 "$E2E_CUPS/bin/backend/pdfsave"
    local socket=$E2E_CUPS/cups.sock
    cat >"$E2E_CUPS/conf/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$E2E_CUPS/conf/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $E2E_CUPS/conf
ServerBin $E2E_CUPS/bin
DataDir /usr/share/cups
RequestRoot $E2E_CUPS/spool
TempDir $E2E_CUPS/spool
CacheDir $E2E_CUPS/cache
StateDir $E2E_CUPS/state
AccessLog $E2E_CUPS/log/access_log
ErrorLog $E2E_CUPS/log/error_log
PageLog $E2E_CUPS/log/page_log
CONF
    cupsd -f -c "$E2E_CUPS/conf/cupsd.conf" -s "$E2E_CUPS/conf/cups-files.conf" \
        >"$E2E_CUPS/log/cupsd.log" 2>&1 &
    E2E_PIDS[cupsd]=$!
    export CUPS_SERVER=$socket
    local deadline=$((SECONDS + E2E_DEADLINE))
    until lpstat -r 2>/dev/null | grep -q 'is running'; do
        e2e_running cupsd || e2e_fail "cupsd ended: $(cat "$E2E_CUPS/log/"*)"
        ((SECONDS < deadline)) || e2e_fail "cupsd did not start within $E2E_DEADLINE s"
        sleep 0.1
    done
    E2E_ENV+=("CUPS_SERVER=$socket")
}

# Adds a printer whose jobs land in $E2E_CUPS/NAME; --default makes it the default printer.
e2e_add_printer()
{
    local name=$1 out=$E2E_CUPS/$1
    mkdir -p "$out"
    chmod 777 "$out"
    # A raw queue hands the document on as the program made it.
    lpadmin -p "$name" -E -v "pdfsave:$out" -m raw 2>/dev/null ||
        e2e_fail "lpadmin could not add the printer $name: $(cat "$E2E_CUPS/log/error_log")"
    [ "${2-}" != --default ] || lpadmin -d "$name" || e2e_fail "lpadmin -d $name failed"
}

# Waits for the next job of the printer and prints its text (pdftotext -layout); $2 is the
# number of jobs it had before.
e2e_wait_print()
{
    local name=$1 before=$2 what=$3 deadline=$((SECONDS + E2E_DEADLINE)) pdf
    while :; do
        pdf=$(ls -v "$E2E_CUPS/$name"/job-*.pdf 2>/dev/null | tail -n 1)
        if [ -n "$pdf" ] && (($(e2e_jobs "$name") > before)); then
            pdftotext -layout "$pdf" - && return 0
        fi
        ((SECONDS < deadline)) || e2e_fail "no print of $what on $name within $E2E_DEADLINE s"
        sleep 0.1
    done
}

e2e_jobs()
{
    local files=("$E2E_CUPS/$1"/job-*.pdf)
    [ -e "${files[0]}" ] && echo "${#files[@]}" || echo 0
}
