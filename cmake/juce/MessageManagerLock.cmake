# JUCE's event module, compiled from a copy of its unity source whose message-manager lock is mended.
#
# A thread that takes the message-manager lock posts a message and waits; the message thread, running it, marks
# the lock as gained and then signals the waiter's event. The waiter looks at the mark before it waits, so it can
# see the mark, take the lock, do its work and leave (destroying the lock and its event, which live on its stack)
# while the message thread is still inside signal() on that event: a write into a stack frame that is gone. The
# plug-in's clients take this lock on the host's thread while the plug-in's own message thread runs (an instance
# is made, a state is set), and the thread sanitizer sees the write land in the host's next stack frame. The waiter
# now also takes the message's lock, which the message thread holds until its signal is done, before it returns
# with the lock gained: the path where the lock is not gained did so already.
#
# The change is the unified patch cmake/juce/patches/juce_MessageManager.cpp.patch (cmake/JuceSourcePatch.cmake
# applies it; scripts/refresh-juce-patches writes it anew from an edited copy). The module's sources in JUCE's
# juce_events target are replaced by a copy of its unity source whose includes point back at JUCE's folder, but
# for the one file changed here.

get_target_property(_juce_events_parent juce_events INTERFACE_JUCE_MODULE_PATH)
set(_juce_events_dir ${_juce_events_parent}/juce_events)
set(_juce_message_manager ${_juce_events_dir}/messages/juce_MessageManager.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_juce_events_dir}/juce_events.cpp)

include(${PROJECT_SOURCE_DIR}/cmake/JuceSourcePatch.cmake)
set(_mended_dir ${CMAKE_CURRENT_BINARY_DIR}/mended_juce_events)
set(_mended_message_manager ${_mended_dir}/juce_MessageManager.cpp)
file(MAKE_DIRECTORY ${_mended_dir})
vantor_patch_juce_source(${_juce_message_manager} ${CMAKE_CURRENT_LIST_DIR}/patches/juce_MessageManager.cpp.patch
                         ${_mended_message_manager})

file(READ ${_juce_events_dir}/juce_events.cpp _events_unity_text)
string(REGEX REPLACE "#include \"([^\"]+)\"" "#include \"${_juce_events_dir}/\\1\"" _events_unity_text
       "${_events_unity_text}")
string(REPLACE "#include \"${_juce_message_manager}\"" "#include \"${_mended_message_manager}\"" _events_unity_text
       "${_events_unity_text}")
string(FIND "${_events_unity_text}" "${_mended_message_manager}" _found)
if(_found EQUAL -1)
    message(FATAL_ERROR "JUCE's juce_events.cpp no longer includes ${_juce_message_manager}: update "
                        "${CMAKE_CURRENT_LIST_FILE}")
endif()
set(_mended_unity ${_mended_dir}/juce_events.cpp)
file(WRITE ${_mended_unity}.new "${_events_unity_text}")
file(COPY_FILE ${_mended_unity}.new ${_mended_unity} ONLY_IF_DIFFERENT)
file(REMOVE ${_mended_unity}.new)

set_property(TARGET juce_events PROPERTY INTERFACE_SOURCES ${_mended_unity})
