# The files that describe the program to a Linux system, made in the build tree: the manual page
# and the AppStream metadata, with the version from project() and the release date
# (cmake/release.cmake), and the compressed changelog. Sets manual_page, metainfo_file and
# changelog to the files to install.

# The component's ID, the reverse of the home page's domain: software centres know the program by
# it, so it stays the same from one release to the next.
set(appstream_id example.c_seed_55444fdb.shutdown_timer)
# The home page serves packaging/linux/screenshot.png of each release at this address.
set(screenshot_url ${PROJECT_HOMEPAGE_URL}/screenshots/${PROJECT_VERSION}/window.png)

set(metadata_folder ${PROJECT_BINARY_DIR}/packaging)
set(metainfo_file ${metadata_folder}/${appstream_id}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/shutdown-timer.metainfo.xml.in
    ${metainfo_file} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/shutdown-timer.1.in
    ${metadata_folder}/shutdown-timer.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/changelog ${metadata_folder}/changelog
    COPYONLY)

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
