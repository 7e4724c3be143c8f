#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "platform/UnforkedPages.h"

#include <vector>

// A bank of up to seven tuned comb resonators excited by the input (its lows taken out): they sit at a root
// note and rise by a fixed interval or along a major or minor scale, ring with a decay in dB per second and
// spread across the stereo field. With key tracking the bank follows the held note, folded by octaves into
// its lines, and releases faster while no key is held.
class MorFX_Resonators final : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        bandsIndex = 2,
        rootIndex = 3,
        detuneIndex = 4,
        spacingIndex = 5,
        decayIndex = 6,
        lowEqIndex = 7,
        hfDampIndex = 8,
        widthIndex = 9,
        keyReleaseIndex = 10,
    };

    static constexpr int resonatorCount = 7;

    MorFX_Resonators();

    void setKeyTrackSource (const float* keyPitch) override;
    void getParameterName (int index, char* text, std::size_t capacity) const override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    // Period of resonator k in frames before key tracking.
    float getPeriod (int k) const noexcept { return period[k < 0 ? 0 : (k < resonatorCount ? k : resonatorCount - 1)]; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return length != 0; }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void tune() noexcept;

    vantor::platform::UnforkedVector<float> lines[resonatorCount];
    int length = 0;
    int writeIndex = 0;
    float period[resonatorCount] = {};
    int readIndex[resonatorCount] = {};
    float damping[resonatorCount] = {};
    float loopGain[resonatorCount] = {};
    float low = 0.0f;
    int bands = 4;
    float logGain = -0.1f, release = 0.0f, inputGain = 0.18f, lowCoefficient = 0.0f, hfCoefficient = 0.2f;
    float width = 0.0f, mix = 0.5f;
    bool tracking = false;
    float periodScale = 1.0f;
    // What the bank plays: gains, the low cut and the width move over a block to their new values, so that a
    // step of Decay, Low EQ or Width does not click.
    BlockRamp mixNow, inputGainNow, lowNow, widthNow;
    float loopGainStep[resonatorCount] = {};
    const float* keyTrack = nullptr;
};
