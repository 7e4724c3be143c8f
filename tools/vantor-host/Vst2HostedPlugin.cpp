/*
 * Hosts a VST2 module in this process: opens the shared library, creates and checks its effect,
 * then drives it through the dispatcher and processReplacing. Control runs both ways: the methods
 * call into the plug-in, and the plug-in calls back through the static hostCallback, which finds
 * the instance by thread or in the registry and passes the question to answerHost. prepare has to
 * come before process, which gives silence until then; release ends that stretch. The counters and
 * settings that callbacks use are atomics, as callbacks may come from other threads. The free
 * functions at the end reach the same methods from a plain HostedPlugin.
 */
#include "tools/vantor-host/Vst2HostedPlugin.h"

#include "tools/vantor-host/PluginLoaders.h"
#include "tools/vantor-host/Vst2CarelessCalls.h"

#include "plugin/Vst2Interface.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <utility>

namespace vantor::host
{
namespace
{
// The answer to audioMasterVersion; 2400 stands for VST 2.4.
constexpr VstIntPtr hostVstVersion = 2400;
constexpr int textBufferSize = 256; // far more than any plug-in writes for a name or text
// load refuses a plug-in above these limits, and the count methods clamp to this one again later.
constexpr int maxPlausibleCount = 100000; // parameters, programs
constexpr int maxPlausibleChannels = 256;
// Applies in both directions: stateChunk returns nothing for a larger chunk, and setStateChunk
// does not send one.
constexpr VstIntPtr maxChunkSize = 256 * 1024 * 1024;
constexpr int processLevelNotSupported = 0; // "not supported": the host does not say
constexpr int processLevelRealtime = 2;
constexpr int processLevelOffline = 4;

using EntryPoint = AEffect* (*) (audioMasterCallback);

// The plug-ins this host has opened, so that the shared callback can find its host. Callbacks may
// arrive from the plug-ins' own threads.
std::mutex registryLock;
// Raw pointers on both sides: load adds the entry once the effect is checked, and the destructor
// removes it before effClose, so that no entry outlives its effect or its host.
std::vector<std::pair<AEffect*, Vst2HostedPlugin*>> registry;

void registerEffect (AEffect* effect, Vst2HostedPlugin* host)
{
    const std::lock_guard lock (registryLock);
    registry.emplace_back (effect, host);
}

void unregisterEffect (AEffect* effect)
{
    const std::lock_guard lock (registryLock);
    std::erase_if (registry, [effect] (const auto& entry) { return entry.first == effect; });
}

// The text of a zero-initialised buffer a plug-in wrote into, never reading past its end.
juce::String textFrom (const std::array<char, textBufferSize>& buffer)
{
    // The search stops one short of the end, so a text that fills the whole buffer is cut to 255
    // bytes.
    const auto length = ::strnlen (buffer.data(), buffer.size() - 1);
    return juce::String::fromUTF8 (buffer.data(), (int) length).trim();
}

juce::String categoryName (VstIntPtr category)
{
    static constexpr std::array<const char*, 12> names { "Unknown",     "Effect",         "Synth",  "Analysis",
                                                         "Mastering",   "Spacializer",    "RoomFx", "SurroundFx",
                                                         "Restoration", "OfflineProcess", "Shell",  "Generator" };
    // The category number is the index into the table: 2 gives "Synth", while 12 or a negative
    // number gives "Unknown".
    return juce::isPositiveAndBelow (category, (VstIntPtr) names.size()) ? names[(size_t) category] : "Unknown";
}

// The four-character code when all four characters are printable, else the number in hex.
juce::String uniqueIdText (int32_t id)
{
    const auto value = (uint32_t) id;
    juce::String code;

    // The highest byte comes first: 0x41626364 gives "Abcd". With 0x00000001 the first byte is
    // already unprintable, so the result is "00000001", padded to eight digits.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = (char) ((value >> shift) & 0xff);

        if (c < 0x20 || c > 0x7e)
            return juce::String::toHexString (value).paddedLeft ('0', 8);

        code += juce::String::charToString ((juce::juce_wchar) c);
    }

    return code;
}

juce::String versionText (VstIntPtr version)
{
    // One byte for each part, the top byte ignored: 0x00010203 reads "1.2.3".
    const auto v = (uint32_t) version;
    return juce::String ((v >> 16) & 0xff) + "." + juce::String ((v >> 8) & 0xff) + "." + juce::String (v & 0xff);
}

// Numbers of the VST 2.4 interface that the free header leaves unnamed: the tail length question and the
// plug-in's notice that its processing figures changed (the plug-in's own layer of them).
constexpr int interfaceGetTailSizeOpcode = vst2::effGetTailSize;
constexpr int interfaceIOChangedOpcode = vst2::audioMasterIOChanged;

bool isHostCanDo (const char* query)
{
    static constexpr std::array<const char*, 3> supported { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo" };
    // The whole string has to match, case included; a query outside the list is answered with 0.
    return std::any_of (supported.begin(), supported.end(),
                        [query] (const char* s) { return std::strcmp (s, query) == 0; });
}

// Answers that do not depend on a particular plug-in instance.
VstIntPtr answerAnyPlugin (int opcode, void* ptr)
{
    // Reached in two ways: from hostCallback when no instance can be found, and from answerHost
    // for opcodes that need nothing of the instance. An opcode without a case gets 0.
    switch (opcode)
    {
        case audioMasterVersion: return hostVstVersion;
        case audioMasterGetVendorVersion: return 1;
        case audioMasterCanDo: return ptr != nullptr && isHostCanDo (static_cast<const char*> (ptr)) ? 1 : 0;
        case audioMasterGetVendorString:
        case audioMasterGetProductString:
            if (ptr == nullptr)
                return 0;
            // strncpy fills the rest of the limit with zeros, so the name is terminated as long as
            // the limit is more than its 11 characters.
            std::strncpy (static_cast<char*> (ptr), "vantor-host", kVstMaxVendorStrLen / 2);
            return 1;
        default: return 0;
    }
}

// The instance being created by VSTPluginMain, which may call back before its effect is known.
thread_local Vst2HostedPlugin* instanceBeingCreated = nullptr;

// The instance whose block runs on this thread: the callbacks it makes from inside the block (the time
// info, asked for every block) find their host without taking the registry's lock.
thread_local Vst2HostedPlugin* instanceProcessing = nullptr;
} // namespace

VstIntPtr Vst2HostedPlugin::hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // The effect is compared too, so that a callback for a different effect on this thread is not
    // answered by the instance that is processing.
    if (instanceProcessing != nullptr && effect != nullptr && effect == instanceProcessing->effect)
        return instanceProcessing->answerHost (opcode, index, value, ptr, opt);

