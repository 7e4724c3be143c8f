# JUCE's VST3 client reads the size of its private section from the end of a state chunk and
# follows it without checking it against the chunk, so a hostile chunk makes it read far outside
# the chunk (and hand the processor a wrong size). This writes a copy of the client with the check
# added: a section that claims more than the chunk holds is treated as no section at all, and the
# whole chunk goes to the processor, which validates it.
#
# Sets VANTOR_GUARDED_VST3_CLIENT to the source to compile instead of JUCE's client unit.

set(_juce_vst3_wrapper ${VANTOR_JUCE_CLIENT_DIR}/VST3/juce_VST3_Wrapper.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_juce_vst3_wrapper})
file(READ ${_juce_vst3_wrapper} _wrapper_text)

set(_unchecked_section [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
            }]=])

set(_checked_section [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                const auto trailerSize = (uint64) jucePrivDataIdentifierSize + 2 * sizeof (uint64);

                if (size >= trailerSize && privateDataSize <= size - trailerSize)
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                    if (privateDataSize > 0)
                        setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                    size -= sizeof (uint64);
                }
            }]=])

string(FIND "${_wrapper_text}" "${_unchecked_section}" _found)
if(_found EQUAL -1)
    message(FATAL_ERROR "JUCE's VST3 client no longer contains the unchecked private-section code "
                        "this build guards; review ${_juce_vst3_wrapper} and update ${CMAKE_CURRENT_LIST_FILE}")
endif()
string(REPLACE "${_unchecked_section}" "${_checked_section}" _wrapper_text "${_wrapper_text}")

# Kept below a VST3/ folder so that the client's own relative includes ("../utility/...") resolve
# through the include folder added below.
set(VANTOR_GUARDED_VST3_CLIENT ${CMAKE_CURRENT_BINARY_DIR}/guarded_vst3_client/VST3/juce_VST3_Wrapper.cpp)
file(WRITE ${VANTOR_GUARDED_VST3_CLIENT}.new "${_wrapper_text}")
file(COPY_FILE ${VANTOR_GUARDED_VST3_CLIENT}.new ${VANTOR_GUARDED_VST3_CLIENT} ONLY_IF_DIFFERENT)
file(REMOVE ${VANTOR_GUARDED_VST3_CLIENT}.new)
