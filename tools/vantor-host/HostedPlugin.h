#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <optional>
#include <vector>

namespace vantor::host
{
// How a plug-in presents itself to a host, whatever its format.
struct HostedIdentity
{
    juce::String format; // "VST3" or "VST2"
    juce::String name; // VST2: the effect name (effGetEffectName); VST3: the class name of the factory
    juce::String productName; // VST2: effGetProductString; VST3: the name JUCE's hosting gives the instance
    juce::String manufacturer;
    juce::String version; // "major.minor.bugfix"
    juce::String category; // VST3 sub-categories ("Instrument|Synth") or the VST2 category name
    juce::String uniqueId; // VST2: the four-character code; VST3: JUCE's hash of the class id, in hex
    int uniqueIdValue = 0; // the same as a number
    bool isInstrument = false;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    bool acceptsMidi = false;
};

// One parameter as the host sees it. VST2 has no default or step count in its interface: the default
// reported there is the value the fresh instance had when it was loaded, and the step count is absent.
struct HostedParameter
{
    int index = 0;
    juce::String id; // VST3 parameter id; empty for VST2
    juce::String name;
    juce::String label;
    float defaultValue = 0.0f;
    std::optional<int> numSteps;
    bool automatable = false;
    juce::String textAtZero, textAtHalf, textAtOne;
};

// One output channel as the host sees it: whether it is active, and the speaker arrangement of the group of
// channels it belongs to ("Stereo", "Mono"; empty when the plug-in names none). A stereo pair is marked on its
// first channel.
struct HostedOutputPin
{
    bool active = false;
    bool startsStereoPair = false;
    juce::String arrangement;
    // VST2 only: the pin's short label, and whether its texts ended inside their fields (terminator included) and
    // left the bytes after the interface's structure alone.
    juce::String shortLabel;
    bool textsWithinFields = true;
};

// What a plug-in sent back to a host that selected one of its programs from the host's own list: the edits
// it announced (VST2: audioMasterAutomate; VST3: performEdit), of the program-change parameter and of the
// others, whether it asked the host to mark the project as changed (VST3: setDirty), and how often it asked the
// host to re-read its values (VST2: audioMasterUpdateDisplay; VST3: restartComponent with kParamValuesChanged)
// within the host's call that chose the program and after that call returned. A host that marks the program as
// loaded when its call returns takes a request that comes later for an edit of the program. A program named back
// (VST3: IUnitHandler::notifyProgramListChange with the program's number) is recorded too: a plug-in that names it
// from a thread of its own races with a host that rebuilds its program list on the calling thread.
struct HostSelectionAnswer
{
    int programEdits = 0;
    int parameterEdits = 0;
    bool markedDirty = false;
    int valueRereadsDuringChoice = 0;
    int valueRereadsAfterChoice = 0;
    // The program the plug-in last named (-1: none), and whether it named one after its last re-read request.
    int programNamed = -1;
    bool programNamedAfterLastReread = false;
};

// The edit gestures a plug-in has announced to the host (VST2: audioMasterBeginEdit / audioMasterEndEdit;
// VST3: IComponentHandler::beginEdit / endEdit).
struct HostedGestures
{
    int begun = 0;
    int ended = 0;
};

// One edit announcement as the host heard it: a gesture's begin or end, or a value the plug-in sent (VST2:
// audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit; VST3: beginEdit, performEdit, endEdit as JUCE's
// hosting passes them on, which also passes on its own re-reading of values as values).
struct HostedEdit
{
    enum class Kind
    {
        begin,
        value,
        end
    };
    Kind kind = Kind::value;
    int parameter = 0;
    float value = 0.0f; // for values only
};

// The size of a plug-in's open editor in pixels; 0 x 0 when the plug-in shows none.
struct HostedEditorSize
{
    int width = 0;
    int height = 0;

    bool isEmpty() const noexcept { return width <= 0 || height <= 0; }
};

// A loaded plug-in instance, driven from the thread that loaded it.
class HostedPlugin
{
public:
    virtual ~HostedPlugin() = default;

    virtual const HostedIdentity& identity() const = 0;

    // Every parameter the host sees.
    virtual int numParameters() const = 0;
    // The leading parameters that belong to the plug-in itself, without those its format wrapper
    // appends (JUCE's VST3 client adds a bypass parameter and MIDI-controller parameters).
    virtual int numOwnParameters() const = 0;
    virtual juce::String parameterName (int index) = 0;
    // Out-of-range indices give an empty description. Both formats only reliably give the text of a
    // parameter's current value, so this sets each of the three values to read its text and then
    // restores the current value.
    virtual HostedParameter describeParameter (int index) = 0;
    virtual float parameterValue (int index) = 0;
    // The text the plug-in shows for a parameter's current value (empty for out-of-range indices).
    virtual juce::String parameterText (int index) = 0;
    // VST2 sets the value at once. VST3 hands it to the edit controller at once, which passes it on
    // to the processor at once only while the plug-in has not yet processed a playing block; after
    // that it arrives with the next process call (so read the state chunk only after one).
    virtual void setParameterValue (int index, float normalisedValue) = 0;
    // Hands a typed value text to the plug-in as a host's text entry does (VST2: effString2Parameter;
    // VST3: the edit controller's getParamValueByString, then the host sets the value it names). True
    // when the plug-in took the text.
    virtual bool setParameterFromText (int index, const juce::String& text) = 0;

