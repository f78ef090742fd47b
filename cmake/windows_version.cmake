# What the Windows program's resources take its version from, made in the build tree: a header
# with the version of project() and the copyright of packaging/linux/copyright for its version
# information, and its manifest with the same version, so that each stays in one place. Sets
# version_info_folder to the folder that holds both.
# Windows gives every version four numbers.
set(version_parts)
foreach(part IN ITEMS MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        list(APPEND version_parts 0)
    else()
        list(APPEND version_parts ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN version_parts , version_numbers)
list(JOIN version_parts . manifest_version)

file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/linux/copyright copyright REGEX "^Copyright: "
    LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright: " "" copyright "${copyright}")

set(version_info_folder ${PROJECT_BINARY_DIR}/packaging/windows)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version_info.h.in
    ${version_info_folder}/version_info.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/win32/shutdown-timer.manifest.in
    ${version_info_folder}/shutdown-timer.manifest @ONLY)