    {
        // Held until answerHost returns, which keeps the destructor from unregistering and
        // deleting the host in the middle of an answer. The mutex is not recursive, so answerHost
        // must not register or unregister an effect.
        const std::lock_guard lock (registryLock);

        for (auto& [registered, host] : registry)
            if (registered == effect && effect != nullptr)
                return host->answerHost (opcode, index, value, ptr, opt);
    }

    // Covers calls from inside the entry function, when the effect is still null or not yet
    // registered. The pointer is thread-local, so a call from a thread the plug-in starts
    // meanwhile does not get here and falls through to the general answers.
    if (instanceBeingCreated != nullptr)
        return instanceBeingCreated->answerHost (opcode, index, value, ptr, opt);

    return answerAnyPlugin (opcode, ptr);
}

VstIntPtr Vst2HostedPlugin::answerHost (int opcode, int index, VstIntPtr, void* ptr, float opt)
{
    // Recorded and counted before the switch, so an opcode the host has no answer for shows up as
    // well.
    callThreads.record ("audioMaster opcode", opcode);
    // Opcodes outside the table, negative ones included, share one counter, and the last of them
    // is remembered. Relaxed order is enough, since each counter stands for itself and orders no
    // other data.
    if (juce::isPositiveAndBelow (opcode, (int) hostCallsByOpcode.size()))
        hostCallsByOpcode[(size_t) opcode].fetch_add (1, std::memory_order_relaxed);
    else
    {
        lastUnhandledOpcodeSeen.store (opcode, std::memory_order_relaxed);
        unhandledOpcodeCallCount.fetch_add (1, std::memory_order_relaxed);
    }

    switch (opcode)
    {
        case audioMasterGetTime:
            // Asked from inside processReplacing, on the thread that renders.
            fillTimeInfo();
            // The plug-in gets a pointer to a member, so the data outlives this call; the next
            // time question overwrites it.
            return reinterpret_cast<VstIntPtr> (&timeInfo);
        // The interface counts tempo in ten-thousandths of a beat per minute: 120 bpm is answered
        // as 1200000.
        case audioMasterTempoAt: return (VstIntPtr) (RenderTransport::tempoBpm * 10000.0);
        case audioMasterGetSampleRate: return (VstIntPtr) sampleRate.load (std::memory_order_relaxed);
        case audioMasterGetBlockSize: return blockSize.load (std::memory_order_relaxed);
        case audioMasterGetCurrentProcessLevel:
            // This setting wins over the offline flag, so a test can see how the plug-in behaves
            // with a host that gives no level.
            if (processLevelUnsupported.load (std::memory_order_relaxed))
                return processLevelNotSupported;
            return offline.load (std::memory_order_relaxed) ? processLevelOffline : processLevelRealtime;
        case audioMasterAutomate:
            // Counted whether or not an editor is open; recording in editLog is switched by
            // openEditor and closeEditor. The index is the parameter and opt its new value.
            automationMessages.fetch_add (1, std::memory_order_relaxed);
            editLog.add (HostedEdit::Kind::value, index, opt);
            return 0;
        // Only counted; the host does not read the plug-in's figures again at this point.
        // processingChangeCount reports the number.
        case interfaceIOChangedOpcode: processingChanges.fetch_add (1, std::memory_order_relaxed); return 0;
        case audioMasterBeginEdit:
            gesturesBegun.fetch_add (1, std::memory_order_relaxed);
            editLog.add (HostedEdit::Kind::begin, index);
            return 0;
        case audioMasterEndEdit:
            gesturesEnded.fetch_add (1, std::memory_order_relaxed);
            editLog.add (HostedEdit::Kind::end, index);
            return 0;
        default: return answerAnyPlugin (opcode, ptr);
    }
}

