#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/reverbs/FourLineCore.h"

#include <array>
#include <vector>

// The compact reverb: the mono sum of the input, band-limited, diffused through four lattice all-pass
// sections and fed into four recirculating delay lines mixed back by sums and differences; left and right
// take different line combinations. Time, Low EQ and High EQ.
class MorFX_Reverb final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        timeParameter = 2,
        lowEqParameter = 3,
        highEqParameter = 4,
    };

    // The engine's send-effect program type: the effect then drops its dry signal.
    static constexpr int sendEffectTag = 7;

    MorFX_Reverb();

    float getLoopGain() const noexcept { return loopGain; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return core.isPrepared(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeLengths() noexcept;

    FourLineCore core;
    float highCoefficient = 0.0f, lowCoefficient = 0.0f;
    float shortLength = 2297.0f, mainLength = 6760.0f;
    float loopGain = 0.535f;
    float mix = 0.5f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, a4 = 0.0f;
    std::array<int, 4> diffuserLengths {}, tapLengths {};
    BlockRamp wetGain, dryGain;
    ParameterGlide loopGainNow, highNow, lowNow;
};
