# JUCE's VST3 client, compiled from a checked copy with these changes:
#
# - State chunks: JUCE reads the size of its private section from the end of a chunk and follows it
#   without checking it against the chunk, so a hostile chunk makes it read far outside the chunk
#   (and hand the processor a wrong size), and it reads the section with a value-tree reader that trusts
#   every count in it (one changed byte made it loop for minutes). The trailer is split and read by
#   splitVst3State (shell/Vst3StateTrailer.h), which bounds every count by the bytes left: a section that
#   claims more than the chunk holds is no section at all (the whole chunk goes to the processor, which
#   validates it), and a section that cannot be read refuses the whole state.
# - A state is applied whole or not at all: the bypass flag of the private section is applied only after
#   the processor took its chunk, and setState answers false when the processor refused the state (it
#   says so through StateRestoreStatus); JUCE always answers true once it has read the stream.
# - A program change or state restore that the processor announces with updateHostDisplay (program
#   changed) makes the controller take over the processor's values and (outside the host's own
#   setState, which the host follows with setComponentState) ask the host to re-read them, so the
#   processor need not send one automation message per parameter.
# - A typed value (getParamValueByString) that the parameter finds no value in is refused: JUCE
#   always answers with a number and success.
# - A program the host chooses (it sets the program-change parameter on the controller) is not sent
#   back to the host as an edit: JUCE loads the program before the parameter holds its new value, finds
#   the two apart when the processor announces the program change, and answers with performEdit, which
#   a host takes for the user editing the preset it has just loaded.
# - The processor hears of every audio callback before the parameter changes that came with it
#   (AudioCallbackEntry), so that it knows the host's audio thread from the first value on.
# - A program the processor refuses leaves the program parameter at the current program, and the host is told
#   (JUCE kept the refused program in the parameter, and the host showed it).
# - The message thread is the quiet one of QuietMessageThread.cmake (included first).
# - A processor's announced change of latency reaches the host even when the latency stayed (a new tail).
# - The parameters that stand for MIDI controllers (16 channels of 130 controller numbers, through which
#   hosts send the sustain pedal and other controllers) are answered from their number instead of one SDK
#   parameter object each: 2,080 objects of about 860 bytes made 1.7 MB of every instance. Hosts see the
#   same count, order, identifiers, titles, flags, values and texts.
#
# Sets VANTOR_GUARDED_VST3_CLIENT to the source to compile instead of JUCE's client unit.

set(_juce_vst3_wrapper ${VANTOR_JUCE_CLIENT_DIR}/VST3/juce_VST3_Wrapper.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_juce_vst3_wrapper})
file(READ ${_juce_vst3_wrapper} _wrapper_text)

# Replaces one passage of the client; stops the configuration when JUCE's text has changed.
function(_vantor_guard_vst3 original replacement)
    string(FIND "${_wrapper_text}" "${original}" _found)
    if(_found EQUAL -1)
        message(FATAL_ERROR "JUCE's VST3 client no longer contains a passage this build changes:\n${original}\n"
                            "Review ${_juce_vst3_wrapper} and update ${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    endif()
    string(REPLACE "${original}" "${replacement}" _changed "${_wrapper_text}")
    set(_wrapper_text "${_changed}" PARENT_SCOPE)
endfunction()

_vantor_guard_vst3([=[
#include <juce_core/system/juce_TargetPlatform.h>
]=] [=[
#include "shell/AudioCallbackEntry.h"
#include "shell/StateRestoreStatus.h"
#include "shell/TypedValueText.h"
#include "shell/Vst3StateTrailer.h"
#include <juce_core/system/juce_TargetPlatform.h>
]=])

_vantor_guard_vst3("#include \"../utility/juce_LinuxMessageThread.h\"\n"
                   "#include \"${VANTOR_QUIET_MESSAGE_THREAD_HEADER}\"\n")

_vantor_guard_vst3([=[
            if (! LegacyAudioParameter::isLegacy (&param))
            {
                outValueNormalized = param.getValueForText (getStringFromVstTChars (text));
                return true;
            }
]=] [=[
            if (auto* typed = dynamic_cast<const TypedValueText*> (&param))
            {
                const auto value = typed->valueForTypedText (getStringFromVstTChars (text));
                if (value)
                    outValueNormalized = *value;
                return value.has_value();
            }

            if (! LegacyAudioParameter::isLegacy (&param))
            {
                outValueNormalized = param.getValueForText (getStringFromVstTChars (text));
                return true;
            }
]=])

_vantor_guard_vst3([=[
        auto size = (uint64) sizeAsInt;

        // Check if this data was written with a newer JUCE version
        // and if it has the JUCE private data magic code at the end
        auto jucePrivDataIdentifierSize = std::strlen (kJucePrivateDataIdentifier);

        if ((size_t) size >= jucePrivDataIdentifierSize + sizeof (int64))
        {
            auto buffer = static_cast<const char*> (data);

            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));

            if (magic == kJucePrivateDataIdentifier)
            {
                // found a JUCE private data section
                uint64 privateDataSize;

                std::memcpy (&privateDataSize,
                             buffer + ((size_t) size - jucePrivDataIdentifierSize - sizeof (uint64)),
                             sizeof (uint64));

                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
            }
        }

        if (size > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (size));
    }
]=] [=[
        lastStateAccepted = false;

        // The trailer is read with every count bounded by the bytes left; a private section that cannot be
        // read refuses the whole state.
        const auto parts = splitVst3State (data, sizeAsInt > 0 ? (size_t) sizeAsInt : 0);

        if (parts.isRefused() || parts.chunkSize == 0)
            return;

        pluginInstance->setStateInformation (parts.chunk, static_cast<int> (parts.chunkSize));

        const auto* status = dynamic_cast<const StateRestoreStatus*> (pluginInstance);
        lastStateAccepted = status == nullptr || status->lastStateRestoreSucceeded();

        // The client's own part of the state is applied once the processor took its part: a refused state
        // changes nothing.
        if (lastStateAccepted && parts.bypass.has_value() && pluginInstance->getBypassParameter() == nullptr)
            setBypassed (*parts.bypass);
    }

    // Whether the processor took the state last handed to setStateInformation.
    bool lastStateAccepted = false;
]=])