// Each early return after the host object exists relies on its destructor for cleaning up. What
// that does depends on which of effect and library are set by then, so the order of the
// assignments below matters.
std::unique_ptr<HostedPlugin> Vst2HostedPlugin::load (const juce::File& module, juce::String& error)
{
    if (! module.existsAsFile())
    {
        error = "no such plug-in: " + module.getFullPathName();
        return {};
    }

    // RTLD_NOW resolves the symbols here, so a missing one fails with a message instead of in the
    // middle of a later call. RTLD_LOCAL keeps the module's symbols from being used to resolve
    // those of other plug-ins.
    void* library = ::dlopen (module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        // Read at once, since a further dl call may replace the message; it may also be null.
        const char* reason = ::dlerror();
        error = "cannot open " + module.getFullPathName() + ": " + (reason != nullptr ? reason : "unknown error");
        return {};
    }

    auto entry = reinterpret_cast<EntryPoint> (::dlsym (library, "VSTPluginMain"));

    // Older modules export the same entry point under the name "main".
    if (entry == nullptr)
        entry = reinterpret_cast<EntryPoint> (::dlsym (library, "main"));

    // No host object owns the library yet, so it is closed by hand here. From the constructor call
    // on, the destructor does it.
    if (entry == nullptr)
    {
        ::dlclose (library);
        error = module.getFullPathName() + " is not a VST2 plug-in (no VSTPluginMain)";
        return {};
    }

    // The instance exists before the effect so that callbacks during creation find their answers.
    std::unique_ptr<Vst2HostedPlugin> host (new Vst2HostedPlugin (library, nullptr));
    // Set for the entry call alone. Left in place, it would send later callbacks of unknown
    // effects on this thread to this instance, even after its end.
    instanceBeingCreated = host.get();
    AEffect* effect = nullptr;
    {
        const HostCallThreads::HostCall hostCall;
        effect = entry (&Vst2HostedPlugin::hostCallback);
    }
    instanceBeingCreated = nullptr;

    // The host's effect is still null here, so its destructor sends nothing to the plug-in and
    // only closes the module.
    if (effect == nullptr)
    {
        error = module.getFullPathName() + ": the plug-in refused to start";
        return {};
    }

    if (effect->magic != kEffectMagic || effect->dispatcher == nullptr)
    {
        // Nothing of this object can be trusted, not even its close call: leave it and its module alone.
        host->library = nullptr;
        error = module.getFullPathName() + ": the plug-in returned an invalid effect";
        return {};
    }

    // Stored and registered before effOpen: dispatch does nothing without the effect, and
    // callbacks made while opening have to find this host. From here on, a failure also runs
    // effClose through the destructor.
    host->effect = effect;
    registerEffect (effect, host.get());
    host->dispatch (effOpen);

    // Checked before a loop or an allocation uses the counts. Zero passes, so an instrument
    // without inputs is accepted; negative counts are refused.
    const bool countsPlausible = juce::isPositiveAndNotGreaterThan (effect->numParams, maxPlausibleCount)
                                 && juce::isPositiveAndNotGreaterThan (effect->numPrograms, maxPlausibleCount)
                                 && juce::isPositiveAndNotGreaterThan (effect->numInputs, maxPlausibleChannels)
                                 && juce::isPositiveAndNotGreaterThan (effect->numOutputs, maxPlausibleChannels);

    if (! countsPlausible)
    {
        error = module.getFullPathName() + ": the plug-in reports implausible parameter, program or channel counts";
        return {};
    }

    // The methods below call these three pointers without checking them again.
    if (effect->processReplacing == nullptr || effect->setParameter == nullptr || effect->getParameter == nullptr)
    {
        error = module.getFullPathName() + ": the plug-in lacks processReplacing or parameter access";
        return {};
    }

    // Sends the values the members start with, so the plug-in has a rate and block size before it
    // is asked anything else; prepare sends the real ones.
    host->setProcessingSettings();
    host->readIdentity (module);

    // The values found now serve as the defaults in describeParameter, so they have to be read
    // before this host sets a parameter.
    for (int i = 0; i < effect->numParams; ++i)
        host->loadValues.push_back (effect->getParameter (effect, i));

    return host;
}

Vst2HostedPlugin::Vst2HostedPlugin (void* lib, AEffect* eff) : library (lib), effect (eff)
{
    static_assert (offsetof (EventList, numEvents) == offsetof (VstEvents, numEvents)
                       && offsetof (EventList, events) == offsetof (VstEvents, events),
                   "the event list mirrors the interface's VstEvents layout");

    // The pointers are set once and stay: queueMidi only rewrites the slots they point to. A MIDI
    // event starts with the same fields as VstEvent, which is why the cast works.
    for (int i = 0; i < maxEventsPerBlock; ++i)
        eventList->events[i] = reinterpret_cast<VstEvent*> (&midiEvents[(size_t) i]);
}

Vst2HostedPlugin::~Vst2HostedPlugin()
{
    if (effect != nullptr)
    {
        // Undoes the steps of opening in reverse: first the editor, then processing, then the
        // effect itself.
        closeEditor();
        release();
        // Comes before effClose, because the effect's address may be used again once it is
        // deleted. Callbacks made while closing then get the general answers of answerAnyPlugin.
        unregisterEffect (effect);
        dispatch (effClose); // the plug-in deletes its effect here
        effect = nullptr;
    }

    // Last, since the code that effClose runs lives in this module. The pointer is null when load
    // gave up on an invalid effect, and the module then stays loaded.
    if (library != nullptr)
        ::dlclose (library);
}

VstIntPtr Vst2HostedPlugin::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // Lives until the plug-in has returned. These objects nest: process and describeParameter
    // already hold one when they come here.
    const HostCallThreads::HostCall hostCall;
    return effect != nullptr ? effect->dispatcher (effect, opcode, index, value, ptr, opt) : 0;
}

