# The Debian package (`make package`): build/velmorin_<version>_amd64.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELMORIN_MAKER_NAME} <${VELMORIN_MAKER_EMAIL}>")
# The summary is the synopsis line; the description follows it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cash desk of a small internet café")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to dpkg-shlibdeps: the platform plugins (Debian 12 ships xcb
# and offscreen in libqt6gui6, qt6-qpa-plugins holds only VNC) and Qt's Czech texts of the
# standard buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6gui6 (>= 6.4), qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmorin is the cash desk of a small internet café, run by the staff at the
counter. It times the internet session of every customer station and prices
it by the café's tariff, puts goods from the price list on a station's account
or on the direct-sale account, and settles an account in one dialog with
discounts, rounding to half units, VAT and the change due.
.
Every settlement is appended to a text journal and a CSV journal, and open
accounts survive a crash or a shutdown. Staff log on with a name and a
password. The interface is in Czech.")
include(CPack)
