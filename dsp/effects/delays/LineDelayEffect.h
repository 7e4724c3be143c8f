#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/delays/DelayLine.h"
#include "dsp/effects/delays/DelayTaps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Base of the delays that run one line with Mix, Sync, Delay and Feedback first (ducking, stereo and grain
// delays): the line, whose length re-arms the tail, the Mix value and the wet and dry ramps it sets.
class LineDelayEffect : public MorFX
{
public:
    enum LineDelayParameter
    {
        mixParameter = 0,
        syncParameter = 1,
        delayParameter = 2,
        feedbackParameter = 3,
    };

protected:
    LineDelayEffect (const ParameterTable& table, DelayLine shape) : MorFX (table), line (shape) {}

    bool isPrepared() const noexcept override { return ! line.empty(); }
    std::int32_t tailRearm() const noexcept override { return tailLength + line.frames(); }

    bool synced() const noexcept { return storedValue (syncParameter) > 0.5f; }

    DelayLine line;
    float mix = 0.5f;
    BlockRamp wetGain, dryGain;
};

// The two delays whose left and right taps come from Delay and Balance (free time or tempo division) and
// cross-fade when they move (ducking and stereo delays): the taps, their Delay and Balance texts, and Delay
// read back in seconds.
class TapDelayEffect : public LineDelayEffect
{
public:
    enum TapDelayParameter
    {
        balanceParameter = 4,
    };

    // The Delay text reads back in seconds (or as the division it names while synced) and the Balance text as
    // shown, so that a shown text parses to the value that shows it.
    float parseParameterText (int index, const char* text) const override
    {
        if (index == balanceParameter)
            return parseBalance (text);
        if (index != delayParameter)
            return MorFX::parseParameterText (index, text);
        return parseDelayTime (text, synced(), bufferSeconds);
    }

    int getLeftDelayFrames() const noexcept { return taps.left; }
    int getRightDelayFrames() const noexcept { return taps.right; }

protected:
    // `seconds`: the free time the line holds at most.
    TapDelayEffect (const ParameterTable& table, DelayLine shape, float seconds)
        : LineDelayEffect (table, shape), bufferSeconds (seconds)
    {
    }

    void applyTempo() override { computeTaps(); }

    // Sizes the line for the free time at the rate in force.
    void prepareLine() { line.prepare (std::max (9, static_cast<int> (sampleRate * bufferSeconds))); }

    void computeTaps() noexcept
    {
        taps = tapsForSettings (synced(), storedValue (delayParameter), storedValue (balanceParameter), line.frames(),
                                samplesPerBeat(), freeFraction);
    }

    // Writes the Delay or Balance text at `v`; false for another parameter.
    bool writeTapText (int index, float v, char* text, std::size_t capacity) const
    {
        if (index == delayParameter)
            formatDelayTime (text, capacity, synced(), v, storedValue (delayParameter), bufferSeconds);
        else if (index == balanceParameter)
            formatBalance (text, capacity, v);
        else
            return false;
        return true;
    }

    const float bufferSeconds;
    TapLengths taps;
    TapFade tapFade;
    float freeFraction = 0.25f;
};