juce::String Vst2HostedPlugin::dispatchForText (int opcode, int index, VstIntPtr value)
{
    // Zeroed first, so a plug-in that ignores the opcode and writes nothing gives an empty text.
    std::array<char, textBufferSize> buffer {};
    dispatch (opcode, index, value, buffer.data());
    buffer.back() = 0;
    return textFrom (buffer);
}

void Vst2HostedPlugin::readIdentity (const juce::File& module)
{
    ident.format = "VST2";
    ident.name = dispatchForText (effGetEffectName, 0);

    // The effect name comes first, then the product name, then the file name, so a name is found
    // even for a plug-in that answers neither question.
    if (ident.name.isEmpty())
        ident.name = dispatchForText (effGetProductString, 0);

    if (ident.name.isEmpty())
        ident.name = module.getFileNameWithoutExtension();

    ident.productName = dispatchForText (effGetProductString, 0);
    ident.manufacturer = dispatchForText (effGetVendorString, 0);

    const auto vendorVersion = dispatch (effGetVendorVersion);
    // A vendor version of 0 counts as no answer, and the version field of the effect is used
    // instead.
    ident.version = versionText (vendorVersion != 0 ? vendorVersion : effect->version);
    ident.category = categoryName (dispatch (effGetPlugCategory));
    ident.uniqueIdValue = effect->uniqueID;
    ident.uniqueId = uniqueIdText (effect->uniqueID);
    ident.isInstrument = (effect->flags & effFlagsIsSynth) != 0;
    ident.numInputChannels = effect->numInputs;
    ident.numOutputChannels = effect->numOutputs;

    // Writable arrays rather than literals, since the dispatcher takes a pointer to non-const
    // data.
    char receiveMidiEvents[] = "receiveVstMidiEvent";
    char receiveEvents[] = "receiveVstEvents";
    // Only an answer above zero is a yes: the interface uses 0 for "don't know" and a negative
    // number for "no". Either of the two abilities is enough.
    ident.acceptsMidi = dispatch (effCanDo, 0, 0, receiveMidiEvents) > 0 || dispatch (effCanDo, 0, 0, receiveEvents) > 0;
}

int Vst2HostedPlugin::numParameters() const
{
    // Read from the effect each time, so a count the plug-in changes after load is followed,
    // within the limit that load checked.
    return juce::jlimit (0, maxPlausibleCount, (int) effect->numParams);
}

int Vst2HostedPlugin::numOwnParameters() const
{
    return numParameters();
}

juce::String Vst2HostedPlugin::parameterName (int index)
{
    return juce::isPositiveAndBelow (index, numParameters()) ? dispatchForText (effGetParamName, index) : juce::String();
}

HostedParameter Vst2HostedPlugin::describeParameter (int index)
{
    HostedParameter result;
    result.index = index;

    // A bad index gives a result in which only the index is filled in.
    if (! juce::isPositiveAndBelow (index, numParameters()))
        return result;

    result.name = parameterName (index);
    result.label = dispatchForText (effGetParamLabel, index);
    // The list has the length the count had at load, so a parameter added since then has no stored
    // default and gets 0.
    result.defaultValue = (size_t) index < loadValues.size() ? loadValues[(size_t) index] : 0.0f;
    result.automatable = dispatch (effCanBeAutomated, index) != 0;

    // The interface only shows the text of the current value: visit each value, then restore.
    const float current = parameterValue (index);
    // Covers the direct setParameter calls below, which do not pass through dispatch.
    const HostCallThreads::HostCall hostCall;
    // A parameter standing at 0.3 goes through 0, 0.5 and 1 and back to 0.3. The plug-in sees four
    // real changes, so a description during a render would be heard.
    const auto textAt = [this, index] (float value)
    {
        effect->setParameter (effect, index, value);
        return dispatchForText (effGetParamDisplay, index);
    };
    result.textAtZero = textAt (0.0f);
    result.textAtHalf = textAt (0.5f);
    result.textAtOne = textAt (1.0f);
    effect->setParameter (effect, index, current);
    return result;
}

float Vst2HostedPlugin::parameterValue (int index)
{
    const HostCallThreads::HostCall hostCall;
    return juce::isPositiveAndBelow (index, numParameters()) ? effect->getParameter (effect, index) : 0.0f;
}

void Vst2HostedPlugin::setParameterValue (int index, float normalisedValue)
{
    const HostCallThreads::HostCall hostCall;
    // Values are limited to 0 to 1, so 1.7 is sent as 1; a bad index is ignored.
    if (juce::isPositiveAndBelow (index, numParameters()))
        effect->setParameter (effect, index, juce::jlimit (0.0f, 1.0f, normalisedValue));
}

juce::String Vst2HostedPlugin::parameterText (int index)
{
    return juce::isPositiveAndBelow (index, numParameters()) ? dispatchForText (effGetParamDisplay, index)
                                                             : juce::String();
}

