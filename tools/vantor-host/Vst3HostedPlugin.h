#pragma once

#include "tools/vantor-host/HostCallThreads.h"
#include "tools/vantor-host/HostedPlugin.h"
#include "tools/vantor-host/RenderTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <map>
#include <optional>

namespace vantor::host
{
// A VST3 plug-in hosted through JUCE's VST3PluginFormat. JUCE's VST3 client publishes the plug-in's
// own parameters first, then its bypass parameter and the hidden MIDI-controller parameters; all of
// them are reported here in that order.
class Vst3HostedPlugin final : public HostedPlugin
{
public:
    static std::unique_ptr<HostedPlugin> load (const juce::File& bundle, juce::String& error);

    ~Vst3HostedPlugin() override;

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
    void idleEditor() override {}
    void closeEditor() override;
    HostedGestures gestures() const override;
    // The controller made here and JUCE's hosting record the thread of each call the plug-in makes into them.
    juce::StringArray callsFromElsewhere() const override;
    std::vector<HostedEdit> edits() const override;

    // What a host reads back from the plug-in's controller after handing it `value` for the parameter at `index`
    // (the program-change parameter for -1); nothing when the controller or the parameter is out of reach.
    std::optional<double> controllerValueAfterSet (int index, double value);
    // Hands the plug-in's controller a component state, as a host does after restoring it, on the calling thread;
    // what the plug-in asks of the host during the call and after it reads from answerSinceHostSelection().
    void setComponentStateAsHost (const juce::MemoryBlock& state);
    // Runs one silent process call of `numSamples` frames (after prepare) straight on the plug-in's component, as a
    // host that takes output parameter changes does, and returns the changes it handed out: each parameter's last
    // value. Nothing when the component cannot be reached.
    std::optional<std::map<Steinberg::Vst::ParamID, double>> processTakingOutputChanges (int numSamples);
    // A parameter change the host hands the plug-in with a block, at a sample of that block.
    struct InputChange
    {
        Steinberg::Vst::ParamID id = 0;
        int sampleOffset = 0;
        double value = 0.0;
    };
    // Runs one process call straight on the plug-in's component (after prepare), with the notes of `midi` and the
    // input changes at their offsets, as a host that places them does (JUCE's hosting puts every change at sample
    // 0); the first output bus lands in `audio`, whose length is the block's. Returns the output changes, each
    // parameter's last value; nothing when the component cannot be reached. The transport advances.
    std::optional<std::map<Steinberg::Vst::ParamID, double>> processOnComponent (juce::AudioBuffer<float>& audio,
                                                                                 const juce::MidiBuffer& midi,
                                                                                 const std::vector<InputChange>& changes);
    // Hands the component alone a state on the calling thread, as a host restoring a project on a thread of its own
    // does (JUCE's hosting, which follows with its own controller, is left out); the component's answer.
    bool setComponentStateOnly (const juce::MemoryBlock& state);
    // The controller made on first use is given no run loop (call before that): what the plug-in holds for the
    // host's thread then waits for the host's next call into the controller.
    void offerNoRunLoop();
    // The id of the program-change parameter on the controller made here, if the plug-in has one.
    std::optional<Steinberg::Vst::ParamID> programParameterId();

    // Every parameter's value as the controller made on first use holds it, by id (the program-change and the
    // MIDI-controller ones left out).
    std::map<Steinberg::Vst::ParamID, double> controllerValues();

    void prepare (double sampleRate, int maxBlockSize, bool offline) override;
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) override;
    void release() override;

private:
    class TransportPlayHead;
    class AnswerRecorder;
    class GestureCounter;
    class HostRunLoop;

    Vst3HostedPlugin (std::unique_ptr<juce::AudioPluginInstance>, const juce::PluginDescription&);

    juce::AudioProcessorParameter* parameter (int index) const;
    // The plug-in's component, as JUCE's hosting holds it; null when out of reach.
    Steinberg::Vst::IComponent* component() const;
    // An edit controller of the plug-in's own, connected to the hosted component: JUCE's hosting keeps
    // its controller to itself and turns a refused typed text into a number. Made on first use.
    Steinberg::Vst::IEditController* textController();

    // Declared first: the plug-in's calls may come until the instance and the controller are gone.
    HostCallThreads callThreads;
    std::unique_ptr<HostRunLoop> runLoop;
    bool offersRunLoop = true;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    HostedIdentity ident;
    RenderTransport transport;
    std::unique_ptr<TransportPlayHead> playHead;
    std::unique_ptr<GestureCounter> gestureCounter;
    // JUCE's hosted view of the plug-in's editor, on the desktop as a child of the host's window.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::MidiBuffer blockMidi;
    int maxBlock = 0;
    bool prepared = false;
    juce::File modulePath;
    juce::DynamicLibrary module;
    // Hears what the plug-in tells the host through that controller; outlives it.
    std::unique_ptr<AnswerRecorder> answers;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerConnection, componentConnection;
};
} // namespace vantor::host
