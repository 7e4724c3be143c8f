# JUCE's VST2 client, compiled from a copy whose entry point hands the new effect to
# vantor::guardVst2Effect (Vst2EntryGuard.cpp) before returning it to the host: the client crashes on
# a negative frame count and on a system-exclusive event without data, and the guard refuses those
# before the client sees them. A typed value (effString2Parameter) that the parameter finds no value in
# is refused and leaves the parameter as it is: JUCE always sets a number and answers success.
#
# Sets VANTOR_GUARDED_VST2_CLIENT to the source to compile instead of JUCE's client unit.

set(_juce_vst2_wrapper ${VANTOR_JUCE_CLIENT_DIR}/VST/juce_VST_Wrapper.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_juce_vst2_wrapper})
file(READ ${_juce_vst2_wrapper} _vst2_text)

# Replaces one passage of the client; stops the configuration when JUCE's text has changed.
function(_vantor_guard_vst2 original replacement)
    string(FIND "${_vst2_text}" "${original}" _found)
    if(_found EQUAL -1)
        message(FATAL_ERROR "JUCE's VST2 client no longer contains a passage this build changes:\n${original}\n"
                            "Review ${_juce_vst2_wrapper} and update ${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    endif()
    string(REPLACE "${original}" "${replacement}" _changed "${_vst2_text}")
    set(_vst2_text "${_changed}" PARENT_SCOPE)
endfunction()

_vantor_guard_vst2([=[
#include <juce_core/system/juce_CompilerWarnings.h>
]=] [=[
#include "plugin/Vst2EntryGuard.h"
#include "shell/TypedValueText.h"
#include <juce_core/system/juce_CompilerWarnings.h>
]=])

_vantor_guard_vst2([=[
            if (! LegacyAudioParameter::isLegacy (param))
            {
                setValueAndNotifyIfChanged (*param, param->getValueForText (String::fromUTF8 ((char*) args.ptr)));
                return 1;
            }
]=] [=[
            if (auto* typed = dynamic_cast<const TypedValueText*> (param))
            {
                if (args.ptr == nullptr)
                    return 0;

                const auto value = typed->valueForTypedText (String::fromUTF8 ((char*) args.ptr));
                if (! value)
                    return 0;

                setValueAndNotifyIfChanged (*param, *value);
                return 1;
            }

            if (! LegacyAudioParameter::isLegacy (param))
            {
                setValueAndNotifyIfChanged (*param, param->getValueForText (String::fromUTF8 ((char*) args.ptr)));
                return 1;
            }
]=])

_vantor_guard_vst2([=[
                    return aEffect;
]=] [=[
                    return static_cast<Vst2::AEffect*> (vantor::guardVst2Effect (aEffect));
]=])

# Kept below a VST/ folder so that the client's relative includes ("../utility/...") resolve through
# the include folder the target adds.
set(VANTOR_GUARDED_VST2_CLIENT ${CMAKE_CURRENT_BINARY_DIR}/guarded_vst2_client/VST/juce_VST_Wrapper.cpp)
file(WRITE ${VANTOR_GUARDED_VST2_CLIENT}.new "${_vst2_text}")
file(COPY_FILE ${VANTOR_GUARDED_VST2_CLIENT}.new ${VANTOR_GUARDED_VST2_CLIENT} ONLY_IF_DIFFERENT)
file(REMOVE ${VANTOR_GUARDED_VST2_CLIENT}.new)