bool Vst2HostedPlugin::setParameterFromText (int index, const juce::String& text)
{
    if (! juce::isPositiveAndBelow (index, numParameters()))
        return false;
    // The dispatcher wants writable memory, hence the copy. The added byte is the terminating
    // zero: "0.5" takes four bytes.
    juce::MemoryBlock utf8 (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return dispatch (effString2Parameter, index, 0, utf8.getData()) != 0;
}

int Vst2HostedPlugin::numPrograms()
{
    return juce::jlimit (0, maxPlausibleCount, (int) effect->numPrograms);
}

juce::String Vst2HostedPlugin::programName (int index)
{
    if (! juce::isPositiveAndBelow (index, numPrograms()))
        return {};

    std::array<char, textBufferSize> buffer {};

    // Reads the name without switching programs. An answer of 0 means the plug-in does not offer
    // this, and the buffer is then ignored.
    if (dispatch (effGetProgramNameIndexed, index, -1, buffer.data()) != 0)
    {
        buffer.back() = 0;
        return textFrom (buffer);
    }

    // The older question knows only the current program, so the others stay nameless; selecting
    // each one to ask would change the plug-in's sound.
    return index == currentProgram() ? dispatchForText (effGetProgramName, 0) : juce::String();
}

int Vst2HostedPlugin::currentProgram()
{
    const auto program = dispatch (effGetProgram);
    // A program number outside the list, such as -1, is reported as 0.
    return juce::isPositiveAndBelow (program, (VstIntPtr) numPrograms()) ? (int) program : 0;
}

juce::String Vst2HostedPlugin::currentProgramName()
{
    return dispatchForText (effGetProgramName, 0);
}

std::vector<HostedOutputPin> Vst2HostedPlugin::outputPins()
{
    std::vector<HostedOutputPin> pins;
    // The interface's structure, then bytes no text may reach (VST 2.4's own structure has room for later fields).
    constexpr unsigned char untouched = 0x7f;
    // The bytes after the structure catch a plug-in that writes past its end: the overrun stays
    // inside this object and shows as a changed byte.
    struct Answer
    {
        VstPinProperties properties;
        unsigned char after[48];
    };
    // strnlen returns the full size when it finds no zero, so equal means the text is not
    // terminated inside its field.
    const auto endsWithin = [] (const char* field, size_t size) { return ::strnlen (field, size) < size; };
    for (int i = 0; i < ident.numOutputChannels; ++i)
    {
        Answer answer;
        // Not filled with zeros: those would terminate a text the plug-in itself left open and so
        // hide the mistake this method looks for.
        std::memset (&answer, untouched, sizeof (answer));
        auto& properties = answer.properties;
        HostedOutputPin pin;
        if (dispatch (effGetOutputProperties, i, 0, &properties) != 0)
        {
            // All three have to hold: both texts end inside their own fields, and not one byte
            // behind the structure has changed.
            pin.textsWithinFields = endsWithin (properties.label, sizeof (properties.label))
                                    && endsWithin (properties.shortLabel, sizeof (properties.shortLabel))
                                    && std::all_of (std::begin (answer.after), std::end (answer.after),
                                                    [] (unsigned char byte) { return byte == untouched; });
            // fromUTF8 without a length reads up to the zero, so it is called only once that zero
            // is known to be there.
            if (pin.textsWithinFields)
                pin.shortLabel = juce::String::fromUTF8 (properties.shortLabel);
            pin.active = (properties.flags & vst2::kPinIsActive) != 0;
            pin.startsStereoPair = (properties.flags & vst2::kPinIsStereo) != 0;
            // The arrangement counts only when the plug-in sets this flag; without it the field
            // may still hold the fill pattern. Types other than stereo and mono are shown as their
            // number.
            if ((properties.flags & vst2::kPinUseSpeaker) != 0)
                pin.arrangement = properties.arrangementType == kSpeakerArrStereo ? "Stereo"
                                  : properties.arrangementType == kSpeakerArrMono
                                      ? "Mono"
                                      : juce::String (properties.arrangementType);
        }
        // Added even when the plug-in gave no answer, so that the position in the list is the
        // channel number.
        pins.push_back (pin);
    }
    return pins;
}

void Vst2HostedPlugin::selectProgram (int index)
{
    // The program number travels in the value argument, not in index. Numbers outside the list are
    // ignored.
    if (juce::isPositiveAndBelow (index, numPrograms()))
        dispatch (effSetProgram, 0, index);
}

void Vst2HostedPlugin::selectProgramAsHost (int index, ChoiceThread)
{
    // Both starting counts have to be read before the selection and the third right after it,
    // because the plug-in may call back from inside effSetProgram.
    automationMessagesAtHostSelection = automationMessages.load (std::memory_order_relaxed);
    displayUpdatesAtHostSelection = hostCallsByOpcode[(size_t) vst2::audioMasterUpdateDisplay].load();
    selectProgram (index);
    displayUpdatesInHostSelection = hostCallsByOpcode[(size_t) vst2::audioMasterUpdateDisplay].load();
}

HostSelectionAnswer Vst2HostedPlugin::answerSinceHostSelection()
{
    // VST2 has no program parameter and no dirty mark: every automation message is a parameter edit. The host
    // re-reads the values at a display update.
    HostSelectionAnswer answer;
    answer.parameterEdits = automationMessages.load (std::memory_order_relaxed) - automationMessagesAtHostSelection;
    // With display updates at 4 before the selection, 5 right after it and 7 now, this gives 1
    // during the choice and 2 after it.
    answer.valueRereadsDuringChoice = displayUpdatesInHostSelection - displayUpdatesAtHostSelection;
    answer.valueRereadsAfterChoice = hostCallsByOpcode[(size_t) vst2::audioMasterUpdateDisplay].load()
                                     - displayUpdatesInHostSelection;
    return answer;
}

juce::MemoryBlock Vst2HostedPlugin::stateChunk()
{
    // Without this flag the plug-in keeps no chunk of its own, and the empty block tells the
    // caller so.
    if ((effect->flags & effFlagsProgramChunks) == 0)
        return {};

    void* data = nullptr;
    // The plug-in returns a pointer to its own memory, which it may reuse later, so the bytes are
    // copied before anything else is called. Index 0 asks for the whole bank, the form in which
    // setStateChunk sends it back.
    const auto size = dispatch (effGetChunk, 0, 0, &data);

    if (data == nullptr || size <= 0 || size > maxChunkSize)
        return {};

    return juce::MemoryBlock (data, (size_t) size);
}

double Vst2HostedPlugin::tailSeconds()
{
    const auto rate = sampleRate.load (std::memory_order_relaxed);
    // The plug-in answers in samples: 96000 at 48000 Hz are 2 seconds.
    return rate > 0.0 ? (double) dispatch (interfaceGetTailSizeOpcode) / rate : 0.0;
}

std::optional<int> Vst2HostedPlugin::processingChangeCount()
{
    return processingChanges.load (std::memory_order_relaxed);
}

HostedEditorSize Vst2HostedPlugin::openEditor (unsigned long parentWindow)
{
    // An editor that is still open is closed first, so the plug-in does not get effEditOpen twice
    // in a row.
    closeEditor();
    if (effect == nullptr || (effect->flags & effFlagsHasEditor) == 0)
        return {};

    ERect* rect = nullptr;
    dispatch (effEditGetRect, 0, 0, &rect);
    // Switched on before effEditOpen, so edits the plug-in reports while opening are logged too.
    editLog.setRecording (true);
    dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (parentWindow));
    editorOpen = true;
    // Asked again once open: a plug-in may know its size only then.
    dispatch (effEditGetRect, 0, 0, &rect);
    // The rectangle belongs to the plug-in and is null if neither question was answered. The
    // editor counts as open even so, and closeEditor still has to end it.
    if (rect == nullptr)
        return {};
    return { rect->right - rect->left, rect->bottom - rect->top };
}

