/*
 * Puts the instrument behind the host's processor interface, with one hosted parameter for each of
 * the instrument's own. The constructor takes the given engine, or a SilentEngine when there is
 * none, so the instrument has an engine to refer to either way. The ticker starts in
 * prepareToPlay, calls the instrument's onTimer and stops in the destructor.
 */
#include "shell/VantorProcessor.h"

#include "shell/Rb07LegacyAudioParameter.h"


// The instrument's 20 Hz message-thread tick.
class VantorProcessor::Ticker final : public juce::Timer
{
public:
    explicit Ticker (MorrowVantor& i) : instrument (i) {}
    void timerCallback() override { instrument.onTimer(); }

private:
    MorrowVantor& instrument;
};

VantorProcessor::VantorProcessor (const PluginIdentity& id, std::unique_ptr<MorrowEngineAccess> e,
                                  const PresetFolderSource& presetFolders, ConstructorTaskList& tasks,
                                  MemoryUsageMonitor& monitor)
    : AudioPluginInstanceWithPresets (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                                      presetFolders, tasks),
      identity (id),
      memoryMonitor (monitor),
      engine (e != nullptr ? std::move (e) : std::make_unique<SilentEngine>()),
      instrument (*engine, this),
      ticker (std::make_unique<Ticker> (instrument))
{
    // Added in ascending order, as setParameterNotifyingHost finds a parameter by its place in
    // getParameters().
    for (int i = 0; i < instrument.getNumParameters(); ++i)
        addHostedParameter (std::make_unique<Rb07LegacyAudioParameter<VantorProcessor>> (*this, i));

    setCurrentProgram (0);
}

VantorProcessor::~VantorProcessor()
{
    // The callback uses the instrument by reference, so ticks end before the members are
    // destroyed.
    ticker->stopTimer();
}

void VantorProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // One tick every 50 ms; preparing again restarts the same timer.
    ticker->startTimerHz (20);
    setPlayConfigDetails (0, 2, sampleRate, maximumBlockSize);
}

void VantorProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

bool VantorProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto outputs = layout.getMainOutputChannels();
    const auto inputs = layout.inputBuses.isEmpty() ? 0 : layout.getMainInputChannels();
    // Outputs must match exactly, while fewer inputs than the identity names, or none, are
    // accepted.
    return outputs == identity.numOutputChannels && inputs <= identity.numInputChannels;
}

void VantorProcessor::fillInPluginDescription (juce::PluginDescription& description) const
{
    description = identity;
}

void VantorProcessor::setParameterNotifyingHost (int index, float value)
{
    const auto& params = getParameters();
    if (index >= 0 && index < params.size())
        params[index]->setValueNotifyingHost (value);
}
