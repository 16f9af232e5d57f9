# veltro_add_test(name SOURCES a.cpp … [LIBS lib …])
# One Qt Test executable per subject. CTest runs it offscreen, in Korea's time zone, with a fixed
# locale and a private home folder, so no test can touch the real application-support folder.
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

function(veltro_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(sources)
    foreach(src IN LISTS ARG_SOURCES)
        list(APPEND sources ${CMAKE_CURRENT_LIST_DIR}/${src})
    endforeach()
    add_executable(${name} ${sources})
    set(support veltro_test_support)
    set(services OFF)
    foreach(lib IN LISTS ARG_LIBS)
        if(lib STREQUAL "veltro_ui")
            set(support veltro_test_support_ui)
        elseif(lib STREQUAL "veltro_services")
            set(services ON)
        endif()
    endforeach()
    target_link_libraries(${name} PRIVATE ${support} ${ARG_LIBS})
    if(services AND support STREQUAL "veltro_test_support")
        target_precompile_headers(${name} REUSE_FROM veltro_test_pch_services)
    else()
        target_precompile_headers(${name} REUSE_FROM ${support})
    endif()
    veltro_skip_pch_for_moc(${name})
    add_test(NAME ${name} COMMAND ${name})
    set(home ${VELTRO_TEST_HOME}/${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT_MODIFICATION "HOME=set:${home};XDG_DATA_HOME=set:${home}/share;XDG_CONFIG_HOME=set:${home}/config;XDG_CACHE_HOME=set:${home}/cache;XDG_RUNTIME_DIR=set:${home}/run;TMPDIR=set:${home}/tmp;QT_QPA_PLATFORM=set:offscreen;QT_FONT_DPI=set:96;TZ=set:Asia/Seoul;LANG=set:C.UTF-8;LC_ALL=set:C.UTF-8;LANGUAGE=set:;ASAN_OPTIONS=set:detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=set:print_stacktrace=1:halt_on_error=1")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED veltro_test_homes)
    set_property(GLOBAL APPEND PROPERTY VELTRO_TEST_NAMES ${name})
endfunction()

# Call once, after every test is added.
function(veltro_add_test_homes)
    get_property(names GLOBAL PROPERTY VELTRO_TEST_NAMES)
    string(JOIN "," names ${names})
    add_test(NAME veltro_test_homes COMMAND ${CMAKE_COMMAND} -DROOT=${VELTRO_TEST_HOME} -DNAMES=${names}
        -P ${CMAKE_SOURCE_DIR}/cmake/make_test_homes.cmake)
    set_tests_properties(veltro_test_homes PROPERTIES FIXTURES_SETUP veltro_test_homes)
endfunction()
