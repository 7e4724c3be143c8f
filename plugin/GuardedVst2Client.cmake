# JUCE's VST2 client, compiled from a copy whose entry point hands the new effect to
# vantor::guardVst2Effect (Vst2EntryGuard.cpp) before returning it to the host: the client crashes on
# a negative frame count and on a system-exclusive event without data, and the guard refuses those
# before the client sees them. A typed value (effString2Parameter) that the parameter finds no value in
# is refused and leaves the parameter as it is: JUCE always sets a number and answers success.
# Suspend and resume (effMainsChanged) free and reallocate the buffers a process call writes: a host that
# suspends on one thread while another processes would have the process call write freed memory. A
# vantor::Vst2ProcessGate keeps them apart: suspend and resume wait for a running process call, and a process
# call (or an event delivery) that meets a suspend or resume under way, or an instance suspended after it
# played, writes silence instead of waiting.
#
# The output pins carry the flag values of the VST2 binary interface (Vst2PinFlags.h): the free header
# defines them as 0, so hosts read the stereo output as two inactive mono pins.
# The tail length is asked and announced by the interface's own numbers (see below).
#
# The message thread is the quiet one of QuietMessageThread.cmake (included first).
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
#include "plugin/Vst2PinFlags.h"
#include "plugin/Vst2ProcessGate.h"
#include "shell/TypedValueText.h"
#include <juce_core/system/juce_CompilerWarnings.h>
]=])

_vantor_guard_vst2("#include \"../utility/juce_LinuxMessageThread.h\"\n"
                   "#include \"${VANTOR_QUIET_MESSAGE_THREAD_HEADER}\"\n")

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
    void processReplacing (float** inputs, float** outputs, int32 sampleFrames)
    {
        jassert (! processor->isUsingDoublePrecision());
        internalProcessReplacing (inputs, outputs, sampleFrames, floatTempBuffers);
    }
]=] [=[
    // A host that never resumed before its first block still plays: the first block resumes the client.
    bool mayProcess() const noexcept        { return isProcessing || firstProcessCallback; }

    void processReplacing (float** inputs, float** outputs, int32 sampleFrames)
    {
        jassert (! processor->isUsingDoublePrecision());
        const vantor::Vst2ProcessGate::ProcessPass pass (processGate);
        if (pass && mayProcess())
            internalProcessReplacing (inputs, outputs, sampleFrames, floatTempBuffers);
        else
            vantor::writeVst2Silence (outputs, vstEffect.numOutputs, sampleFrames);
    }
]=])

_vantor_guard_vst2([=[
    void processDoubleReplacing (double** inputs, double** outputs, int32 sampleFrames)
    {
        jassert (processor->isUsingDoublePrecision());
        internalProcessReplacing (inputs, outputs, sampleFrames, doubleTempBuffers);
    }
]=] [=[
    void processDoubleReplacing (double** inputs, double** outputs, int32 sampleFrames)
    {
        jassert (processor->isUsingDoublePrecision());
        const vantor::Vst2ProcessGate::ProcessPass pass (processGate);
        if (pass && mayProcess())
            internalProcessReplacing (inputs, outputs, sampleFrames, doubleTempBuffers);
        else
            vantor::writeVst2Silence (outputs, vstEffect.numOutputs, sampleFrames);
    }
]=])

