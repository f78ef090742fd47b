# What a Release build, as the Debian package and the Windows zip are made, adds to the compiler's
# own Release flags: the build's folders mapped away, so that the same sources built anywhere give
# the same bytes; and for Windows, a program without its symbols, whose header carries the time
# of the release (cmake/release.cmake) rather than of the link.
if(NOT MSVC)
    add_compile_options("$<$<CONFIG:Release>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
        "$<$<CONFIG:Release>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
endif()
if(MINGW)
    add_link_options($<$<CONFIG:Release>:-s>)
    # ld stamps the header with SOURCE_DATE_EPOCH when that is set, else with the time of the link.
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${release_epoch})
endif()
