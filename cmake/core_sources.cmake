# The sources of the core, standard C++ with no toolkit, layer by layer: the text and number
# reading; the settings text and file; a turn's decision, the set arithmetic, the ticker thread
# and the shutdown command.
# Shared by the program's builds on every system and by the fuzz target's own project, which also
# use core_include_folders and core_libraries, the system's libraries that these sources need.
set(core_source_root ${CMAKE_CURRENT_LIST_DIR}/..)
set(core_sources
    ${core_source_root}/text/decimal_text.cpp
    ${core_source_root}/text/text_encoding.cpp
    ${core_source_root}/text/unicode_properties.cpp
    ${core_source_root}/text/utf16.cpp
    ${core_source_root}/text/whole_number.cpp
    ${core_source_root}/settings/settings_file.cpp
    ${core_source_root}/settings/settings_store.cpp
    ${core_source_root}/countdown/line_selection.cpp
    ${core_source_root}/countdown/postponement.cpp
    ${core_source_root}/countdown/set_action.cpp
    ${core_source_root}/countdown/shutdown_clock.cpp
    ${core_source_root}/countdown/shutdown_request.cpp
    ${core_source_root}/countdown/status_line.cpp
    ${core_source_root}/countdown/ticker.cpp
    ${core_source_root}/countdown/warning.cpp
)

# What differs from one system to the next: the shutdown command, how the command processor is
# started, the local time, where the program's log goes, and the file calls under the settings
# store. A port to another system adds its branch here, with its own files for the same headers
# (HACKING.md, "The layers").
if(WIN32)
    list(APPEND core_sources
        ${core_source_root}/countdown/shutdown_command_windows.cpp
        ${core_source_root}/countdown/command_processor_windows.cpp
        ${core_source_root}/countdown/local_time_windows.cpp
        ${core_source_root}/text/diagnostic_line_windows.cpp
        ${core_source_root}/text/windows_error.cpp
        ${core_source_root}/text/windows_path.cpp
        ${core_source_root}/settings/plain_file_windows.cpp)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(APPEND core_sources
        ${core_source_root}/countdown/shutdown_command_linux.cpp
        ${core_source_root}/countdown/command_processor_posix.cpp
        ${core_source_root}/countdown/local_time_posix.cpp
        ${core_source_root}/text/diagnostic_line_posix.cpp
        ${core_source_root}/settings/plain_file_posix.cpp
        ${core_source_root}/settings/kept_properties_linux.cpp)
    # A save copies the replaced settings file's access control list with libacl and its extended
    # attributes with libattr (libacl1-dev and libattr1-dev, from scripts/install-deps.sh).
    find_path(acl_headers acl/libacl.h REQUIRED)
    find_path(attr_headers attr/libattr.h REQUIRED)
    find_library(acl_library acl REQUIRED)
    find_library(attr_library attr REQUIRED)
    set(core_include_folders ${acl_headers} ${attr_headers})
    set(core_libraries ${acl_library} ${attr_library})
else()
    message(FATAL_ERROR "The program is built and tested on Linux and Windows only, not on "
        "${CMAKE_SYSTEM_NAME}: a port adds its own files for the system (see HACKING.md)")
endif()
