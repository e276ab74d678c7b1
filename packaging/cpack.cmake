# The Debian packages (`make package`), installed under /usr:
#   build/velmorin_<version>_amd64.deb        the cash desk (component desk)
#   build/velmorin-agent_<version>_amd64.deb  a customer PC's agent and window (component agent)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL desk agent)
set(CPACK_PACKAGE_NAME velmorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELMORIN_MAKER_NAME} <${VELMORIN_MAKER_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${VELMORIN_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Each description's first line is the package's synopsis.

set(CPACK_DEBIAN_DESK_PACKAGE_NAME velmorin)
# Loaded at run time, so invisible to dpkg-shlibdeps: the platform plugins (Debian 12 ships xcb
# and offscreen in libqt6gui6, qt6-qpa-plugins holds only VNC), the SVG image plugin that draws
# the menus' icons, Qt's Czech texts of the standard buttons, and the receipt's typeface.
set(CPACK_DEBIAN_DESK_PACKAGE_DEPENDS
    "libqt6gui6 (>= 6.4), libqt6svg6, qt6-translations-l10n, fonts-liberation")
set(CPACK_DEBIAN_DESK_DESCRIPTION "cash desk of a small internet café
Velmorin is the cash desk of a small internet café, run by the staff at the
counter. It times the internet session of every customer station and prices
it by the café's tariff, puts goods from the price list on a station's account
or on the direct-sale account, and settles an account in one dialog with
discounts, rounding to half units, VAT and the change due.
.
Every settlement is appended to a text journal and a CSV journal, and open
accounts survive a crash or a shutdown. Staff log on with a name and a
password. The interface is in Czech.")

set(CPACK_DEBIAN_AGENT_PACKAGE_NAME velmorin-agent)
set(CPACK_DEBIAN_AGENT_PACKAGE_SECTION admin)
# deb-systemd-helper in the maintainer scripts; the login manager and the system bus it locks
# through; a typeface for the X11 lock's text.
set(CPACK_DEBIAN_AGENT_PACKAGE_DEPENDS
    "libqt6gui6 (>= 6.4), init-system-helpers (>= 1.50), dbus, systemd, fonts-liberation")
set(CPACK_DEBIAN_AGENT_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/agent/postinst ${PROJECT_SOURCE_DIR}/packaging/agent/prerm
    ${PROJECT_SOURCE_DIR}/packaging/agent/postrm ${PROJECT_SOURCE_DIR}/packaging/agent/conffiles)
set(CPACK_DEBIAN_AGENT_DESCRIPTION "station agent for the Velmorin internet café cash desk
Installed on each customer PC of the café, the agent is paired once with the
counter's cash desk and then locks and unlocks the PC's desktop session as
the counter's sessions start and end, over a TLS link that both sides
authenticate. It locks through the system's login manager, or with a
full-screen lock window on an X11 desktop without a lock screen.
.
A small window in the customer's session shows the time and the amount of the
running session and the counter's messages.")
include(CPack)