_vantor_guard_vst2([=[
    pointer_sized_int handleResumeSuspend (VstOpCodeArguments args)
    {
        if (args.value)
]=] [=[
    pointer_sized_int handleResumeSuspend (VstOpCodeArguments args)
    {
        const vantor::Vst2ProcessGate::Closed closed (processGate);
        if (args.value)
]=])

_vantor_guard_vst2([=[
       #if JucePlugin_WantsMidiInput || JucePlugin_IsMidiEffect
        VSTMidiEventList::addEventsToMidiBuffer ((Vst2::VstEvents*) args.ptr, midiEvents);
        return 1;
]=] [=[
       #if JucePlugin_WantsMidiInput || JucePlugin_IsMidiEffect
        // The block's events are cleared by a resume: events that meet one are dropped with them.
        const vantor::Vst2ProcessGate::ProcessPass pass (processGate);
        if (! pass)
            return 0;
        VSTMidiEventList::addEventsToMidiBuffer ((Vst2::VstEvents*) args.ptr, midiEvents);
        return 1;
]=])

_vantor_guard_vst2([=[
            properties.flags = Vst2::kVstPinIsActive | Vst2::kVstPinUseSpeaker;
]=] [=[
            properties.flags = vantor::vst2::kPinIsActive | vantor::vst2::kPinUseSpeaker;
]=])

_vantor_guard_vst2([=[
                properties.flags |= Vst2::kVstPinIsStereo;
]=] [=[
                properties.flags |= vantor::vst2::kPinIsStereo;
]=])

_vantor_guard_vst2([=[
    bool isProcessing = false, isBypassed = false, hasShutdown = false;
]=] [=[
    vantor::Vst2ProcessGate processGate;
    bool isProcessing = false, isBypassed = false, hasShutdown = false;
]=])

_vantor_guard_vst2([=[
                    return aEffect;
]=] [=[
                    return static_cast<Vst2::AEffect*> (vantor::guardVst2Effect (aEffect));
]=])

# The tail length: the client, built against the free header, knows neither the host's question for it
# (effGetTailSize) nor its notice that the processing figures changed (audioMasterIOChanged) by their
# interface numbers; both are given here (Vst2EntryGuard.h), so that a host reads the tail and hears of a new
# one.
_vantor_guard_vst2([=[
            case Vst2::effGetTailSize:              return handleGetTailSize (args);
]=] [=[
            case Vst2::effGetTailSize:
            case vantor::kVst2GetTailSizeOpcode:    return handleGetTailSize (args);
]=])

_vantor_guard_vst2([=[
                                             { Vst2::audioMasterIOChanged,     audioMasterIOChangedBit } };
]=] [=[
                                             { static_cast<Vst2::AudioMasterOpcodesX> (vantor::kVst2AudioMasterIOChangedOpcode),
                                               audioMasterIOChangedBit } };
]=])

# The latency field: the client sets it in resume(), on the host's thread, and again when the processor reports
# a change, on the thread that reports it: here the plug-in's own message thread, which also announces a new tail
# as a latency change (so that hosts read the tail again). The announcement stores the latency only when it
# really changed, and both stores are atomic, so that the two threads never write the field at once.
_vantor_guard_vst2([=[
            vstEffect.initialDelay = processor->getLatencySamples();
]=] [=[
            std::atomic_ref { vstEffect.initialDelay }.store (processor->getLatencySamples(), std::memory_order_relaxed);
]=])

_vantor_guard_vst2([=[
                owner.vstEffect.initialDelay = owner.processor->getLatencySamples();
]=] [=[
                std::atomic_ref initialDelay { owner.vstEffect.initialDelay };
                const auto latency = owner.processor->getLatencySamples();
                if (initialDelay.load (std::memory_order_relaxed) != latency)
                    initialDelay.store (latency, std::memory_order_relaxed);
]=])

# Kept below a VST/ folder so that the client's relative includes ("../utility/...") resolve through
# the include folder the target adds.
set(VANTOR_GUARDED_VST2_CLIENT ${CMAKE_CURRENT_BINARY_DIR}/guarded_vst2_client/VST/juce_VST_Wrapper.cpp)
file(WRITE ${VANTOR_GUARDED_VST2_CLIENT}.new "${_vst2_text}")
file(COPY_FILE ${VANTOR_GUARDED_VST2_CLIENT}.new ${VANTOR_GUARDED_VST2_CLIENT} ONLY_IF_DIFFERENT)
file(REMOVE ${VANTOR_GUARDED_VST2_CLIENT}.new)
