# The zip that Windows users download, shutdown-timer-<version>-windows-x64.zip in the build
# folder: shutdown-timer/ with the program, its assets folder and a README.txt. Every entry carries
# the release's time (cmake/release.cmake), so that the same sources give the same bytes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# In UTF-8 with a byte-order mark and CRLF line ends, which every Notepad reads rightly.
set(windows_readme ${PROJECT_BINARY_DIR}/packaging/windows/README.txt)
string(ASCII 239 187 191 byte_order_mark)
file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in readme_template)
file(CONFIGURE OUTPUT ${windows_readme} CONTENT "${byte_order_mark}${readme_template}" @ONLY
    NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in)

set(windows_zip ${PROJECT_BINARY_DIR}/shutdown-timer-${PROJECT_VERSION}-windows-x64.zip)
set(zip_entries
    shutdown-timer/shutdown-timer.exe=$<TARGET_FILE:shutdown-timer>
    shutdown-timer/README.txt=${windows_readme})
foreach(asset IN LISTS asset_files)
    get_filename_component(asset_name ${asset} NAME)
    list(APPEND zip_entries shutdown-timer/assets/${asset_name}=${asset})
endforeach()
add_custom_command(OUTPUT ${windows_zip}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/windows/make_zip.py
        ${windows_zip} ${release_epoch} ${zip_entries}
    DEPENDS shutdown-timer ${windows_readme} ${asset_files}
        ${PROJECT_SOURCE_DIR}/packaging/windows/make_zip.py
    VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${windows_zip})