_vantor_guard_vst3([=[
            if (! getHostType().isFruityLoops() && readFromMemoryStream (state))
                return kResultTrue;

            if (readFromUnknownStream (state))
                return kResultTrue;
]=] [=[
            if (! getHostType().isFruityLoops() && readFromMemoryStream (state))
                return lastStateAccepted ? kResultTrue : kResultFalse;

            if (readFromUnknownStream (state))
                return lastStateAccepted ? kResultTrue : kResultFalse;
]=])

_vantor_guard_vst3([=[
    void audioProcessorChanged (AudioProcessor*, const ChangeDetails& details) override
    {
        int32 flags = 0;
]=] [=[
    void audioProcessorChanged (AudioProcessor*, const ChangeDetails& details) override
    {
        int32 flags = 0;

        // The processor replaced its values without an automation message for each: take them over
        // as the controller's own and have the host read them again. During the host's setState the
        // host hands the controller the same state next (setComponentState), which asks for that.
        if (details.programChanged && audioProcessor != nullptr)
        {
            for (auto vstParamId : audioProcessor->getParamIDs())
                if (vstParamId != audioProcessor->getProgramParamID())
                    if (auto* param = audioProcessor->getParamForVSTParamID (vstParamId))
                        EditController::setParamNormalized (vstParamId, (double) param->getValue());

            if (! inSetState)
                flags |= Vst::kParamValuesChanged;
        }
]=])

_vantor_guard_vst3([=[
        midiBuffer.clear();

        if (data.inputParameterChanges != nullptr)
            processParameterChanges (*data.inputParameterChanges);
]=] [=[
        midiBuffer.clear();

        const ScopedAudioCallback<AudioProcessor> audioCallback { pluginInstance };

        if (data.inputParameterChanges != nullptr)
            processParameterChanges (*data.inputParameterChanges);
]=])

_vantor_guard_vst3([=[
                parameterToMidiController[p].ctrlNumber = i;

                parameters.addParameter (new Vst::Parameter (toString ("MIDI CC " + String (c) + "|" + String (i)),
                                         static_cast<Vst::ParamID> (p) + parameterToMidiControllerOffset, nullptr, 0, 0,
                                         0, Vst::kRootUnitId));
            }
        }
    }
]=] [=[
                parameterToMidiController[p].ctrlNumber = i;
            }
        }

        std::fill (std::begin (midiControllerValues), std::end (midiControllerValues), 0.0);
        hasMidiControllerParameters = true;
    }

    // The MIDI-controller parameters follow the controller's own ones. Each is what an SDK parameter made with
    // its title, its identifier and otherwise defaults would be: no unit text, no steps, default 0, no flags,
    // the root unit, its value shown with four decimals.
    static constexpr int numMidiControllerParameters = (int) numMIDIChannels * (int) Vst::kCountCtrlNumber;
    double midiControllerValues[numMidiControllerParameters] {};
    bool hasMidiControllerParameters = false;

    // The position of a MIDI-controller parameter among them, or -1 for any other identifier.
    int midiControllerParameterIndex (Vst::ParamID id) const noexcept
    {
        return hasMidiControllerParameters && isMidiControllerParamID (id) ? (int) (id - parameterToMidiControllerOffset)
                                                                           : -1;
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override
    {
        return EditController::getParameterCount() + (hasMidiControllerParameters ? numMidiControllerParameters : 0);
    }

    tresult PLUGIN_API getParameterInfo (Steinberg::int32 index, Vst::ParameterInfo& info) override
    {
        const auto own = EditController::getParameterCount();

        if (! hasMidiControllerParameters || index < own)
            return EditController::getParameterInfo (index, info);

        const auto p = index - own;

        if (p >= numMidiControllerParameters)
            return kResultFalse;

        info = {};
        toString128 (info.title, "MIDI CC " + String (p / Vst::kCountCtrlNumber) + "|" + String (p % Vst::kCountCtrlNumber));
        info.id = static_cast<Vst::ParamID> (p) + parameterToMidiControllerOffset;
        info.unitId = Vst::kRootUnitId;
        return kResultTrue;
    }

    tresult PLUGIN_API getParamStringByValue (Vst::ParamID id, Vst::ParamValue value, Vst::String128 text) override
    {
        if (midiControllerParameterIndex (id) < 0)
            return EditController::getParamStringByValue (id, value, text);

        Steinberg::UString wrapper (text, str16BufferSize (Vst::String128));

        if (! wrapper.printFloat (value, 4))
            text[0] = 0;

        return kResultTrue;
    }

    tresult PLUGIN_API getParamValueByString (Vst::ParamID id, Vst::TChar* text, Vst::ParamValue& value) override
    {
        if (midiControllerParameterIndex (id) < 0)
            return EditController::getParamValueByString (id, text, value);

        return Steinberg::UString (text, strlen16 (text)).scanFloat (value) ? kResultTrue : kResultFalse;
    }

    Vst::ParamValue PLUGIN_API getParamNormalized (Vst::ParamID id) override
    {
        const auto p = midiControllerParameterIndex (id);
        return p < 0 ? EditController::getParamNormalized (id) : midiControllerValues[p];
    }

    tresult PLUGIN_API setParamNormalized (Vst::ParamID id, Vst::ParamValue value) override
    {
        const auto p = midiControllerParameterIndex (id);

        if (p < 0)
            return EditController::setParamNormalized (id, value);

        midiControllerValues[p] = value > 1.0 ? 1.0 : (value < 0.0 ? 0.0 : value);
        return kResultTrue;
    }
]=])

