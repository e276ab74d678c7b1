#!/usr/bin/env bash
# The administrator opens the settings from "Možnosti ..." and creates an account in "Správa
# uživatelů", gives it a password and closes; users.dat is written. After a restart the new
# account logs on with that password as an ordinary user: "Možnosti ..." and "Správa uživatelů"
# stay closed to it, while "O aplikaci ..." opens and Escape closes it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

SETTINGS_TITLE='Možnosti nastavení'
USERS_TITLE='Správa uživatelů'
# Points within the windows, from the top-left corner of each: the "Nastavení" menu on the menu
# bar, its two entries in the menu, and the user dialog's "Vytvořit" button and password field.
SETTINGS_MENU=(80 10)
OPTIONS_ENTRY=(30 12)
USERS_ENTRY=(30 36)
NEW_USER_BUTTON=(271 240)
PASSWORD_FIELD=(320 154)

# Opens the "Nastavení" menu of the main window and clicks an entry; prints the menu's id.
choose_settings_entry()
{
    local entry_x=$1 entry_y=$2 menu
    e2e_click "$E2E_MAIN" "${SETTINGS_MENU[@]}"
    menu=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "Nastavení menu")
    e2e_click "$menu" "$entry_x" "$entry_y"
    echo "$menu"
}

# No window titled $1 comes up within a second.
expect_no_window()
{
    local deadline=$((SECONDS + 1))
    while ((SECONDS <= deadline)); do
        [ -z "$(e2e_windows "$1")" ] || e2e_fail "\"$1\" opened for an ordinary user"
        sleep 0.1
    done
}

e2e_fresh
e2e_step "the administrator opens the settings and closes them"
e2e_start_and_logon cashdesk
choose_settings_entry "${OPTIONS_ENTRY[@]}" >/dev/null
settings=$(e2e_wait_window "$SETTINGS_TITLE")
e2e_close_button "$settings"
e2e_wait_gone "$settings" "the settings dialog"

e2e_step "the administrator creates an account with a password"
choose_settings_entry "${USERS_ENTRY[@]}" >/dev/null
users=$(e2e_wait_window "$USERS_TITLE")
e2e_click "$users" "${NEW_USER_BUTTON[@]}"
e2e_click "$users" "${PASSWORD_FIELD[@]}"
e2e_keys "$users" ctrl+a t a j n e 7
e2e_close_button "$users"
e2e_wait_gone "$users" "the user dialog"
e2e_expect_file "$E2E_WORK/users.dat" users.dat
# Two accounts of 84 bytes after the count.
[ "$(stat -c %s "$E2E_WORK/users.dat")" -eq $((4 + 2 * 84)) ] ||
    e2e_fail "users.dat does not hold two accounts"
e2e_close_button "$E2E_MAIN"
e2e_keys "$(e2e_wait_new_window cashdesk "$E2E_MAIN" "closing question")" Return
e2e_expect_exit0 cashdesk

e2e_step "the new account logs on as an ordinary user"
e2e_start cashdesk
logon=$(e2e_wait_window "$LOGON_TITLE")
# From the password field back to the account list, on to "Nový uživatel", then the password.
e2e_keys "$logon" shift+Tab Down Return t a j n e 7 Return
E2E_MAIN=$(e2e_wait_window "$MAIN_TITLE")

menu=$(choose_settings_entry "${OPTIONS_ENTRY[@]}")
expect_no_window "$SETTINGS_TITLE"
e2e_click "$menu" "${USERS_ENTRY[@]}"
expect_no_window "$USERS_TITLE"
e2e_keys "$menu" Escape
e2e_wait_gone "$menu" "the Nastavení menu"

e2e_step "the ordinary user opens the about dialog; Escape closes it"
# "Nápo&věda": Alt+V opens the help menu, Return takes its only entry.
e2e_keys "$E2E_MAIN" alt+v
menu=$(e2e_wait_new_window cashdesk "$E2E_MAIN" "Nápověda menu")
e2e_keys "$menu" Return
about=$(e2e_wait_window "O aplikaci Velmorin - verze .*")
e2e_keys "$about" Escape
e2e_wait_gone "$about" "the about dialog"

e2e_close_button "$E2E_MAIN"
e2e_keys "$(e2e_wait_new_window cashdesk "$E2E_MAIN" "closing question")" Return
e2e_expect_exit0 cashdesk

echo PASS
