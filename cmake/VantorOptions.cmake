# Compiler settings shared by every target of the project.

# The project's own targets build without warnings, and a warning fails the build. JUCE and the other
# third-party code are compiled outside this setting. A parameter a function does not use is left unnamed;
# a local never hides another local or a parameter (GCC's -Wshadow=local; clang has no such level).
add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Werror)

# DSP code never uses fast-math (it deletes NaN guards); exact arithmetic where values are quoted.
add_compile_options(-fno-fast-math)

# The optimised build with debug information keeps line tables only: they are all a profile or a backtrace
# needs (the file and line of every frame). Full debug information compiles markedly longer and makes objects
# several times larger (docs/build-notes.md).
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

if(VANTOR_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Checks of clang that fire on valid use (a third-party header, the VST2 interface): the list names each.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan-ignorelist.txt)
    endif()
    # The DSP, engine and content libraries, where the long suites spend their time, may compile optimised while
    # the tests and JUCE stay unoptimised: optimising every target costs more compile time than its faster tests
    # save (JUCE alone takes several times as long at -O1 with the sanitizers). The content generator renders
    # the archive's samples, so it is among them. The figures are in docs/build-notes.md.
    set(VANTOR_SANITIZE_OPTIMISATION "" CACHE STRING
        "Optimisation flag of the DSP, engine and content libraries in a sanitizer build (e.g. -O1; empty: unoptimised)")
    set(VANTOR_SANITIZE_OPTIMISED_FOLDERS dsp catalogue engine content)
    # The engine's voices are the exception: at -O1 with the sanitizers their unit compiles about three times as
    # long as it saves the suites that render voices (docs/build-notes.md).
    set(VANTOR_SANITIZE_UNOPTIMISED_FOLDERS engine/voices)
    # JUCE may compile without the instrumentation (see cmake/juce/CMakeLists.txt).
    option(VANTOR_SANITIZE_JUCE "Compile JUCE with AddressSanitizer+UBSan too in the address build" ON)
elseif(VANTOR_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    # The same libraries, voices included, may compile optimised in the thread build: its suites play the
    # instrument through the built plug-ins for minutes, and unoptimised every local variable the render touches
    # is a memory access the sanitizer checks. The tests and JUCE stay unoptimised. Figures: docs/build-notes.md.
    set(VANTOR_SANITIZE_OPTIMISATION "" CACHE STRING
        "Optimisation flag of the DSP, engine and content libraries in a sanitizer build (e.g. -O1; empty: unoptimised)")
    set(VANTOR_SANITIZE_OPTIMISED_FOLDERS dsp catalogue engine content)
elseif(NOT VANTOR_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VANTOR_SANITIZE must be empty, 'address' or 'thread'")
endif()

# The render path's code is packed tight. At real-time pace a host's other work evicts the instrument's code
# between two blocks, and each block fetches every cache line of code it runs again: the fewer lines, the
# cheaper the block. So the libraries whose code a block runs drop GCC's padding before functions, loops and
# jump targets (-falign-*=1), and inline only the functions they declare inline or that are called once
# (-fno-inline-functions: -O2's inlining of other functions copies their bodies into every caller). Both keep
# the output bit for bit and add a fraction of a percent of instructions. Every optimised target puts each
# function in a section of its own, so that the linker can lay the render path's functions side by side
# (plugin/hot-symbols.txt): a block then runs code from a third of the pages it ran from before. Figures:
# docs/build-notes.md.
set(VANTOR_RENDER_CODE_FOLDERS dsp/common dsp/effects engine runtime)
set(VANTOR_RENDER_CODE_OPTIONS -falign-functions=1 -falign-jumps=1 -falign-loops=1 -falign-labels=1 -fno-inline-functions CACHE STRING
    "Code-layout flags of the render path's libraries in the optimised GCC builds (empty: GCC's own alignment)")
add_compile_options($<$<CONFIG:RelWithDebInfo,Release>:-ffunction-sections>)

# Thread-local variables keep GCC's classic look-up (a call to __tls_get_addr that may clobber what any call
# clobbers), not the descriptor dialect (-mtls-dialect=gnu2). With descriptors GCC keeps vector registers live
# across the look-up, but the dynamic linker of glibc before 2.40 saves only the integer registers when it
# allocates a thread's block of a module loaded into the dynamic thread-local space (a host that has loaded
# several plug-ins has used up the static space): the first look-up on each new thread then clobbered values
# GCC held in vector registers (the message loop's listener, half-built, lost its vtable).

# The editor's libraries (ui/) compile at -O1 in the optimised builds: they draw, lay out and read pages on
# the message thread, where -O2 buys nothing a user sees, and -O1 compiles their units faster. (-Os compiled
# no faster and would need precompiled headers of its own: a header precompiled at -O2 serves -O1 sources, not
# -Os ones.) The DSP, the engine, the shell and JUCE keep the build's optimisation. Figures: docs/build-notes.md.
set(VANTOR_EDITOR_OPTIMISATION -O1 CACHE STRING
    "Optimisation flag of the editor's libraries (ui/) in the optimised builds (empty: the build's own)")

include(${CMAKE_CURRENT_LIST_DIR}/VantorIncludeRoots.cmake)

# vantor_add_library(<name> SOURCES ... [DEPS ...])
#   One static library per subsystem folder. Headers are included by their path below the repo root
#   (e.g. #include "runtime/Signal.h"); the library's public include root holds its own folder only, so it
#   sees the headers of its own folder and of the libraries it links (see VantorIncludeRoots.cmake).
function(vantor_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    vantor_include_root(${name} ${folder})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vantor_warnings)
    # Eight sources a unit: most of a small source's compile time is the headers it shares with its neighbours.
    # (A source with compile options of its own compiles alone.)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${VANTOR_UNITY_LIBRARIES} UNITY_BUILD_BATCH_SIZE 8)
    string(REGEX REPLACE "/.*" "" top "${folder}")
    if(VANTOR_SANITIZE_OPTIMISATION AND top IN_LIST VANTOR_SANITIZE_OPTIMISED_FOLDERS
       AND NOT folder IN_LIST VANTOR_SANITIZE_UNOPTIMISED_FOLDERS)
        target_compile_options(${name} PRIVATE ${VANTOR_SANITIZE_OPTIMISATION})
    endif()
    foreach(render_folder IN LISTS VANTOR_RENDER_CODE_FOLDERS)
        if(folder STREQUAL render_folder OR folder MATCHES "^${render_folder}/")
            target_compile_options(${name} PRIVATE
                "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:RelWithDebInfo,Release>>:${VANTOR_RENDER_CODE_OPTIONS}>")
        endif()
    endforeach()
    if(top STREQUAL "ui")
        target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:${VANTOR_EDITOR_OPTIMISATION}>)
    endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/VantorPrecompiledHeaders.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VantorTests.cmake)

# The LLVM linker (Debian's lld) links the test executables and the plug-ins several times faster than GNU ld.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" VANTOR_HAVE_LLD)
if(VANTOR_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()
