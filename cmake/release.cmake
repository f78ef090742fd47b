# The release that these sources make, from the top entry of packaging/linux/changelog: it must be
# of project()'s version, and its trailer's date is the release date. Sets release_date, as ISO
# 8601 for the metadata and the manual page, and release_epoch, the same moment in seconds since
# 1970 UTC: every time stamp that a build writes into what it ships (the Windows program's header,
# the zip, the Debian package) is this one, so that the same sources give the same bytes.

# Days from 1970-01-01 to a date of the Gregorian calendar (H. Hinnant's days_from_civil).
function(days_since_1970 year month day result)
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
        "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    set(${result} ${days} PARENT_SCOPE)
endfunction()

# Reads the top entry's version and the RFC 5322 date of its trailer ("Fri, 18 Dec 2026
# 16:50:00 +0000").
function(read_release changelog_file)
    file(STRINGS ${changelog_file} top LIMIT_COUNT 1)
    if(NOT top MATCHES "^shutdown-timer \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "The first entry of ${changelog_file} is '${top}': "
            "add an entry for version ${PROJECT_VERSION} at the top")
    endif()
    file(STRINGS ${changelog_file} trailer REGEX "^ -- " LIMIT_COUNT 1)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(date_pattern ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(time_pattern "([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    if(trailer MATCHES "${date_pattern}${time_pattern}")
        list(FIND months ${CMAKE_MATCH_2} month_index)
    endif()
    if(NOT DEFINED month_index OR month_index EQUAL -1)
        message(FATAL_ERROR "No date in '${trailer}', the trailer of ${changelog_file}'s top entry")
    endif()
    math(EXPR month "${month_index} + 1")
    math(EXPR day "${CMAKE_MATCH_1}")
    set(year ${CMAKE_MATCH_3})
    days_since_1970(${year} ${month} ${day} days)
    math(EXPR offset "${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60")
    math(EXPR epoch "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 \
        + ${CMAKE_MATCH_6} - (${CMAKE_MATCH_7}${offset})")
    foreach(part IN ITEMS month day)
        if(${part} LESS 10)
            set(${part} 0${${part}})
        endif()
    endforeach()
    set(release_date ${year}-${month}-${day} PARENT_SCOPE)
    set(release_epoch ${epoch} PARENT_SCOPE)
endfunction()

read_release(${PROJECT_SOURCE_DIR}/packaging/linux/changelog)
