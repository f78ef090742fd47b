# Builds the program and its tests with sanitizers: SHUTDOWN_TIMER_SANITIZE=address,undefined for
# AddressSanitizer with UndefinedBehaviorSanitizer, or =thread for ThreadSanitizer (the two cannot
# share a build). Qt itself stays uninstrumented; scripts/sanitize.sh runs both configurations.
set(SHUTDOWN_TIMER_SANITIZE "" CACHE STRING
    "Sanitizers to build with: empty, address,undefined or thread")
set_property(CACHE SHUTDOWN_TIMER_SANITIZE PROPERTY STRINGS "" "address,undefined" "thread")

if(SHUTDOWN_TIMER_SANITIZE)
    if(MSVC)
        message(FATAL_ERROR "SHUTDOWN_TIMER_SANITIZE needs Clang or GCC")
    endif()
    set(known_sanitizers "^(address,undefined|undefined,address|address|undefined|thread)$")
    if(NOT SHUTDOWN_TIMER_SANITIZE MATCHES "${known_sanitizers}")
        message(FATAL_ERROR
            "SHUTDOWN_TIMER_SANITIZE=${SHUTDOWN_TIMER_SANITIZE}: use address,undefined or thread")
    endif()
    message(STATUS "Sanitizers: ${SHUTDOWN_TIMER_SANITIZE}")
    # Whole frame pointers give readable reports; a report of undefined behaviour ends the run
    # like any other, instead of scrolling past while the tests pass.
    set(sanitizer_flags -fsanitize=${SHUTDOWN_TIMER_SANITIZE} -fno-omit-frame-pointer
        -fno-sanitize-recover=all)
    add_compile_options(${sanitizer_flags})
    add_link_options(${sanitizer_flags})
endif()
