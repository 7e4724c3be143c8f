/*
 * Derives each musical position from one sample counter, so that seconds, quarter notes and bar
 * start cannot drift apart. restart sets the rate and rewinds, advance moves on by a block, and
 * positionInfo hands the current state to JUCE.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace vantor::host
{
// The host's transport while rendering: playing from sample 0 at a fixed 120 bpm in 4/4.
class RenderTransport
{
public:
    static constexpr double tempoBpm = 120.0;
    static constexpr int beatsPerBar = 4;

    void restart (double newSampleRate) noexcept
    {
        // seconds() divides by the rate, so zero or a negative one is replaced here.
        sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
        samplePosition = 0;
    }

    void advance (int numSamples) noexcept { samplePosition += numSamples; }

    double rate() const noexcept { return sampleRate; }
    int64_t position() const noexcept { return samplePosition; }
    double seconds() const noexcept { return (double) samplePosition / sampleRate; }
    double quarterNotes() const noexcept { return seconds() * tempoBpm / 60.0; }
    // At 48000 Hz, sample 120000 is 2.5 s or 5 quarter notes, so the bar began at 4 and the bar
    // count is 1.
    double barStartQuarterNotes() const noexcept { return std::floor (quarterNotes() / beatsPerBar) * beatsPerBar; }

    juce::AudioPlayHead::PositionInfo positionInfo() const
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (tempoBpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { beatsPerBar, 4 });
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds (seconds());
        info.setPpqPosition (quarterNotes());
        info.setPpqPositionOfLastBarStart (barStartQuarterNotes());
        info.setBarCount ((int64_t) (quarterNotes() / beatsPerBar));
        info.setIsPlaying (true);
        return info;
    }

private:
    double sampleRate = 44100.0;
    int64_t samplePosition = 0;
};
} // namespace vantor::host
