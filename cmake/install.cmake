# The program and its assets folder go side by side in a folder of their own; on Linux a symbolic
# link puts the program on the PATH, and a desktop entry and icon put it in the menus.
include(GNUInstallDirs)

set(program_folder ${CMAKE_INSTALL_LIBDIR}/shutdown-timer)
install(TARGETS shutdown-timer RUNTIME DESTINATION ${program_folder})
install(FILES ${asset_files} DESTINATION ${program_folder}/assets)

if(UNIX AND NOT APPLE)
    file(RELATIVE_PATH link_target ${CMAKE_INSTALL_FULL_BINDIR}
        ${CMAKE_INSTALL_FULL_LIBDIR}/shutdown-timer/shutdown-timer)
    install(CODE "
        set(link \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/shutdown-timer\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}\")
        message(STATUS \"Installing: \${link} -> ${link_target}\")
        file(CREATE_LINK \"${link_target}\" \"\${link}\" SYMBOLIC)
    ")
    install(FILES packaging/linux/shutdown-timer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/linux/shutdown-timer.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
    install(FILES packaging/linux/shutdown-timer-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME shutdown-timer.png)
endif()