void Vst2HostedPlugin::idleEditor()
{
    if (editorOpen)
        dispatch (effEditIdle);
}

void Vst2HostedPlugin::closeEditor()
{
    // Sends nothing when no editor is open, which lets openEditor and the destructor call this
    // method without checking.
    if (editorOpen)
        dispatch (effEditClose);
    editorOpen = false;
    editLog.setRecording (false);
}

HostedGestures Vst2HostedPlugin::gestures() const
{
    return { gesturesBegun.load (std::memory_order_relaxed), gesturesEnded.load (std::memory_order_relaxed) };
}

juce::StringArray Vst2HostedPlugin::callsFromElsewhere() const
{
    return callThreads.callsFromElsewhere();
}

std::vector<HostedEdit> Vst2HostedPlugin::edits() const
{
    return editLog.entries();
}

std::optional<int> Vst2HostedPlugin::automationMessageCount() const
{
    return automationMessages.load (std::memory_order_relaxed);
}

std::optional<bool> Vst2HostedPlugin::setStateChunk (const void* data, size_t size)
{
    // Nothing is sent when the plug-in takes no chunks, when the size is over the limit, or when
    // bytes are announced without data.
    if ((effect->flags & effFlagsProgramChunks) == 0 || size > (size_t) maxChunkSize || (data == nullptr && size > 0))
        return std::nullopt;

    // The call takes a writable pointer; hand over a copy (never a null pointer, even when empty).
    juce::MemoryBlock copy (juce::jmax ((size_t) 1, size), true);
    // An empty state leaves the copy at its single zero byte, while the size sent is still 0.
    if (size > 0)
        copy.copyFrom (data, 0, size);

    dispatch (effSetChunk, 0, (VstIntPtr) size, copy.getData());
    // The answer of effSetChunk is not passed on, so a chunk that was sent and one that was held
    // back both give nullopt.
    return std::nullopt;
}

void Vst2HostedPlugin::setProcessingSettings()
{
    // The rate travels in the float argument, the block size in value. Both belong to the time
    // when processing is off, which is why prepare calls release first.
    dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate.load (std::memory_order_relaxed));
    dispatch (effSetBlockSize, 0, blockSize.load (std::memory_order_relaxed));
    dispatch (effSetProcessPrecision, 0, kVstProcessPrecision32);
}

void Vst2HostedPlugin::prepare (double newSampleRate, int maxBlockSize, bool isOffline)
{
    // Preparing again is allowed: the plug-in is switched off first, so rate and block size do not
    // change while it is active.
    release();
    transport.restart (newSampleRate);
    // Taken from the transport, not from the argument, because restart replaces a rate of zero or
    // less; plug-in and time info then agree on one rate.
    sampleRate.store (transport.rate(), std::memory_order_relaxed);
    blockSize.store (juce::jmax (1, maxBlockSize), std::memory_order_relaxed);
    offline.store (isOffline, std::memory_order_relaxed);

    const int block = blockSize.load (std::memory_order_relaxed);
    // Holds at least one channel, so an instrument without inputs still gets a valid input
    // pointer. Allocated here so that process does not have to.
    inputScratch.setSize (juce::jmax (1, ident.numInputChannels), block);
    inputPointers.assign ((size_t) juce::jmax (1, ident.numInputChannels), nullptr);
    outputPointers.assign ((size_t) juce::jmax (1, ident.numOutputChannels), nullptr);

    // The order is fixed: settings first, then the switch to on, and only then active, which lets
    // process through.
    setProcessingSettings();
    dispatch (effMainsChanged, 0, 1);
    active = true;
}

bool Vst2HostedPlugin::answerProcessLevelUnsupported (bool unsupported)
{
    processLevelUnsupported.store (unsupported, std::memory_order_relaxed);
    return true;
}

