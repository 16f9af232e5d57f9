# veltro_add_test(name SOURCES a.cpp … [LIBS lib …] [DEFINES def …] [DEPENDS target …])
# One Qt Test program per subject, and one CTest test of the same name that runs it. CTest runs it
# offscreen, in Korea's time zone, with a fixed locale and a private home folder, so no test can touch
# the real application-support folder.
# The programs are linked into one executable per kind (veltro_tests_core, veltro_tests_services,
# veltro_tests_ui, after the layer they need): each program's main() is compiled under the name
# veltro_test_<name>, and the executable's own main() runs the program its first argument names, so
# `veltro_tests_core tst_json -v2` runs tst_json alone. A program still runs in a process of its own;
# only the build shares the moc step and the link. `cmake --build … --target <name>` builds its executable.
# DEFINES are given to the program's own sources; DEPENDS names targets it needs built first.
# Test lists are include()d from tests/CMakeLists.txt rather than added as subdirectories: every test
# target then lives in one binary folder, which Qt Test bakes into a define, so all tests can share
# one precompiled header. Sources are relative to the list file that names them.
# The private homes lie under a short folder in /tmp, named after the build folder: sockets made
# below them (the single-instance server, a browser's profile lock) must stay within the 107 bytes of
# a Unix socket's path wherever the clone lies. The fixture test veltro_test_homes makes them afresh
# before the tests that use them run.
string(SHA1 build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${build_hash}" 0 8 build_hash)
set(VELTRO_TEST_HOME /tmp/vt-${build_hash})

# How long a test may run before it counts as hung. Qt Test's watchdog (QTEST_FUNCTION_TIMEOUT, in
# milliseconds) ends a program whose test function runs past its bound and prints where it hung; with Qt 6.4
# it can time a run of several functions as one, so its bound leaves room for a whole program. The slowest
# program takes under a minute alone, and on a machine that other builds load (a load average of 20 on eight
# cores made a program 3.6 times slower) about four minutes: 900 s is over three times that again, and a
# real hang still ends within a quarter of an hour. CTest's own bound comes later, for a hang the watchdog
# does not see (before the first function, after the last, a program that is no Qt Test), so a hang in a
# test function ends with Qt's report of where it was.
set(VELTRO_TEST_FUNCTION_TIMEOUT 900)
set(VELTRO_TEST_TIMEOUT 1500)

function(veltro_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINES;DEPENDS" ${ARGN})
    set(sources)
    foreach(src IN LISTS ARG_SOURCES)
        list(APPEND sources ${CMAKE_CURRENT_LIST_DIR}/${src})
    endforeach()
    set(kind core)
    if("veltro_ui" IN_LIST ARG_LIBS)
        set(kind ui)
    elseif("veltro_services" IN_LIST ARG_LIBS)
        set(kind services)
    endif()
    set(exe veltro_tests_${kind})
    if(NOT TARGET ${exe})
        add_executable(${exe} ${CMAKE_CURRENT_BINARY_DIR}/${exe}_main.cpp)
        # Each test file keeps its own file-local helpers: the tests compile one file at a time.
        set_target_properties(${exe} PROPERTIES UNITY_BUILD OFF)
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${exe}_main.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        if(kind STREQUAL "ui")
            target_link_libraries(${exe} PRIVATE veltro_test_support_ui)
            target_precompile_headers(${exe} REUSE_FROM veltro_test_support_ui)
        elseif(kind STREQUAL "services")
            target_link_libraries(${exe} PRIVATE veltro_test_support veltro_services)
            target_precompile_headers(${exe} REUSE_FROM veltro_test_pch_services)
        else()
            target_link_libraries(${exe} PRIVATE veltro_test_support)
            target_precompile_headers(${exe} REUSE_FROM veltro_test_support)
        endif()
        veltro_skip_pch_for_moc(${exe})
        set_property(GLOBAL APPEND PROPERTY VELTRO_TEST_EXECUTABLES ${exe})
    endif()
    target_sources(${exe} PRIVATE ${sources})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS})
    set(program_sources ${sources})
    list(FILTER program_sources INCLUDE REGEX "\\.cpp$")
    veltro_moc_test_sources(${exe} ${program_sources})
    set_property(SOURCE ${program_sources} APPEND PROPERTY COMPILE_DEFINITIONS main=veltro_test_${name} ${ARG_DEFINES})
    if(ARG_DEPENDS)
        add_dependencies(${exe} ${ARG_DEPENDS})
    endif()
    set_property(GLOBAL APPEND PROPERTY VELTRO_TESTS_${exe} ${name})
    add_custom_target(${name})
    add_dependencies(${name} ${exe})

    add_test(NAME ${name} COMMAND ${exe} ${name})
    set(home ${VELTRO_TEST_HOME}/${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${VELTRO_TEST_TIMEOUT}
        ENVIRONMENT_MODIFICATION "QTEST_FUNCTION_TIMEOUT=set:${VELTRO_TEST_FUNCTION_TIMEOUT}000;HOME=set:${home};XDG_DATA_HOME=set:${home}/share;XDG_CONFIG_HOME=set:${home}/config;XDG_CACHE_HOME=set:${home}/cache;XDG_RUNTIME_DIR=set:${home}/run;TMPDIR=set:${home}/tmp;QT_QPA_PLATFORM=set:offscreen;QT_FONT_DPI=set:96;TZ=set:Asia/Seoul;LANG=set:C.UTF-8;LC_ALL=set:C.UTF-8;LANGUAGE=set:;ASAN_OPTIONS=set:detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=set:print_stacktrace=1:halt_on_error=1")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED veltro_test_homes)
    set_property(GLOBAL APPEND PROPERTY VELTRO_TEST_NAMES ${name})
