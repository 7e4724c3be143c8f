#pragma once

#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/delays/LineDelayEffect.h"

#include <atomic>

// The granular delay: two read heads (grains) play a three-second mono buffer at a chosen speed (forward or
// reverse, up to double); a new grain starts every grain length and cross-fades with the previous one, and
// can draw its speed, delay and pan from an alternating pattern, a random value, an envelope follower or an
// LFO. The delay can follow the tempo, the grain length the played key.
class MorFX_GrainDel final : public LineDelayEffect
{
public:
    enum Parameter
    {
        grainParameter = 4,
        pitchParameter = 5,
        pitchMod1Parameter = 6,
        pitchMod2Parameter = 7,
        pm2RateParameter = 8,
        delayModParameter = 9,
        panModParameter = 10,
    };

    MorFX_GrainDel();

    void setKeyTrackSource (const float* keyPitch) override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getDelaySeconds() const noexcept { return delaySeconds; }
    // Frames per grain of the grain in force (the last grain start).
    float getGrainFrames() const noexcept { return grainStep < 0.0f ? -1.0f / grainStep : 0.0f; }
    float getGrainIncrement() const noexcept { return incrementA; }
    float getGrainPan() const noexcept { return panA; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    void computeDelay() noexcept;
    void startGrain() noexcept;
    float readAt (float position) const noexcept;

    std::atomic<const float*> keyTrackPitch { nullptr };
    float feedback = 0.4995f;
    float delaySeconds = 0.25f;
    float dcStateLeft = 0.0f, dcStateRight = 0.0f;
    float dcCoefficient = 20.0f / 44100.0f;
    float envelope = 0.0f, envelopeCoefficient = 0.0f;
    float lfoPhase = 0.0f, lfoIncrement = 0.0f;
    float positionA = 100.0f, positionB = 100.0f;
    float incrementA = 0.0f, incrementB = 0.0f;
    float panA = 0.0f, panB = 0.0f;
    float grainPhase = -1.0f, grainStep = -1.0f;
    int alternate = 0;
    ParameterGlide feedbackNow;
};
