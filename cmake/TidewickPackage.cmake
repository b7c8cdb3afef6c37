# The Debian package: `cpack --config BUILD/CPackConfig.cmake` (scripts/package.sh) packs what
# `cmake --install` lays out, under /usr. dpkg-shlibdeps finds the libraries the programs link; the
# rest are what they load or start at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Fenlow)
set(CPACK_PACKAGE_CONTACT "Fenlow <${TIDEWICK_SUPPORT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep folders tidy with rules checked on a schedule")
set(CPACK_PACKAGE_DESCRIPTION
    "Tidewick keeps a list of watched folders, each with rules: an item was not
modified for some time, or its name is, contains, starts with or ends with a
text. Items that meet them go to the Trash or into a folder of your choice.
A checking client started by cron applies the rules on the schedule you pick,
records what it moved so the last check can be put back, and never overwrites
a file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_STRIP_COMMAND ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/TidewickStripNotes.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TIDEWICK_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# cron runs the checking client and its crontab command takes the schedule; the client finds the
# desktop session's bus for its notifications; Qt loads the display plugins and the SVG image
# plugin (the window's icon) without linking them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "cron, dbus, qt6-qpa-plugins, libqt6svg6")
# A Wayland session, and Qt's own translations of the standard buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
