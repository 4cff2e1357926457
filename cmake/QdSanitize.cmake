# QD_SANITIZE and QD_FUZZ: compile and link flags for every target of the build.

if(QD_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QD_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(QD_SANITIZE_FLAGS "")
if(QD_SANITIZE)
    string(REPLACE " " "" QD_SANITIZE "${QD_SANITIZE}")
    set(QD_SANITIZE_FLAGS -fsanitize=${QD_SANITIZE} -fno-omit-frame-pointer)
    if(QD_SANITIZE MATCHES "undefined")
        # A finding fails the test instead of scrolling past in its output.
        list(APPEND QD_SANITIZE_FLAGS -fno-sanitize-recover=undefined)
    endif()
endif()
if(QD_FUZZ)
    # Coverage feedback for the fuzzer in everything the targets call; the targets add the driver.
    list(APPEND QD_SANITIZE_FLAGS -fsanitize=fuzzer-no-link)
    if(NOT QD_SANITIZE)
        list(APPEND QD_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer)
    endif()
    # clang 14 cannot assemble the function-type check's prologue data beside the coverage tables
    # in coroutine code ("Cannot represent a difference across sections"); the other checks stay.
    list(APPEND QD_SANITIZE_FLAGS -fno-sanitize=function)
endif()
if(QD_SANITIZE_FLAGS)
    add_compile_options(${QD_SANITIZE_FLAGS})
    add_link_options(${QD_SANITIZE_FLAGS})
endif()
