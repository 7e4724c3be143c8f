#pragma once

#include "dsp/effects/dynamics/DynamicsEffect.h"
#include "dsp/effects/ParameterGlide.h"

// Three-band compressor: two cascaded one-pole low-passes split the signal into high, mid and low bands that
// sum back to the input; each band has its own envelope of its mono sum and a gain G / (1 + k e). Drive deepens
// the compression and raises the make-up; Lo/Hi and Mid weight the bands. The band gains and k glide.
class MorFX_MultiBand final : public DynamicsEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        loHiParameter = 3,
        midParameter = 4,
        attackParameter = 5,
        releaseParameter = 6,
    };

    MorFX_MultiBand();

    float getLowGain() const noexcept { return lowGain; }
    float getMidGain() const noexcept { return midGain; }
    float getHighGain() const noexcept { return highGain; }
    float getDriveFactor() const noexcept { return driveFactor; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { std::fill (std::begin (envelopes), std::end (envelopes), 0.0f); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeGains() noexcept;

    float lowCoefficient = 0.0f, highCoefficient = 0.0f;
    float firstL = 0.0f, firstR = 0.0f, secondL = 0.0f, secondR = 0.0f;
    float envelopes[3] = {}; // high, mid, low
    float driveFactor = 0.0f, attack = 1.0f, release = 1.0f;
    float lowGain = 1.0f, midGain = 0.0f, highGain = 1.0f;
    ParameterGlide driveNow, lowNow, midNow, highNow;
};
