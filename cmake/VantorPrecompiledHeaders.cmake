# Precompiled headers. JUCE's module headers and GoogleTest are most of the compile time of a test or GUI
# source (parsed again for every source); each set below is compiled once per build and reused by every
# target of its kind. The sets only add headers a source of that kind would include anyway, and nothing
# whose meaning depends on what comes before it (no RapidJSON or cereal: see ui/pages/JsonArchive.h).
# Configure with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without them; every source still includes
# what it uses.

# The header sets, by name.
set(VANTOR_PCH_core <juce_core/juce_core.h>)
set(VANTOR_PCH_gui <juce_gui_basics/juce_gui_basics.h>)
set(VANTOR_PCH_processors <juce_audio_processors/juce_audio_processors.h>)
set(VANTOR_PCH_test <gtest/gtest.h>)
set(VANTOR_PCH_test_core <gtest/gtest.h> <juce_core/juce_core.h>)
set(VANTOR_PCH_test_gui <gtest/gtest.h> <juce_gui_basics/juce_gui_basics.h>)
set(VANTOR_PCH_test_processors <gtest/gtest.h> <juce_audio_processors/juce_audio_processors.h>)

# The set each library folder uses (the folders whose sources mostly include these JUCE modules).
set(VANTOR_LIBRARY_PCH
    locations=processors
    ui/model=core
    ui/lookandfeel=gui ui/widgets=gui ui/overlays=gui ui/pages=gui
    ui/editor=processors shell=processors)

# The set each test folder uses, by its first component; other folders use test_core.
set(VANTOR_TEST_PCH
    dsp=test
    catalogue=test
    ui=test_gui
    shell=test_processors)

# Test sets the thread build leaves out. That build compiles the tests labelled `threads` (scripts/test), and only
# three of its sources use each of these sets: too few to pay for the header (docs/build-notes.md).
if(VANTOR_SANITIZE STREQUAL "thread")
    set(VANTOR_PCH_SETS_LEFT_OUT test test_gui test_processors)
endif()

# The target that compiles the set <set> once, for targets built with the same flags. Its usage requirements
# (JUCE's definitions, GoogleTest's include folder) are those every user has too: a precompiled header is only
# used where the compile flags match the ones it was made with.
function(_vantor_pch_donor variable set)
    set(donor vantor_pch_${set})
    if(NOT TARGET ${donor})
        set(source "${PROJECT_BINARY_DIR}/pch/${set}.cpp")
        if(NOT EXISTS "${source}")
            file(WRITE "${source}" "// Compiles the precompiled header set ${set}.\n")
        endif()
        add_library(${donor} OBJECT EXCLUDE_FROM_ALL "${source}")
        # The donor's own (empty) source is only preprocessed, with GCC: CMake makes the header only for a
        # target with a source that uses it, but compiling that source would load the header for nothing, which
        # takes seconds for JUCE's GUI and plug-in sets. (GCC's -fpch-preprocess names the header in the
        # output instead of reading it.)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            set_source_files_properties("${source}" TARGET_DIRECTORY ${donor} PROPERTIES COMPILE_OPTIONS "-E;-fpch-preprocess")
        endif()
        target_link_libraries(${donor} PRIVATE vantor_juce vantor_warnings)
        if(set MATCHES "^test")
            target_link_libraries(${donor} PRIVATE vantor_test_main)
            # The test sources' own compile settings, which a precompiled header must share with its users.
            vantor_test_compile_settings(${donor})
            set_target_properties(${donor} PROPERTIES UNITY_BUILD OFF)
        endif()
        target_precompile_headers(${donor} PRIVATE ${VANTOR_PCH_${set}})
    endif()
    set(${variable} ${donor} PARENT_SCOPE)
endfunction()

# vantor_precompile_test_headers(<target>): the test set of the target's test folder.
function(vantor_precompile_test_headers target)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "/.*" "" top "${folder}")
    set(set test_core)
    foreach(entry IN LISTS VANTOR_TEST_PCH)
        if(entry MATCHES "^${top}=(.*)$")
            set(set ${CMAKE_MATCH_1})
        endif()
    endforeach()
    if(set IN_LIST VANTOR_PCH_SETS_LEFT_OUT)
        return()
    endif()
    _vantor_pch_donor(donor ${set})
    target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# vantor_precompile_library_headers(): the libraries of the folders in VANTOR_LIBRARY_PCH, after they are added.
function(vantor_precompile_library_headers)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    foreach(entry IN LISTS VANTOR_LIBRARY_PCH)
        string(REPLACE "=" ";" entry "${entry}")
        list(GET entry 0 folder)
        list(GET entry 1 set)
        _vantor_pch_donor(donor ${set})
        get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "STATIC_LIBRARY")
                target_precompile_headers(${target} REUSE_FROM ${donor})
            endif()
        endforeach()
    endforeach()
endfunction()

# vantor_precompile_headers(<target> <set>): the library set <set> for a target outside the library folders (a
# tool, a generator, a fuzz replayer, a benchmark) whose sources include those headers. An executable's sources
# compile position-independent as the libraries' do (still linked as a position-independent executable): both
# compilers refuse a header precompiled for libraries in a source compiled for an executable.
function(vantor_precompile_headers target set)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    _vantor_pch_donor(donor ${set})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_compile_options(${target} PRIVATE -fPIC)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# Clang stamps a precompiled header with its time, which makes ccache miss every source that uses it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
endif()
