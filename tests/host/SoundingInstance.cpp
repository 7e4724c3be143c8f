/*
 * Renders MIDI events through a hosted plug-in block by block and measures the audio that comes
 * back. Every render made here goes through renderBlocks, which takes its block sizes from a plan
 * and collects both channels into one StereoRender. SoundingInstance prepares its plug-in and then
 * repeats a probe note until two levels in a row agree, so later renders start from a settled
 * instrument. Renders of one instance follow each other without a reset, so a tail left by one is
 * heard in the next.
 */
#include "tests/host/SoundingInstance.h"

#include "tests/support/AudioMeasures.h"

#include <cmath>
#include <thread>

namespace vantor::test
{
SampleCensus censusOf (const StereoRender& render)
{
    SampleCensus census;
    for (const auto* channel : { &render.left, &render.right })
        for (const float x : *channel)
        {
            // Only normal numbers and exact zeros reach the peak, so a NaN or an infinity can't
            // spoil the maximum.
            if (! std::isfinite (x))
                ++census.nonFinite;
            else if (std::fpclassify (x) == FP_SUBNORMAL)
                ++census.subnormal;
            else
                census.peak = std::max (census.peak, std::abs (x));
        }
    return census;
}

BlockPlan fixedBlocks (int size)
{
    return [size] (int) { return size; };
}

BlockPlan changingBlocks (int maxBlock)
{
    return [maxBlock] (int index)
    {
        // A fixed pseudo-random walk over 1..maxBlock that also visits the smallest and largest sizes.
        if (index % 7 == 3)
            return 1;
        // The test for size 1 comes first and wins where both match: block 38 (38 % 7 = 3, 38 % 11
        // = 5) has one sample.
        if (index % 11 == 5)
            return maxBlock;
        // The unsigned product wraps by design. With maxBlock 512, index 1 gives 2654435761 >> 8 =
        // 10368889, which leaves 377 modulo 512, so the block has 378 samples.
        const auto mixed = (std::uint32_t) index * 2654435761u;
        return 1 + (int) ((mixed >> 8) % (std::uint32_t) maxBlock);
    };
}

StereoRender renderBlocks (host::HostedPlugin& plugin, int total, const BlockPlan& plan,
                           const std::vector<TimedEvent>& events, const BeforeBlock& beforeBlock)
{
    StereoRender out;
    out.left.resize ((size_t) total);
    out.right.resize ((size_t) total);

    // A first pass over the plan finds the largest block, so the buffer is allocated once. The
    // plan is asked again for the same indices below and must give the same answers.
    int largest = 1;
    for (int start = 0, index = 0; start < total; ++index)
    {
        const int n = std::min (plan (index), total - start);
        largest = std::max (largest, n);
        start += n;
    }

    juce::AudioBuffer<float> buffer (2, largest);
    juce::MidiBuffer midi;
    for (int start = 0, index = 0; start < total; ++index)
    {
        const int n = std::min (std::max (1, plan (index)), total - start);
        if (beforeBlock)
            beforeBlock (start, n);
        // The last argument keeps the allocation when a block is shorter than the one before.
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        midi.clear();
        // Positions become relative to the block: with blocks of 256, an event at sample 300 goes
        // into the second one at offset 44. An event at or past `total` is not sent.
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.message, e.sample - start);
        plugin.process (buffer, midi);
        std::copy_n (buffer.getReadPointer (0), n, out.left.begin() + start);
        std::copy_n (buffer.getReadPointer (1), n, out.right.begin() + start);
        start += n;
    }
    return out;
}

juce::MidiMessage noteOn (int note, int velocity)
{
    return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity);
}

juce::MidiMessage noteOff (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}

juce::MemoryBlock otherModelState (BuiltFormat format)
{
    auto other = loadBuiltPlugin (format);
    if (other == nullptr)
        return {};
    other->setParameterValue (0, 0.0f);
    return other->stateChunk();
}

int otherModelProgram (BuiltFormat)
{
    // Both formats list the same programs; VST2 shows a program's values as soon as it is selected (VST3 hands
    // the change to the processor with the next block).
    auto p = loadBuiltPlugin (BuiltFormat::vst2);
    if (p == nullptr)
        return -1;
    for (int i = 0; i < p->numPrograms(); ++i)
    {
        p->selectProgram (i);
        if (p->parameterValue (0) < 0.5f)
            return i;
    }
    return -1;
}

int longestDigitalSilence (const StereoRender& r, int from, int to)
{
    if (to < 0 || to > r.size())
        to = r.size();
    int longest = 0, run = 0;
    for (int i = std::max (0, from); i < to; ++i)
    {
        // Both channels must be zero in the same frame; sound in either one starts the count again
        // from 0.
        run = (r.left[(size_t) i] == 0.0f && r.right[(size_t) i] == 0.0f) ? run + 1 : 0;
        longest = std::max (longest, run);
    }
    return longest;
}

int firstDifferingFrame (const StereoRender& a, const StereoRender& b)
{
    const int n = std::min (a.size(), b.size());
    for (int i = 0; i < n; ++i)
        if (a.left[(size_t) i] != b.left[(size_t) i] || a.right[(size_t) i] != b.right[(size_t) i])
            return i;
    return n;
}

SoundingInstance::SoundingInstance (BuiltFormat format, double sampleRate, int maxBlock)
    : plugin (loadBuiltPlugin (format)), rate (sampleRate), largestBlock (maxBlock)
{
    // `ready` stays false here, so callers check isReady() before they render: render() uses the
    // plug-in without a null check.
    if (plugin == nullptr)
        return;

    plugin->prepare (rate, largestBlock, false);

    // The instance sounds from the first block after prepare (FirstBlockTests says so); the probes make sure
    // of it, and that two probes a few ticks apart sound alike once the instance has run its first ticks.
    ready = waitUntilSounding();
}

bool SoundingInstance::waitUntilSounding()
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000; // generous for a loaded machine
    const int probeBlock = std::min (largestBlock, 512);
    double previous = -1.0;
    for (;;)
    {
        const auto probe = renderBlocks (*plugin, samples (0.1), fixedBlocks (probeBlock),
                                         { { 0, noteOn (60) }, { samples (0.05), noteOff (60) } });
        renderBlocks (*plugin, samples (0.5), fixedBlocks (probeBlock)); // the release and effect tails
        const double level = rmsOf (probe.left.data(), probe.size());
        // The starting value of -1 means the first probe can't pass, and the checks before it keep
        // decibels() from seeing a negative level.
        if (level > 1.0e-3 && previous > 1.0e-3 && std::abs (decibels (level) - decibels (previous)) < 0.1)
            break;
        previous = level;
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (level > 1.0e-3 ? 150 : 20));
    }
    renderBlocks (*plugin, samples (2.0), fixedBlocks (probeBlock));
    return true;
}

SoundingInstance::~SoundingInstance()
{
    if (plugin != nullptr)
        plugin->release();
}

StereoRender SoundingInstance::render (double seconds, const std::vector<TimedEvent>& events)
{
    // Blocks stay at 512 samples or fewer even when the instance was prepared for larger ones.
    return renderBlocks (*plugin, samples (seconds), fixedBlocks (std::min (largestBlock, 512)), events);
}
} // namespace vantor::test
