# The files that describe the program to a Linux system, made in the build tree: the manual page
# and the AppStream metadata, with the version from project() and the release date from the top
# entry of the changelog, and the compressed changelog. Sets manual_page, metainfo_file and
# changelog to the files to install.

# The component's ID, the reverse of the home page's domain: software centres know the program by
# it, so it stays the same from one release to the next.
set(appstream_id example.c_seed_55444fdb.shutdown_timer)
# The home page serves packaging/linux/screenshot.png of each release at this address.
set(screenshot_url ${PROJECT_HOMEPAGE_URL}/screenshots/${PROJECT_VERSION}/window.png)

# Checks that the top entry of a Debian changelog is of this version, and sets release_date to
# the ISO 8601 date of that entry, from its trailer's RFC 5322 date ("Fri, 18 Dec 2026 ...").
function(read_release changelog_file)
    file(STRINGS ${changelog_file} top LIMIT_COUNT 1)
    if(NOT top MATCHES "^shutdown-timer \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "The first entry of ${changelog_file} is '${top}': "
            "add an entry for version ${PROJECT_VERSION} at the top")
    endif()
    file(STRINGS ${changelog_file} trailer REGEX "^ -- " LIMIT_COUNT 1)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        list(FIND months ${CMAKE_MATCH_2} month_index)
    endif()
    if(NOT DEFINED month_index OR month_index EQUAL -1)
        message(FATAL_ERROR "No date in '${trailer}', the trailer of ${changelog_file}'s top entry")
    endif()
    math(EXPR month "${month_index} + 1")
    math(EXPR day "${CMAKE_MATCH_1}")
    foreach(part IN ITEMS month day)
        if(${part} LESS 10)
            set(${part} 0${${part}})
        endif()
    endforeach()
    set(release_date ${CMAKE_MATCH_3}-${month}-${day} PARENT_SCOPE)
endfunction()

set(changelog_source ${PROJECT_SOURCE_DIR}/packaging/linux/changelog)
read_release(${changelog_source})

set(metadata_folder ${PROJECT_BINARY_DIR}/packaging)
set(metainfo_file ${metadata_folder}/${appstream_id}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/shutdown-timer.metainfo.xml.in
    ${metainfo_file} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/shutdown-timer.1.in
    ${metadata_folder}/shutdown-timer.1 @ONLY)
configure_file(${changelog_source} ${metadata_folder}/changelog COPYONLY)

# Compressed as Debian wants them: the most, and with no name or time stamp inside, so the same
# sources always give the same bytes.
set(manual_page ${metadata_folder}/shutdown-timer.1.gz)
set(changelog ${metadata_folder}/changelog.gz)
foreach(compressed IN ITEMS ${manual_page} ${changelog})
    string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9 --no-name --keep --force ${plain}
        DEPENDS ${plain}
        VERBATIM)
endforeach()
add_custom_target(linux_metadata ALL DEPENDS ${manual_page} ${changelog})
