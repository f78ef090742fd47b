# Generates the Unicode table afresh and fails when it differs from the committed one.
execute_process(COMMAND ${PYTHON} ${GENERATOR} /usr/share/unicode ${FRESH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${FRESH} RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "${COMMITTED} is not what scripts/generate-unicode-tables.py makes of "
        "/usr/share/unicode: run the script and commit the result")
endif()