# The program-change parameter takes the host's choice before the program loads (so the processor's announcement
# of the change sends the host no edit back), and a program the processor refuses (a preset file it cannot read)
# leaves its current program as it was: the parameter goes back to that program, and the host, which set it to the
# refused one, is told so.
_vantor_guard_vst3([=[
        bool setNormalized (Vst::ParamValue v) override
        {
            const auto programValue = getProgramValueFromNormalised (v);

            if (programValue != owner.getCurrentProgram())
                owner.setCurrentProgram (programValue);

            if (valueNormalized != v)
            {
                valueNormalized = v;
                changed();

                return true;
            }

            return false;
        }
]=] [=[
        bool setNormalized (Vst::ParamValue v) override
        {
            const auto programValue = getProgramValueFromNormalised (v);
            const auto before = valueNormalized;

            // The parameter holds the host's choice before the program loads, so the processor's
            // announcement of the change finds the two alike and sends the host no edit of its own.
            valueNormalized = v;

            if (programValue != owner.getCurrentProgram())
                owner.setCurrentProgram (programValue);

            // A program the processor refused leaves its current program: the parameter goes back to it.
            const auto current = owner.getCurrentProgram();
            const bool refused = current != programValue && isPositiveAndBelow (current, info.stepCount + 1);

            if (refused)
                valueNormalized = toNormalized (current);

            const bool changedHere = valueNormalized != before;

            if (changedHere)
                changed();

            if (refused && tellHost != nullptr)
                tellHost (valueNormalized);

            return changedHere;
        }

        // Hands the host the program parameter's value as an edit of the plug-in's own.
        std::function<void (Vst::ParamValue)> tellHost;
]=])

_vantor_guard_vst3([=[
                    parameters.addParameter (new ProgramChangeParameter (*pluginInstance, audioProcessor->getProgramParamID()));
]=] [=[
                    auto* programChange = new ProgramChangeParameter (*pluginInstance, programParamId);
                    programChange->tellHost = [this, programParamId] (Vst::ParamValue value)
                    {
                        beginEdit (programParamId);
                        performEdit (programParamId, value);
                        endEdit (programParamId);
                    };
                    parameters.addParameter (programChange);
]=])

# A change of the processing figures that the processor announces (ChangeDetails::latencyChanged) reaches the
# host as kLatencyChanged even when the latency itself stayed: the processor announces a new tail length
# that way, and a host re-reads the latency and the tail on that flag. JUCE sends the flag only for a
# latency that changed.
_vantor_guard_vst3([=[
            if (details.latencyChanged && latencySamples != lastLatencySamples)
]=] [=[
            if (details.latencyChanged)
]=])

# Kept below a VST3/ folder so that the client's own relative includes ("../utility/...") resolve
# through the include folder added below.
set(VANTOR_GUARDED_VST3_CLIENT ${CMAKE_CURRENT_BINARY_DIR}/guarded_vst3_client/VST3/juce_VST3_Wrapper.cpp)
file(WRITE ${VANTOR_GUARDED_VST3_CLIENT}.new "${_wrapper_text}")
file(COPY_FILE ${VANTOR_GUARDED_VST3_CLIENT}.new ${VANTOR_GUARDED_VST3_CLIENT} ONLY_IF_DIFFERENT)
file(REMOVE ${VANTOR_GUARDED_VST3_CLIENT}.new)
