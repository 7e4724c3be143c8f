#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// What the plug-in wrapper knows of each host block when it hands the block to the audio side.
struct AudioBlockInfo
{
    std::int64_t samplePosition = 0; // samples handed to earlier blocks
    std::int32_t numSamples = 0;
    std::uint32_t timeMs = 0; // millisecond counter at the block call
};

// The work of one host block on the audio side.
class AudioProcessCallable
{
public:
    virtual ~AudioProcessCallable() = default;
    virtual void process (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer) = 0;
};