bool Vst2HostedPlugin::setBypassed (bool bypassed)
{
    // The plug-in answers 1 when it processes its own bypass (a plug-in that does not keeps playing).
    return dispatch (vst2::effSetBypass, 0, bypassed ? 1 : 0) != 0;
}

void Vst2HostedPlugin::release()
{
    // The switch to off is sent only after a switch to on, so repeated calls and the one in the
    // destructor do no harm.
    if (active)
    {
        dispatch (effMainsChanged, 0, 0);
        active = false;
    }
}

void Vst2HostedPlugin::fillTimeInfo()
{
    // Cleared first, so the fields not set here are 0, and the flags below announce only what is
    // filled in.
    timeInfo = {};
    // This is the position of the block's first sample, since process advances the transport only
    // after the plug-in has run.
    timeInfo.samplePos = (double) transport.position();
    timeInfo.sampleRate = transport.rate();
    timeInfo.ppqPos = transport.quarterNotes();
    timeInfo.tempo = RenderTransport::tempoBpm;
    timeInfo.barStartPos = transport.barStartQuarterNotes();
    timeInfo.timeSigNumerator = RenderTransport::beatsPerBar;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
}

void Vst2HostedPlugin::queueMidi (const juce::MidiBuffer& midi, int numSamples)
{
    int count = 0;

    for (const auto metadata : midi)
    {
        // Short channel messages only; system exclusive and meta events are not passed on.
        if (count == maxEventsPerBlock || metadata.numBytes < 1 || metadata.numBytes > 3 || metadata.data[0] >= 0xf0)
            continue;

        // Events past maxEventsPerBlock are dropped, since the slots are fixed and nothing is
        // allocated while rendering.
        auto& event = midiEvents[(size_t) count++];
        // The slots are used again for each block; without the reset, a two-byte message would
        // keep the third byte of an older one.
        event = {};
        event.type = kVstMidiType;
        event.byteSize = (int) sizeof (VstMidiEvent);
        // Keeps the event inside the block: position 600 in a block of 512 becomes 511. This needs
        // at least one sample, which process makes sure of before calling.
        event.deltaFrames = juce::jlimit (0, numSamples - 1, metadata.samplePosition);
        std::memcpy (event.midiData, metadata.data, (size_t) metadata.numBytes);
    }

    // Written even when it is 0, so the list does not keep the count of the block before.
    eventList->numEvents = count;

    if (count > 0)
        dispatch (effProcessEvents, 0, 0, eventList.get());
}

void Vst2HostedPlugin::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    const int numIns = ident.numInputChannels, numOuts = ident.numOutputChannels;

    // A block that comes before prepare, is longer than prepared or has too few channels gives
    // silence, because the scratch buffer and the pointers would not fit it. The transport stands
    // still in that case.
    if (! active || numSamples > blockSize.load (std::memory_order_relaxed)
        || buffer.getNumChannels() < juce::jmax (numIns, numOuts))
    {
        buffer.clear();
        return;
    }

    if (numSamples == 0)
        return;

    // The plug-in writes its output into the caller's buffer, which also holds the input. It reads
    // from a copy, so that writing one channel cannot spoil an input it has not read yet.
    for (int ch = 0; ch < numIns; ++ch)
        inputScratch.copyFrom (ch, 0, buffer, ch, 0, numSamples);

    if (numIns == 0)
        inputScratch.clear();

    for (size_t ch = 0; ch < inputPointers.size(); ++ch)
        inputPointers[ch] = inputScratch.getWritePointer ((int) ch);

    // Set for each block, since the caller may pass a different buffer every time.
    for (int ch = 0; ch < numOuts; ++ch)
        outputPointers[(size_t) ch] = buffer.getWritePointer (ch);

    const HostCallThreads::HostCall hostCall;
    // Set before the events are sent, because the plug-in may ask for the time while it receives
    // them. It has to be cleared again below, or a later callback on this thread could reach an
    // instance that is gone.
    instanceProcessing = this;
    queueMidi (midi, numSamples);

    // A plug-in without outputs gets its events but no audio call; the transport moves on all the
    // same.
    if (numOuts > 0)
        effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), numSamples);

    instanceProcessing = nullptr;
    transport.advance (numSamples);
}

bool Vst2HostedPlugin::processCarelessly (int frames, bool nullChannelArrays)
{
    if (! active)
        return false;

    // Buffers that hold the frames, however many more than the prepared block size they are.
    const int block = juce::jmax (blockSize.load (std::memory_order_relaxed), frames);
    // The size covers the larger of the two: -5 frames with a prepared size of 512 still give
    // buffers of 512.
    juce::AudioBuffer<float> scratch (juce::jmax (1, ident.numInputChannels, ident.numOutputChannels), block);
    scratch.clear();
    std::vector<float*> channels;
    for (int ch = 0; ch < scratch.getNumChannels(); ++ch)
        channels.push_back (scratch.getWritePointer (ch));

    float** arrays = nullChannelArrays ? nullptr : channels.data();
    const HostCallThreads::HostCall hostCall;
    // Input and output are the same arrays, and the frame count goes out unchanged. The call
    // bypasses process, so the transport does not move and callbacks find this host through the
    // registry.
    effect->processReplacing (effect, arrays, arrays, frames);
    return true;
}

