# JUCE's Linux plug-in message thread (the one a client starts while its host gives it no run loop),
# compiled from a copy whose loop sleeps until there is something to dispatch: a posted message, a timer
# callback, an X event or the thread's exit signal (vantor::runMessageLoopUntilExit, QuietMessageLoop.cpp).
# JUCE's own loop wakes every millisecond to look, which keeps a tenth of a core busy in an idle host.
# The thread names itself before it lets its starter go: JUCE's name for it is longer than the system keeps, and a
# host that lists its threads after the call that started it (a VST2 client starts it again after each editor) saw it
# under the host's name.
# The thread also no longer makes JUCE's X window system when it starts: that connected to the X display (to
# display :0 with none named) and ran the desktop's settings program for the theme and the scale as soon as a
# host loaded the plug-in, and the host died with the display even when no editor had been open. The window
# system is made where JUCE first needs it, when an editor is made, and closed again once the last editor has gone
# (shell/EditorDisplay.h).
#
# The change is the unified patch plugin/patches/juce_LinuxMessageThread.h.patch, against Debian's JUCE 7.0.5
# source (cmake/JuceSourcePatch.cmake applies it; scripts/refresh-juce-patches writes it anew from an edited copy).
#
# Sets VANTOR_QUIET_MESSAGE_THREAD_HEADER to the header both client wrappers include instead of JUCE's.

include(${PROJECT_SOURCE_DIR}/cmake/JuceSourcePatch.cmake)

set(VANTOR_QUIET_MESSAGE_THREAD_HEADER ${CMAKE_CURRENT_BINARY_DIR}/quiet_message_thread/juce_LinuxMessageThread.h)
vantor_patch_juce_source(${VANTOR_JUCE_CLIENT_DIR}/utility/juce_LinuxMessageThread.h
                         ${CMAKE_CURRENT_LIST_DIR}/patches/juce_LinuxMessageThread.h.patch
                         ${VANTOR_QUIET_MESSAGE_THREAD_HEADER})

# The loop itself is our own code, built with the house warnings.
add_library(vantor_message_loop STATIC QuietMessageLoop.cpp)
target_include_directories(vantor_message_loop PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vantor_message_loop PRIVATE vantor_juce vantor_warnings)
