# Generates the Unicode table afresh and fails when it differs from the committed one in anything
# but the version of the Unicode Character Database it was made from: a release's unicode-data may
# be newer (Debian 12 has 15.0, Debian 13 15.1) with the same digits and white space.
execute_process(COMMAND ${PYTHON} ${GENERATOR} /usr/share/unicode ${FRESH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed")
endif()

# The table's text with the version in its two stamps (the heading and unicode_tables_version)
# put as VERSION.
function(read_unstamped file variable)
    file(READ ${file} text)
    string(REGEX REPLACE "// [0-9]+\\.[0-9]+\\.[0-9]+ \\(UnicodeData" "// VERSION (UnicodeData"
        text "${text}")
    string(REGEX REPLACE "unicode_tables_version = \"[0-9]+\\.[0-9]+\\.[0-9]+\""
        "unicode_tables_version = \"VERSION\"" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

read_unstamped(${COMMITTED} committed)
read_unstamped(${FRESH} fresh)
if(NOT committed STREQUAL fresh)
    message(FATAL_ERROR "${COMMITTED} is not what scripts/generate-unicode-tables.py makes of "
        "/usr/share/unicode (its version aside): run the script and commit the result")
endif()