    virtual int numPrograms() = 0;
    virtual juce::String programName (int index) = 0;
    virtual int currentProgram() = 0;
    // The current program's name as a host asks for it, apart from the list (VST2: effGetProgramName;
    // VST3: the text of the program-change parameter at its value, from an edit controller).
    virtual juce::String currentProgramName() = 0;
    virtual void selectProgram (int index) = 0;
    // The thread a host chooses a program from: the plug-in's message thread (a host that lends the plug-in its
    // run loop), or a thread of the host's own that the plug-in does not run its messages on (a host that gives
    // the plug-in no run loop, or whose user interface runs apart from it).
    enum class ChoiceThread
    {
        pluginMessageThread,
        hostOwnThread
    };
    // Selects a program as a host does from the list it shows (VST2: effSetProgram; VST3: the host sets the
    // program-change parameter on its edit controller), and starts recording what the plug-in answers.
    // Read the answer once the host's message loop has run (VST3 answers through it). VST2 has one thread only.
    virtual void selectProgramAsHost (int index, ChoiceThread thread = ChoiceThread::pluginMessageThread) = 0;
    virtual HostSelectionAnswer answerSinceHostSelection() = 0;

    // The output channels (VST2: effGetOutputProperties per pin; VST3: the output buses' layouts).
    virtual std::vector<HostedOutputPin> outputPins() = 0;

    // The state chunk exactly as the format hands it to a host (VST3: the component state;
    // VST2: the bank chunk of effGetChunk).
    virtual juce::MemoryBlock stateChunk() = 0;
    // Restores a chunk. Returns the plug-in's answer where the format has one (VST3: whether
    // setState took the state); VST2's effSetChunk has no answer to report, so it gives nothing.
    virtual std::optional<bool> setStateChunk (const void* data, size_t size) = 0;

    // Parameter changes the plug-in has sent to the host as automation so far (VST2:
    // audioMasterAutomate). Nothing for VST3: JUCE's hosting reports the plug-in's edits and its own
    // re-reading of values through the same listener calls, so the two cannot be told apart there.
    virtual std::optional<int> automationMessageCount() const = 0;

    // The tail the plug-in reports: how long it sounds on after its input (notes) ended, in seconds at the
    // prepared rate (VST3: getTailSamples; VST2: effGetTailSize).
    virtual double tailSeconds() = 0;
    // How often the plug-in has told the host that its processing figures (latency, tail) changed (VST2:
    // audioMasterIOChanged; VST3: restartComponent with kLatencyChanged, as told to a controller of the host's
    // own from the first call on).
    virtual std::optional<int> processingChangeCount() = 0;

    // Opens the plug-in's editor inside a window of the host's own (an X window id), as a host embeds it:
    // VST2 hands the window to effEditOpen; VST3 puts JUCE's hosted view (its XEmbed socket, with the host's
    // run loop) into it.
    virtual HostedEditorSize openEditor (unsigned long parentWindow) = 0;
    // What a host does for an open editor between its own events (VST2: effEditIdle; VST3: nothing more than
    // the host's message loop, which runs the plug-in's run-loop descriptors).
    virtual void idleEditor() = 0;
    virtual void closeEditor() = 0;
    virtual HostedGestures gestures() const = 0;
    // The calls the plug-in made into the host since it was loaded from a thread other than the one that loaded it
    // (the one a host drives the plug-in from), outside any call the host was making into the plug-in there: their
    // names, in the order they came.
    virtual juce::StringArray callsFromElsewhere() const = 0;
    // Every edit announcement made while the editor was open, in the order the host heard them.
    virtual std::vector<HostedEdit> edits() const = 0;

    // Makes the instance ready to process blocks of up to maxBlockSize samples; the transport restarts
    // at sample 0. Offline tells the plug-in that rendering need not keep up with real time.
    virtual void prepare (double sampleRate, int maxBlockSize, bool offline) = 0;
    // What the host answers when the plug-in asks whether it is rendering offline: with `unsupported` the
    // host says it does not know (VST2: 0 to audioMasterGetCurrentProcessLevel, as some hosts answer whatever
    // they do, exports faster than real time included), otherwise realtime or offline as prepared. VST3 has
    // no such question (its process mode is always given): false there, and nothing changes.
    virtual bool answerProcessLevelUnsupported (bool unsupported)
    {
        (void) unsupported;
        return false;
    }
    // Renders one block into buffer (at least max(inputs, outputs) channels, at most maxBlockSize
    // samples; input channels are read from it). MIDI event positions are sample offsets in the block.
    // The transport advances by the block length.
    virtual void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) = 0;
    virtual void release() = 0;

    // Index of the parameter with exactly this name, or -1.
    int findParameter (const juce::String& name);

    // Bypasses the plug-in as the host's bypass switch does (VST2: effSetBypass; VST3: the bypass parameter that
    // JUCE's VST3 client adds, which arrives with the next process call). False when the plug-in has no bypass.
    virtual bool setBypassed (bool bypassed);
};

enum class PluginFormatKind
{
    vst3,
    vst2,
    unknown
};

// A "*.vst3" bundle (or module inside one) is VST3; a "*.so" file is VST2.
PluginFormatKind formatOfPath (const juce::File& path);

// Loads the plug-in at path. On failure returns null and sets error to a message for the user.
// Must be called on the JUCE message thread.
std::unique_ptr<HostedPlugin> loadHostedPlugin (const juce::File& path, juce::String& error);
} // namespace vantor::host
