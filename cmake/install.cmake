# The program and its assets folder go side by side in a folder of their own; on Linux a symbolic
# link puts the program on the PATH, and a desktop entry, icons, a manual page and AppStream
# metadata put it in the menus, in man and in software centres.
#
# Every destination is relative, so the whole installation follows the prefix and DESTDIR in force
# when the install runs (cmake --install --prefix, -DCMAKE_INSTALL_PREFIX=, DESTDIR), whatever
# prefix the build was configured with.
include(GNUInstallDirs)

# lib, not the system's library folder (lib/x86_64-linux-gnu on Debian): the program is no
# library, and a program's private folder belongs in lib/<package>.
set(program_folder lib/shutdown-timer)
install(TARGETS shutdown-timer RUNTIME DESTINATION ${program_folder})
install(FILES ${asset_files} DESTINATION ${program_folder}/assets)

if(UNIX AND NOT APPLE)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
        message(FATAL_ERROR "CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR}: give it relative to "
            "the prefix, so that the link on the PATH finds the program in any prefix")
    endif()
    # The link is made here in the build tree and installed as it stands, so CMake itself puts it
    # under the prefix in force; its target is relative, so it holds in any prefix.
    file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${program_folder}/shutdown-timer)
    set(link_folder ${PROJECT_BINARY_DIR}/link)
    file(MAKE_DIRECTORY ${link_folder})
    file(CREATE_LINK ${link_target} ${link_folder}/shutdown-timer SYMBOLIC)
    install(FILES ${link_folder}/shutdown-timer DESTINATION ${CMAKE_INSTALL_BINDIR})

    include(cmake/linux_metadata.cmake)
    set(documents ${CMAKE_INSTALL_DATADIR}/doc/shutdown-timer)
    install(FILES packaging/linux/shutdown-timer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/linux/shutdown-timer.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
    install(FILES packaging/linux/shutdown-timer-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME shutdown-timer.png)
    install(FILES ${metainfo_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES packaging/linux/copyright ${changelog} DESTINATION ${documents})
endif()
