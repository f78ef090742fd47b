# The Debian package, made by CPack's DEB generator from the install rules; scripts/package-deb.sh
# builds it. The version is project()'s; the dependencies are what dpkg-shlibdeps finds the
# program linked against. On Windows, the zip (cmake/windows_zip.cmake).
if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME shutdown-timer)
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_PACKAGE_CONTACT
        "Seed 55444fdb maintainers <maintainers@users.noreply.c-seed-55444fdb.example>")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "countdown timer that shuts the computer down")
    set(CPACK_PACKAGE_DESCRIPTION [[
A small desktop timer: type hours and minutes, click the set button, and
the status line counts the seconds down. At zero the program asks the
desktop's session manager (KDE Plasma, GNOME, MATE, Cinnamon, Xfce) to
power the computer off, as the desktop's own menu does; elsewhere it runs
systemctl poweroff, or shutdown -h now where systemd is missing. Closing
the window always stops the countdown.

The last duration set is kept in the file 关机.txt in the working
directory. The window's texts are Chinese.]])
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The window's Chinese texts need a CJK font; any will do, so it is no hard dependency. Qt's
    # Wayland plugin lets the window run natively in a Wayland session; X serves without it.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-wayland")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    set(CPACK_STRIP_FILES ON)
    # CPack stamps the files and archives in the package with SOURCE_DATE_EPOCH when that is set:
    # the release's time (cmake/release.cmake), so that the same sources give the same package.
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_release_time.cmake)
    file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE}
        CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})\n")
    include(CPack)
endif()
if(WIN32)
    include(cmake/windows_zip.cmake)
endif()
