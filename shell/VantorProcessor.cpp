#include "shell/VantorProcessor.h"

#include "shell/Rb07LegacyAudioParameter.h"

#include <cstring>

namespace
{
constexpr char kStateMagic[4] = { 'K', 'W', 'T', 'Z' };
constexpr int kStateHeaderSize = 8;
} // namespace

// The instrument's 20 Hz message-thread tick.
class VantorProcessor::Ticker final : public juce::Timer
{
public:
    explicit Ticker (MorrowVantor& i) : instrument (i) {}
    void timerCallback() override { instrument.onTimer(); }

private:
    MorrowVantor& instrument;
};

VantorProcessor::VantorProcessor (const PluginIdentity& id, std::unique_ptr<MorrowEngineAccess> e)
    : juce::AudioPluginInstance (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      identity (id),
      engine (e != nullptr ? std::move (e) : std::make_unique<SilentEngine>()),
      instrument (*engine, this),
      ticker (std::make_unique<Ticker> (instrument))
{
    for (int i = 0; i < instrument.getNumParameters(); ++i)
        addHostedParameter (std::make_unique<Rb07LegacyAudioParameter<VantorProcessor>> (*this, i));
}

VantorProcessor::~VantorProcessor()
{
    ticker->stopTimer();
}

void VantorProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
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
    return outputs == identity.numOutputChannels && inputs <= identity.numInputChannels;
}

void VantorProcessor::setCurrentProgram (int index)
{
    if (index >= 0 && index < getNumPrograms())
        currentProgram.store (index);
}

void VantorProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::MemoryBlock body;
    instrument.savePatchToMemory (body);

    destination.setSize (0);
    destination.append (kStateMagic, sizeof (kStateMagic));
    const auto program = juce::ByteOrder::swapIfBigEndian ((juce::uint32) currentProgram.load());
    destination.append (&program, sizeof (program));
    destination.append (body.getData(), body.getSize());
}

void VantorProcessor::setStateInformation (const void* data, int size)
{
    if (data == nullptr || size <= 0)
    {
        lastLoadStatus.store (PatchLoadStatus::invalidDataBlock);
        return;
    }

    const auto* bytes = static_cast<const char*> (data);
    auto bodySize = (std::size_t) size;

    if (size > 7 && std::memcmp (bytes, kStateMagic, sizeof (kStateMagic)) == 0)
    {
        if (wrapperType != wrapperType_VST)
        {
            const auto program = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
            if (program >= 0 && program < getNumPrograms())
                currentProgram.store (program);
        }
        bytes += kStateHeaderSize;
        bodySize -= kStateHeaderSize;
    }

    lastLoadStatus.store (instrument.loadPatchFromMemory (bytes, bodySize));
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
