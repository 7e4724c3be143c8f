#pragma once

#include "tests/host/HostedPluginFixture.h"

#include <functional>
#include <memory>
#include <vector>

// A built plug-in prepared as a host prepares it, once its content sounds, and the renders the
// conformance tables make through it.
namespace vantor::test
{
// A MIDI message at a sample position counted from the start of a render.
struct TimedEvent
{
    int sample;
    juce::MidiMessage message;
};

struct StereoRender
{
    std::vector<float> left, right;
    int size() const noexcept { return (int) left.size(); }
};

// What a host must never receive from a plug-in, and the loudest sample.
struct SampleCensus
{
    int nonFinite = 0;
    int subnormal = 0;
    float peak = 0.0f;
};

SampleCensus censusOf (const StereoRender& render);

// Block sizes a host hands the plug-in, given the block's number; never above the prepared maximum.
using BlockPlan = std::function<int (int blockIndex)>;

BlockPlan fixedBlocks (int size);

// Sizes that change on every block, from 1 to maxBlock, the same sequence for every run.
BlockPlan changingBlocks (int maxBlock);

// Called before each block with the block's first sample and its length: parameter changes and program
// switches a host makes between blocks.
using BeforeBlock = std::function<void (int start, int length)>;

// Renders `total` samples through the plug-in in the planned blocks, each event in the block that holds its
// sample position.
StereoRender renderBlocks (host::HostedPlugin& plugin, int total, const BlockPlan& plan,
                           const std::vector<TimedEvent>& events = {}, const BeforeBlock& beforeBlock = {});

class SoundingInstance
{
public:
    // Loads the built plug-in, prepares it for the rate and largest block, then waits (up to a limit) until a
    // probe note sounds, and renders its release away.
    SoundingInstance (BuiltFormat format, double sampleRate, int maxBlock);
    ~SoundingInstance();

    SoundingInstance (const SoundingInstance&) = delete;
    SoundingInstance& operator= (const SoundingInstance&) = delete;

    bool isReady() const noexcept { return ready; }

    // Plays probe notes, pausing between them as a real-time host would pass time, until they sound alike
    // (up to a limit): after a program change the new samples load in the background, so a render that
    // runs ahead of the clock meets them still loading. Returns whether the probes sounded.
    bool waitUntilSounding();
    host::HostedPlugin& operator*() noexcept { return *plugin; }
    host::HostedPlugin* operator->() noexcept { return plugin.get(); }

    double sampleRate() const noexcept { return rate; }
    int maxBlock() const noexcept { return largestBlock; }
    int samples (double seconds) const noexcept { return (int) std::lround (seconds * rate); }

    StereoRender render (double seconds, const std::vector<TimedEvent>& events = {});

private:
    std::unique_ptr<host::HostedPlugin> plugin;
    double rate;
    int largestBlock;
    bool ready = false;
};

juce::MidiMessage noteOn (int note, int velocity = 100);
juce::MidiMessage noteOff (int note);

// The two models of the "Ensemble" row: the state chunk of a fresh instance whose row is off (the other model
// than the default), and the first program that plays it (-1 when none does).
juce::MemoryBlock otherModelState (BuiltFormat format);
int otherModelProgram (BuiltFormat format);

// The longest run of frames from `from` to `to` (the render's end when negative) in which both channels are
// exactly 0.
int longestDigitalSilence (const StereoRender& r, int from, int to = -1);

// The first frame at which two renders differ in either channel, or the shorter one's length where none does.
int firstDifferingFrame (const StereoRender& a, const StereoRender& b);
} // namespace vantor::test
