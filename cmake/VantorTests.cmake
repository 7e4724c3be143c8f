# The GoogleTest suites: one executable per test folder, one CTest test per group of sources.

# vantor_add_test(<name> SOURCES ... DEPS ... [LABELS ...] [GUI [SCREEN <w>x<h>x<depth>]] [OWN_EXECUTABLE] [OPTIMISED])
#   A group of test sources, registered with CTest as <name>. The groups of one test folder are linked into one
#   executable, <folder>_suite (GUI groups into <folder>_gui_suite, groups labelled `threads` into
#   <folder>_threads_suite, so that a sanitizer pass over a label builds only what it runs, OPTIMISED groups into
#   <folder>_optimised_suite, so that a pass that leaves those heavy groups out compiles none of them), which
#   saves a link per group; the test <name> runs only the cases of its own sources. <name> itself is an object library of the
#   group's sources, so target_* calls on <name> after this call apply to them. GUI tests run under xvfb-run;
#   SCREEN gives them a fixed screen size instead of Xvfb's default.
#   A group that replaces process-wide functions (the global allocation functions, or the C library's through
#   vantor_audio_thread_calls) gets an executable of its own, <name>_suite: OWN_EXECUTABLE asks for one,
#   and a source that defines `operator new` gets one without asking.
#   Test sources compile unoptimised (see vantor_test_compile_settings); OPTIMISED keeps the build's optimisation
#   for a group whose own sources do heavy work (measures over every sample of long renders), which runs several
#   times slower unoptimised (in a sanitizer build, at the level of its DSP and engine libraries when those are
#   optimised). Such a group compiles without the precompiled header, which is made for the unoptimised sources:
#   a second one for a few groups would cost more than it saves.
function(vantor_add_test name)
    cmake_parse_arguments(ARG "GUI;OWN_EXECUTABLE;OPTIMISED" "SCREEN" "SOURCES;DEPS;LABELS" ${ARGN})

    set(own ${ARG_OWN_EXECUTABLE})
    if("vantor_audio_thread_calls" IN_LIST ARG_DEPS)
        set(own TRUE)
    endif()
    set(standalone FALSE)
    set(repoSources "")
    set(absoluteSources "")
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(absolute "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND absoluteSources "${absolute}")
        if(absolute MATCHES "\\.cpp$")
            file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
            list(APPEND repoSources "${relative}")
            file(STRINGS "${absolute}" replacements REGEX "^[a-z* ]*operator new *\\(")
            if(replacements)
                set(own TRUE)
            endif()
            file(STRINGS "${absolute}" windowSystem REGEX "^#include <X11/(X|extensions/)")
            if(windowSystem)
                set(standalone TRUE)
            endif()
        endif()
    endforeach()

    if(own)
        set(suite ${name}_suite)
    else()
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
        string(REPLACE "/" "_" suite "${folder}")
        if(ARG_GUI)
            string(APPEND suite "_gui")
        endif()
        if(ARG_OPTIMISED)
            string(APPEND suite "_optimised")
        endif()
        set(labels ${ARG_LABELS})
        list(SORT labels)
        foreach(label IN LISTS labels)
            string(APPEND suite "_${label}")
        endforeach()
        string(APPEND suite "_suite")
    endif()
    if(NOT TARGET ${suite})
        add_executable(${suite})
        set_property(TARGET ${suite} PROPERTY VANTOR_SUITE_SOURCES "")
        set_property(TARGET ${suite} PROPERTY VANTOR_SUITE_GROUPS "")
        cmake_language(EVAL CODE "cmake_language(DEFER CALL vantor_merge_test_groups [[${suite}]])")
    endif()
    set_property(TARGET ${suite} APPEND PROPERTY VANTOR_SUITE_GROUPS ${name})

    # A helper source that several groups of one executable list (a fixture) is compiled once, with the first.
    get_property(seen TARGET ${suite} PROPERTY VANTOR_SUITE_SOURCES)
    set(ownSources "")
    foreach(absolute IN LISTS absoluteSources)
        if(NOT absolute IN_LIST seen)
            list(APPEND ownSources "${absolute}")
        endif()
    endforeach()
    set_property(TARGET ${suite} APPEND PROPERTY VANTOR_SUITE_SOURCES ${ownSources})

    add_library(${name} OBJECT ${ownSources})
    set_property(TARGET ${name} PROPERTY VANTOR_STANDALONE_GROUP ${standalone})
    # What the folder later adds with add_dependencies(<name> ...) (a plug-in, a module, generated data) must
    # also be built with the suite that runs the test, since a pass may build only the suite.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL vantor_forward_test_dependencies [[${name}]] [[${suite}]])")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} vantor_test_main vantor_warnings)
    # (A debug build compiles every test unoptimised, and these groups share the header as the others do; but in a
    # sanitizer build that optimises the DSP and engine libraries (VANTOR_SANITIZE_OPTIMISATION), these groups'
    # own loops over long renders are as heavy as the code they measure and compile at the same level: unoptimised
    # under the sanitizers they were half of the address pass's test time. Figures: docs/build-notes.md.)
    if(ARG_OPTIMISED AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
        vantor_test_compile_settings(${name} OPTIMISED)
    elseif(ARG_OPTIMISED AND VANTOR_SANITIZE_OPTIMISATION)
        vantor_test_compile_settings(${name} OPTIMISED)
        target_compile_options(${name} PRIVATE ${VANTOR_SANITIZE_OPTIMISATION})
    else()
        vantor_test_compile_settings(${name})
        vantor_precompile_test_headers(${name})
    endif()
    target_link_libraries(${suite} PRIVATE ${name} ${ARG_DEPS} vantor_test_main)

    list(JOIN repoSources ":" sourceOption)
    set(command $<TARGET_FILE:${suite}> "--sources=${sourceOption}")
    if(ARG_GUI AND ARG_SCREEN)
        set(command xvfb-run -a -s "-screen 0 ${ARG_SCREEN}" ${command})
    elseif(ARG_GUI)
        set(command xvfb-run -a ${command})
    else()
        # A test without a display of its own reaches none: with DISPLAY unset JUCE opens :0, which may be the
        # desktop of whoever runs the suite, or a server another test starts and ends (an Xlib read of a server
        # that went away ends the process). A display name with no number opens nothing, at once.
        set(command env DISPLAY=:none ${command})
    endif()
    set_property(GLOBAL PROPERTY VANTOR_TEST_COMMAND_${name} "${command}")
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS "${ARG_LABELS}")
endfunction()

# vantor_test_compile_settings(<target> [OPTIMISED])
#   How test sources compile. They compile unoptimised: the code under test is in the libraries, compiled with
#   the build's optimisation, and optimising the test code itself (GoogleTest's assertions, fixtures, tables of
#   cases) was a large share of a test unit's compile time (docs/build-notes.md). (Line tables, all a failing test needs from debug
#   information, are the setting of every target of the optimised build.) The sources of a group compile as
#   unity sources of up to sixteen (and the groups of an executable that compile alike together: see
#   vantor_merge_test_groups), so that the test code pays for its headers' inline code once per unit rather than
#   once per source. Test units compile unoptimised and fast: fewer, larger ones cost less than the parallel
#   compiles they give up. A unity source sees every file-local name of its sources together: a helper that several sources
#   need lives once in their folder's support header (or tests/support/), and a source names what it takes
#   from a namespace rather than opening the whole namespace to the sources after it.
function(vantor_test_compile_settings target)
    if(NOT "OPTIMISED" IN_LIST ARGN)
        target_compile_options(${target} PRIVATE -O0)
    endif()
    set(unity ${VANTOR_UNITY_TESTS})
    # GCC warns of a class whose base uses an unnamed namespace when the class is not in the main file, as in a
    # header; in a unity source every source but the first is such a file, though none is a header.
    if(unity AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${unity} UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# vantor_test_command(<variable> <name>)
#   The command line of the test <name> that vantor_add_test registered, for further tests over the same cases
#   (shards with their own GTEST_FILTER, for example).
function(vantor_test_command variable name)
    get_property(command GLOBAL PROPERTY VANTOR_TEST_COMMAND_${name})
    if(NOT command)
        message(FATAL_ERROR "vantor_test_command: no test ${name} was added with vantor_add_test")
    endif()
    set(${variable} "${command}" PARENT_SCOPE)
endfunction()

# vantor_split_test(<name> <part>=<filter> ...)
#   Runs the cases of the test <name> as several CTest tests, so that CTest can run the parts of a long table side
#   by side (each in a process of its own): <name>_<part> runs the cases of <name> that the GoogleTest filter
#   <filter> names (patterns joined by ':'), and <name> itself those that no part names. The parts keep the test's
#   labels and timeout: a pass that selects <name> by its label runs every part.
function(vantor_split_test name)
    vantor_test_command(command ${name})
    get_test_property(${name} LABELS labels)
    if(NOT labels)
        set(labels "")
    endif()
    get_test_property(${name} TIMEOUT timeout)
    set(named "")
    foreach(entry IN LISTS ARGN)
        if(NOT entry MATCHES "^([A-Za-z0-9_]+)=(.+)$")
            message(FATAL_ERROR "vantor_split_test: '${entry}' is not <part>=<filter>")
        endif()
        set(part ${name}_${CMAKE_MATCH_1})
        set(filter "${CMAKE_MATCH_2}")
        add_test(NAME ${part} COMMAND ${command})
        set_tests_properties(${part} PROPERTIES TIMEOUT ${timeout} LABELS "${labels}" ENVIRONMENT "GTEST_FILTER=${filter}")
        list(APPEND named "${filter}")
    endforeach()
    list(JOIN named ":" named)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "GTEST_FILTER=-${named}")
endfunction()

# Deferred to the end of the test folder: the groups of the executable <suite> that compile alike (the same
# definitions, options, include folders, precompiled header and unity settings, whatever the folder set on them
# after vantor_add_test) compile as one, their sources in the same unity sources: a group of one
# to three sources no longer pays for its headers' inline code in a unit of its own. The first such group takes the
# sources of the others and what they depend on; each CTest test still runs the cases of its own sources. (A
# target needs a source: a group whose sources went keeps an empty header.) A file-local name is then shared by
# more sources than those of its own group: the unity rule above holds for the whole folder. A group with a source
# that includes the X Window System's headers compiles on its own: their macros (None, Status, Bool...) would
# reach the sources after it.
function(vantor_merge_test_groups suite)
    get_property(groups TARGET ${suite} PROPERTY VANTOR_SUITE_GROUPS)
    # (The libraries a group links are left out of the comparison: the only usage requirements they carry to a
    # test are include folders, each library's own, and a group that takes another's sources takes its libraries.)
    set(compileProperties COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES COMPILE_FLAGS INCLUDE_DIRECTORIES
        SYSTEM_INCLUDE_DIRECTORIES PRECOMPILE_HEADERS PRECOMPILE_HEADERS_REUSE_FROM UNITY_BUILD UNITY_BUILD_BATCH_SIZE
        CXX_STANDARD)
    foreach(group IN LISTS groups)
        set(key "")
        foreach(property IN LISTS compileProperties)
            get_property(value TARGET ${group} PROPERTY ${property})
            string(APPEND key "${property}=${value};")
        endforeach()
        string(MD5 key "${key}")
        get_property(standalone TARGET ${group} PROPERTY VANTOR_STANDALONE_GROUP)
        if(standalone)
            continue()
        endif()
        if(NOT DEFINED host_${key})
            set(host_${key} ${group})
            continue()
        endif()
        set(host ${host_${key}})
        get_property(sources TARGET ${group} PROPERTY SOURCES)
        set_property(TARGET ${host} APPEND PROPERTY SOURCES ${sources})
        get_property(libraries TARGET ${group} PROPERTY LINK_LIBRARIES)
        target_link_libraries(${host} PRIVATE ${libraries})
        set(placeholder "${PROJECT_BINARY_DIR}/tests/merged-test-group.h")
        if(NOT EXISTS "${placeholder}")
            file(WRITE "${placeholder}" "// The sources of this test group compile with another group of its executable.\n")
        endif()
        set_property(TARGET ${group} PROPERTY SOURCES "${placeholder}")
        set_property(TARGET ${group} PROPERTY LINKER_LANGUAGE CXX)
        get_target_property(dependencies ${group} MANUALLY_ADDED_DEPENDENCIES)
        if(dependencies)
            add_dependencies(${host} ${dependencies})
        endif()
    endforeach()
endfunction()

# Deferred to the end of the test folder: the dependencies added to the group <name> go to its executable too.
function(vantor_forward_test_dependencies name suite)
    get_target_property(dependencies ${name} MANUALLY_ADDED_DEPENDENCIES)
    if(dependencies)
        add_dependencies(${suite} ${dependencies})
    endif()
endfunction()
