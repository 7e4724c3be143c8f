#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A host's bypass heard as a short fade rather than a step: the first bypassed block is rendered as usual and
// fades to silence over a few milliseconds (the rest of it, and every bypassed block after, is silent), and the
// first block played again fades the sound back in. A bypass that ends while its fade-out runs fades back in from
// where the fade-out stood. Audio thread, but `prepare`.
class BypassFade
{
public:
    static constexpr double fadeSeconds = 0.005;

    // Not while a block runs: playing, at full level.
    void prepare (double sampleRate) noexcept
    {
        step = (float) (1.0 / juce::jmax (1.0, fadeSeconds * sampleRate));
        gain = 1.0f;
    }

    // Whether a bypassed block is to be rendered: its fade-out has not ended yet.
    bool isFadingOut() const noexcept { return gain > 0.0f; }
    // Whether a played block is to be faded in: the bypass left it below full level.
    bool isBelowFullLevel() const noexcept { return gain < 1.0f; }

    // The rendered block of a bypass under way: down from where the fade stands, silence once it reaches 0.
    void fadeOut (juce::AudioBuffer<float>& buffer) noexcept { ramp (buffer, -step); }
    // A played block after a bypass: up from where the fade stands to full level.
    void fadeIn (juce::AudioBuffer<float>& buffer) noexcept { ramp (buffer, step); }

private:
    void ramp (juce::AudioBuffer<float>& buffer, float delta) noexcept
    {
        const int n = buffer.getNumSamples();
        float g = gain;
        for (int i = 0; i < n; ++i)
        {
            g = juce::jlimit (0.0f, 1.0f, g + delta);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.getWritePointer (ch)[i] *= g;
        }
        gain = g;
    }

    float step = 1.0f / 240.0f;
    float gain = 1.0f; // 1: the rendered sound as it is; 0: silence
};
