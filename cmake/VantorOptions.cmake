# Compiler settings shared by every target of the project.

# The project's own targets build without warnings, and a warning fails the build. JUCE and the other
# third-party code are compiled outside this setting.
add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter -Werror)

# DSP code never uses fast-math (it deletes NaN guards); exact arithmetic where values are quoted.
add_compile_options(-fno-fast-math)

if(VANTOR_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(VANTOR_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT VANTOR_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VANTOR_SANITIZE must be empty, 'address' or 'thread'")
endif()

# vantor_add_library(<name> SOURCES ... [DEPS ...])
#   One static library per subsystem folder. Headers are included by their path below the repo root
#   (e.g. #include "runtime/Signal.h").
function(vantor_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vantor_warnings)
endfunction()

# vantor_add_test(<name> SOURCES ... DEPS ... [GUI [SCREEN <w>x<h>x<depth>]])
#   One GoogleTest executable, registered with CTest. GUI tests run under xvfb-run; SCREEN <w>x<h>x<depth>
#   gives them a fixed screen size instead of Xvfb's default.
function(vantor_add_test name)
    cmake_parse_arguments(ARG "GUI" "SCREEN" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} vantor_test_main vantor_warnings)
    if(ARG_GUI AND ARG_SCREEN)
        add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 ${ARG_SCREEN}" $<TARGET_FILE:${name}>)
    elseif(ARG_GUI)
        add_test(NAME ${name} COMMAND xvfb-run -a $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS "${ARG_LABELS}")
endfunction()
