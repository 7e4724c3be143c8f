#pragma once

#include "shell/VantorProcessor.h"
#include "locations/ContentLocations.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

namespace vantor::harness
{
// One MIDI message at an absolute sample position of a render.
struct TimedMidi
{
    int sample = 0;
    juce::MidiMessage message;
};

// The instrument as a host holds it (the wrapper, the synth processor, the engine and the generated default
// content, found in a temporary home folder), prepared at a sample rate and block size. The calling thread
// plays both the host's message thread (ticks) and its audio thread (blocks), as offline tools do.
class InstrumentHarness
{
public:
    using Factory = std::function<std::unique_ptr<VantorProcessor> (const MorrowDSP::Services&, ConstructorTaskList&)>;

    struct Settings
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        // Content loading on the processor's background thread (as in a host) or in the ticks (deterministic).
        bool backgroundLoading = false;
        // Without a home folder holding the archive, the instance has no content.
        bool withContent = true;
        Factory factory; // empty: a plain instance
    };

    InstrumentHarness();
    explicit InstrumentHarness (Settings settings);
    ~InstrumentHarness();

    InstrumentHarness (const InstrumentHarness&) = delete;
    InstrumentHarness& operator= (const InstrumentHarness&) = delete;

    VantorProcessor& processor() noexcept { return *instance; }
    const Settings& settings() const noexcept { return setup; }

    // Message-thread ticks: the model countdown and the housekeeping (with content loading when it is
    // not in the background).
    void tick (int count = 1);
    // Ticks until the model patch is applied and content loading is idle; false when that does not happen
    // within maxTicks (background loading is waited for in 5 ms steps per tick).
    bool settle (int maxTicks = 2000);
    bool isSettled();

    // A host parameter by index, as host automation sets it.
    void setParameter (int index, float value);
    // Prepares again, as a host does when its settings change.
    void prepare (double sampleRate, int blockSize);

    // Renders numSamples in blocks of the prepared size, with the events at their absolute positions.
    juce::AudioBuffer<float> render (int numSamples, const std::vector<TimedMidi>& events = {});
    // One host block.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    // The generated archive, written once per process below a temporary home folder.
    static juce::File homeFolder();

private:
    Settings setup;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<ContentLocations> locations;
    std::unique_ptr<VantorProcessor> instance;
};

// Level measures of rendered audio.
double rmsOf (const juce::AudioBuffer<float>& buffer, int start = 0, int length = -1);
float peakOf (const juce::AudioBuffer<float>& buffer, int start = 0, int length = -1);
} // namespace vantor::harness
