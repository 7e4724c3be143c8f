# JUCE's Linux plug-in message thread (the one a client starts while its host gives it no run loop),
# compiled from a copy whose loop sleeps until there is something to dispatch: a posted message, a timer
# callback, an X event or the thread's exit signal (vantor::runMessageLoopUntilExit, QuietMessageLoop.cpp).
# JUCE's own loop wakes every millisecond to look, which keeps a tenth of a core busy in an idle host.
#
# Sets VANTOR_QUIET_MESSAGE_THREAD_HEADER to the header both client wrappers include instead of JUCE's.

set(_juce_message_thread ${VANTOR_JUCE_CLIENT_DIR}/utility/juce_LinuxMessageThread.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_juce_message_thread})
file(READ ${_juce_message_thread} _message_thread_text)

# Replaces one passage of the header; stops the configuration when JUCE's text has changed.
function(_vantor_quiet_message_thread original replacement)
    string(FIND "${_message_thread_text}" "${original}" _found)
    if(_found EQUAL -1)
        message(FATAL_ERROR "JUCE's plug-in message thread no longer contains a passage this build changes:\n"
                            "${original}\nReview ${_juce_message_thread} and update ${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    endif()
    string(REPLACE "${original}" "${replacement}" _changed "${_message_thread_text}")
    set(_message_thread_text "${_changed}" PARENT_SCOPE)
endfunction()

_vantor_quiet_message_thread([=[
#if JUCE_LINUX || JUCE_BSD
]=] [=[
#include "plugin/QuietMessageLoop.h"

#if JUCE_LINUX || JUCE_BSD
]=])

_vantor_quiet_message_thread([=[
        while (! threadShouldExit())
        {
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }
]=] [=[
        vantor::runMessageLoopUntilExit (*this);
]=])

set(VANTOR_QUIET_MESSAGE_THREAD_HEADER ${CMAKE_CURRENT_BINARY_DIR}/quiet_message_thread/juce_LinuxMessageThread.h)
file(WRITE ${VANTOR_QUIET_MESSAGE_THREAD_HEADER}.new "${_message_thread_text}")
file(COPY_FILE ${VANTOR_QUIET_MESSAGE_THREAD_HEADER}.new ${VANTOR_QUIET_MESSAGE_THREAD_HEADER} ONLY_IF_DIFFERENT)
file(REMOVE ${VANTOR_QUIET_MESSAGE_THREAD_HEADER}.new)

# The loop itself is our own code, built with the house warnings.
add_library(vantor_message_loop STATIC QuietMessageLoop.cpp)
target_include_directories(vantor_message_loop PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vantor_message_loop PRIVATE vantor_juce vantor_warnings)
