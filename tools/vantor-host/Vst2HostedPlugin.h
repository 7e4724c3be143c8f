#pragma once

#include "tools/vantor-host/HostCallThreads.h"
#include "tools/vantor-host/EditLog.h"
#include "tools/vantor-host/HostedPlugin.h"
#include "tools/vantor-host/RenderTransport.h"
#include "tools/vantor-host/Vst2Abi.h"
#include "tools/vantor-host/Vst2HostCalls.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace vantor::host
{
// A VST2 plug-in hosted directly over the VST2 binary interface: the module is opened with dlopen,
// entered through VSTPluginMain and driven through its dispatcher, exactly as a VST2 host drives it.
// Everything the plug-in hands back (pointers, lengths, counts) is checked before use.
class Vst2HostedPlugin final : public HostedPlugin
{
public:
    static std::unique_ptr<HostedPlugin> load (const juce::File& module, juce::String& error);

    ~Vst2HostedPlugin() override;

    const HostedIdentity& identity() const override { return ident; }

    int numParameters() const override;
    int numOwnParameters() const override;
    juce::String parameterName (int index) override;
    HostedParameter describeParameter (int index) override;
    float parameterValue (int index) override;
    juce::String parameterText (int index) override;
    void setParameterValue (int index, float normalisedValue) override;
    bool setParameterFromText (int index, const juce::String& text) override;

    int numPrograms() override;
    juce::String programName (int index) override;
    int currentProgram() override;
    juce::String currentProgramName() override;
    void selectProgram (int index) override;
    void selectProgramAsHost (int index, ChoiceThread thread) override;
    HostSelectionAnswer answerSinceHostSelection() override;
    std::vector<HostedOutputPin> outputPins() override;

    juce::MemoryBlock stateChunk() override;
    std::optional<bool> setStateChunk (const void* data, size_t size) override;
    std::optional<int> automationMessageCount() const override;
    double tailSeconds() override;
    std::optional<int> processingChangeCount() override;

    HostedEditorSize openEditor (unsigned long parentWindow) override;
    void idleEditor() override;
    void closeEditor() override;
    HostedGestures gestures() const override;
    juce::StringArray callsFromElsewhere() const override;
    std::vector<HostedEdit> edits() const override;

    void prepare (double sampleRate, int maxBlockSize, bool offline) override;
    bool answerProcessLevelUnsupported (bool unsupported) override;
    bool setBypassed (bool bypassed) override;
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) override;
    void release() override;

    // See Vst2CarelessCalls.h.
    bool processCarelessly (int frames, bool nullChannelArrays);
    bool sendSysex (const void* data, std::int64_t size);
    bool suspendAndResume();
    bool typeParameterBytes (int index, const char* bytes);

    // See Vst2HostCalls.h.
    Vst2HostCalls hostCalls() const;
    std::optional<vst2::ParameterProperties> parameterProperties (int index);

    // The callback every plug-in of this host receives as its audioMaster.
    static VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);

private:
    Vst2HostedPlugin (void* library, AEffect* effect);

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    juce::String dispatchForText (int opcode, int index, VstIntPtr value = 0);
    void readIdentity (const juce::File& module);
    void setProcessingSettings();
    void fillTimeInfo();
    VstIntPtr answerHost (int opcode, int index, VstIntPtr value, void* ptr, float opt);
    void queueMidi (const juce::MidiBuffer& midi, int numSamples);

    // Made first: the plug-in calls back from the moment it starts.
    HostCallThreads callThreads;
    void* library = nullptr;
    AEffect* effect = nullptr;
    HostedIdentity ident;
    std::vector<float> loadValues;

    // Read by the callback, which may run on the plug-in's own threads.
    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<int> blockSize { 512 };
    std::atomic<bool> offline { false };
    std::atomic<bool> processLevelUnsupported { false };
    std::atomic<int> automationMessages { 0 };
    int automationMessagesAtHostSelection = 0;
    int displayUpdatesAtHostSelection = 0, displayUpdatesInHostSelection = 0;
    std::atomic<int> processingChanges { 0 };
    std::atomic<int> gesturesBegun { 0 }, gesturesEnded { 0 };
    EditLog editLog;
    // How often the plug-in called with each opcode from 0 to 127; calls with any other are counted apart.
    std::array<std::atomic<int>, 128> hostCallsByOpcode {};
    std::atomic<int> unhandledOpcodeCallCount { 0 };
    std::atomic<int> lastUnhandledOpcodeSeen { 0 };
    bool editorOpen = false;

    RenderTransport transport;
    VstTimeInfo timeInfo {};
    bool active = false;

    // The events of one block, laid out as the interface's VstEvents list.
    static constexpr int maxEventsPerBlock = 4096;
    struct EventList
    {
        int numEvents = 0;
        VstIntPtr reserved = 0;
        VstEvent* events[maxEventsPerBlock] {};
    };
    std::unique_ptr<EventList> eventList = std::make_unique<EventList>();
    std::vector<VstMidiEvent> midiEvents = std::vector<VstMidiEvent> (maxEventsPerBlock);
    juce::AudioBuffer<float> inputScratch;
    std::vector<float*> inputPointers, outputPointers;
};
} // namespace vantor::host
