# velamor_add_library(NAME DIR [EXCLUDE SUBDIR ...] [LIBS ...]): a library of every source
# below DIR, except those below the EXCLUDE folders (relative to DIR): static, or shared
# where VELAMOR_SHARED_LIBS asks for it. Resource files are not among them: they go
# through velamor_raster_resources.
function(velamor_add_library name dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
    foreach(sub ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "^${dir}/${sub}/")
    endforeach()
    add_library(${name} ${VELAMOR_LIBRARY_TYPE} ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# velamor_add_test_suite(NAME LABEL DIR [OWN_DISPLAY] [DISPLAY_SCREENS LIST] [TIMEOUT SECONDS]
# [LIBS ...]): one GoogleTest program of every test source in DIR, each test a ctest case
# carrying LABEL (limit 300 s unless TIMEOUT says otherwise). OWN_DISPLAY: each test
# process starts an X server of its own, for tests that show windows, grab the screen or
# move the pointer; DISPLAY_SCREENS gives that server's X screens ("1920x1080x24/800x600x24")
# instead of one of 1920 x 1080.
function(velamor_add_test_suite name label dir)
    cmake_parse_arguments(ARG "OWN_DISPLAY" "TIMEOUT;DISPLAY_SCREENS" "LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE velamor_testsupport ${ARG_LIBS})
    # The test support library's precompiled header: one for every test program.
    target_precompile_headers(${name} REUSE_FROM velamor_testsupport)
    set(environment "")
    if(ARG_OWN_DISPLAY AND ARG_DISPLAY_SCREENS)
        set(environment ENVIRONMENT VELAMOR_TEST_OWN_DISPLAY=${ARG_DISPLAY_SCREENS})
    elseif(ARG_OWN_DISPLAY)
        set(environment ENVIRONMENT VELAMOR_TEST_OWN_DISPLAY=1)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${label} TIMEOUT ${ARG_TIMEOUT} ${environment})
endfunction()
