# The sources of the pure core, shared by the program's build and the fuzz target's own project.
set(core_source_root ${CMAKE_CURRENT_LIST_DIR}/..)
set(core_sources
    ${core_source_root}/countdown/whole_number.cpp
    ${core_source_root}/countdown/status_line.cpp
    ${core_source_root}/countdown/set_action.cpp
    ${core_source_root}/settings/settings_file.cpp
)