bool Vst2HostedPlugin::sendSysex (const void* data, std::int64_t size)
{
    if (! active)
        return false;

    VstMidiEvent note {};
    note.type = kVstMidiType;
    note.byteSize = (int) sizeof (VstMidiEvent);
    // A note-on on the first channel: note 60 at velocity 100.
    note.midiData[0] = (char) 0x90;
    note.midiData[1] = 60;
    note.midiData[2] = 100;

    VstMidiSysexEvent sysex {};
    sysex.type = kVstSysExType;
    sysex.byteSize = (int) sizeof (VstMidiSysexEvent);
    // Size and pointer go out as given, even when they do not fit together; the plug-in's own
    // checks are what is tested.
    sysex.dumpBytes = (VstIntPtr) size;
    sysex.sysexDump = static_cast<char*> (const_cast<void*> (data));

    // A list of its own, so the one process uses keeps its pointers. Its entries point to local
    // variables, so the plug-in may use them only during the call.
    EventList list;
    list.numEvents = 2;
    list.events[0] = reinterpret_cast<VstEvent*> (&note);
    list.events[1] = reinterpret_cast<VstEvent*> (&sysex);
    dispatch (effProcessEvents, 0, 0, &list);

    // Has at least as many channels as the plug-in's inputs or outputs and exactly the prepared
    // length, so process does not turn it away.
    juce::AudioBuffer<float> buffer (juce::jmax (2, ident.numInputChannels, ident.numOutputChannels),
                                     blockSize.load (std::memory_order_relaxed));
    buffer.clear();
    process (buffer, {});
    return true;
}

bool Vst2HostedPlugin::suspendAndResume()
{
    if (! active)
        return false;

    // active stays true in between, so a block on another thread still reaches the plug-in while
    // it is switched off.
    dispatch (effMainsChanged, 0, 0);
    dispatch (effMainsChanged, 0, 1);
    return true;
}

bool Vst2HostedPlugin::typeParameterBytes (int index, const char* bytes)
{
    if (! active)
        return false;

    // Unlike setParameterFromText, this checks neither the index nor the text, and the plug-in
    // gets the caller's bytes themselves, not a copy.
    dispatch (effString2Parameter, index, 0, const_cast<char*> (bytes));
    return true;
}

bool processVst2Carelessly (HostedPlugin& plugin, int frames, bool nullChannelArrays)
{
    // The cast gives null for a plug-in of another format, and the answer is then false. The three
    // functions below work the same way.
    auto* vst2 = dynamic_cast<Vst2HostedPlugin*> (&plugin);
    return vst2 != nullptr && vst2->processCarelessly (frames, nullChannelArrays);
}

bool sendVst2Sysex (HostedPlugin& plugin, const void* data, std::int64_t size)
{
    auto* vst2 = dynamic_cast<Vst2HostedPlugin*> (&plugin);
    return vst2 != nullptr && vst2->sendSysex (data, size);
}

bool typeVst2ParameterBytes (HostedPlugin& plugin, int index, const char* bytes)
{
    auto* vst2 = dynamic_cast<Vst2HostedPlugin*> (&plugin);
    return vst2 != nullptr && vst2->typeParameterBytes (index, bytes);
}

bool suspendAndResumeVst2 (HostedPlugin& plugin)
{
    auto* vst2 = dynamic_cast<Vst2HostedPlugin*> (&plugin);
    return vst2 != nullptr && vst2->suspendAndResume();
}

Vst2HostCalls Vst2HostedPlugin::hostCalls() const
{
    Vst2HostCalls calls;
    // Opcodes are visited in rising order, so the list comes out sorted, which the binary search
    // in used() depends on.
    for (size_t opcode = 0; opcode < hostCallsByOpcode.size(); ++opcode)
        if (hostCallsByOpcode[opcode].load (std::memory_order_relaxed) > 0)
            calls.sortedOpcodesSeen.push_back ((int) opcode);
    // The counters are read one after another, so a callback that arrives meanwhile may be in one
    // figure and not yet in another.
    calls.unhandledOpcodeCalls = unhandledOpcodeCallCount.load (std::memory_order_relaxed);
    calls.lastUnhandledOpcode = lastUnhandledOpcodeSeen.load (std::memory_order_relaxed);
    calls.displayUpdates = hostCallsByOpcode[(size_t) vst2::audioMasterUpdateDisplay].load (std::memory_order_relaxed);
    return calls;
}

std::optional<vst2::ParameterProperties> Vst2HostedPlugin::parameterProperties (int index)
{
    // A pattern in every byte shows a field the plug-in left as it found it.
    vst2::ParameterProperties properties;
    std::memset (&properties, 0x5a, sizeof (properties));
    // The index is checked first, so a bad one does not reach the plug-in; an answer of 0 means it
    // does not describe this parameter.
    if (! juce::isPositiveAndBelow (index, numParameters())
        || dispatch (vst2::effGetParameterProperties, index, 0, &properties) == 0)
        return std::nullopt;
    return properties;
}

bool Vst2HostCalls::used (int opcode) const
{
    return std::binary_search (sortedOpcodesSeen.begin(), sortedOpcodesSeen.end(), opcode);
}

std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin)
{
    const auto* vst2 = dynamic_cast<const Vst2HostedPlugin*> (&plugin);
    return vst2 != nullptr ? std::optional (vst2->hostCalls()) : std::nullopt;
}

std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index)
{
    auto* vst2 = dynamic_cast<Vst2HostedPlugin*> (&plugin);
    return vst2 != nullptr ? vst2->parameterProperties (index) : std::nullopt;
}

std::unique_ptr<HostedPlugin> loadVst2Plugin (const juce::File& module, juce::String& error)
{
    return Vst2HostedPlugin::load (module, error);
}
} // namespace vantor::host