endfunction()

# A test program declares its test class in its own .cpp and includes "<file>.moc" at the end. Its
# moc output depends on that file alone, so moc is run on it without the include path: with it, moc
# read every header the test includes (the JSON library, most of Qt) only to write the same output,
# 2-3 s of processor time per test program. Other sources are left to AUTOMOC.
function(veltro_moc_test_sources exe)
    set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${exe}_moc)
    foreach(src IN LISTS ARGN)
        get_filename_component(base ${src} NAME_WE)
        file(STRINGS ${src} moc_include REGEX "^#include \"${base}\\.moc\"")
        if(NOT moc_include)
            continue()
        endif()
        add_custom_command(OUTPUT ${moc_dir}/${base}.moc
            COMMAND Qt6::moc -o ${moc_dir}/${base}.moc ${src}
            DEPENDS ${src} Qt6::moc
            COMMENT "moc ${base}.cpp" VERBATIM)
        target_sources(${exe} PRIVATE ${moc_dir}/${base}.moc)
        set_source_files_properties(${src} PROPERTIES SKIP_AUTOMOC ON)
        # A build folder from before this rule keeps AUTOMOC's old copy, which comes first on the include path.
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${exe}_autogen/include/${base}.moc)
    endforeach()
    target_include_directories(${exe} PRIVATE ${moc_dir})
endfunction()

# Call once, after every test is added: writes each executable's main() and adds the fixture that
# makes the private homes.
function(veltro_finish_tests)
    get_property(executables GLOBAL PROPERTY VELTRO_TEST_EXECUTABLES)
    foreach(exe IN LISTS executables)
        get_property(programs GLOBAL PROPERTY VELTRO_TESTS_${exe})
        set(VELTRO_TEST_DECLARATIONS "")
        set(VELTRO_TEST_TABLE "")
        foreach(program IN LISTS programs)
            string(APPEND VELTRO_TEST_DECLARATIONS "int veltro_test_${program}(int argc, char* argv[]);\n")
            string(APPEND VELTRO_TEST_TABLE "    {\"${program}\", &veltro_test_${program}},\n")
        endforeach()
        configure_file(${CMAKE_SOURCE_DIR}/cmake/test_main.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/${exe}_main.cpp @ONLY)
    endforeach()

    get_property(names GLOBAL PROPERTY VELTRO_TEST_NAMES)
    string(JOIN "," names ${names})
    add_test(NAME veltro_test_homes COMMAND ${CMAKE_COMMAND} -DROOT=${VELTRO_TEST_HOME} -DNAMES=${names}
        -P ${CMAKE_SOURCE_DIR}/cmake/make_test_homes.cmake)
    set_tests_properties(veltro_test_homes PROPERTIES FIXTURES_SETUP veltro_test_homes)
endfunction()
