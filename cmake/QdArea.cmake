# One object library per top-level folder; all of them end up in libApp.so.
# Sources are picked up by glob so that adding a file needs no edit here.

set(QD_PCH_HEADERS
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QByteArray> <QtCore/QPointer> <QtCore/QDebug>
    <nlohmann/json.hpp> <qcoro/qcorotask.h>
    <memory> <functional> <optional> <vector> <string> <string_view>)

function(qd_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# qd_add_area(<folder> [DEPS <targets...>] [EXCLUDE <subfolders...>])
# EXCLUDE names subfolders built as targets of their own (e.g. a module loaded at run time).
function(qd_add_area area)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER srcs EXCLUDE REGEX "/tests/")
    foreach(sub IN LISTS ARG_EXCLUDE)
        list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
    endforeach()
    add_library(qd_${area} OBJECT ${srcs})
    set_target_properties(qd_${area} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(qd_${area} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(qd_${area} PUBLIC ${ARG_DEPS})
    target_precompile_headers(qd_${area} PRIVATE ${QD_PCH_HEADERS})
    qd_warnings(qd_${area})
endfunction()

# qd_add_module(<name> <source> LIBS <libraries...> [INCLUDES <system include folders...>]): a module
# loaded at run time through plat::resolveAppModule, written beside the application library and
# built with the target qd_modules.
function(qd_add_module name source)
    cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
    add_library(${name} MODULE ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(ARG_INCLUDES)
        target_include_directories(${name} SYSTEM PRIVATE ${ARG_INCLUDES})
    endif()
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    qd_warnings(${name})
    add_dependencies(qd_modules ${name})
endfunction()

# qd_add_tests(<folder> [NAME <name>]): one test executable per folder, <name>_tests (the folder's
# name by default), built from <folder>/tests/*.cpp. NAME serves an area in a nested folder.
function(qd_add_tests folder)
    cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
    set(area ${folder})
    if(ARG_NAME)
        set(area ${ARG_NAME})
    endif()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${folder}/tests/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/tests/*.h)
    if(NOT srcs)
        return()
    endif()
    add_executable(${area}_tests ${srcs})
    target_link_libraries(${area}_tests PRIVATE App qd_testing GTest::gtest GTest::gmock)
    # The modules the application library loads on first use sit beside it.
    add_dependencies(${area}_tests qd_modules)
    target_precompile_headers(${area}_tests PRIVATE ${QD_PCH_HEADERS} <gtest/gtest.h>
        ${PROJECT_SOURCE_DIR}/testing/qt_printers.h)
    qd_warnings(${area}_tests)
    gtest_discover_tests(${area}_tests
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QD_BUILD_DIR=${PROJECT_BINARY_DIR}"
        DISCOVERY_TIMEOUT 60)
endfunction()
