#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/ReadPointFade.h"
#include "dsp/effects/SwitchDip.h"
#include "platform/UnforkedPages.h"

#include <array>
#include <vector>

// The room reverb: true stereo, four chains of six lattice all-pass sections cross-coupled through sums and
// differences of their outputs. Chain lengths are primes scaled by Size and the rate; Shape balances the
// chain ends against taps from their middle; a new Size waits until the control has rested for 0.2 s, then
// the reverb fades out, starts again empty in the new room and fades in.
class MorFX_Tallverb final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        timeParameter = 2,
        preDelayParameter = 3,
        dampingParameter = 4,
        lowEqParameter = 5,
        highEqParameter = 6,
        sizeParameter = 7,
        shapeParameter = 8,
    };

    // The engine's send-effect program type: the effect then drops its dry signal.
    static constexpr int sendEffectTag = 7;

    MorFX_Tallverb();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    // Time, Pre Del, Low EQ and High EQ read the texts they show (seconds, milliseconds, hertz, percent).
    float parseParameterText (int index, const char* text) const override;

    // The size the control has rested on (the room moves to it within the next 10 ms).
    float getSizeFactor() const noexcept { return sizeWanted; }
    int getSectionLength (int chain, int section) const noexcept
    {
        return sectionLengths[static_cast<std::size_t> (chain & 3)][static_cast<std::size_t> (section % 6)];
    }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! (chains[3].empty() || preDelay.empty()); }
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeGeometry() noexcept;

    vantor::platform::UnforkedVector<float> preDelay;
    std::array<vantor::platform::UnforkedVector<float>, 4> chains;
    int sizeHold = 0;
    int bufferLength = 0;
    int preDelayFrames = 0;
    int writeIndex = 0;
    float damped1 = 0.0f, damped2 = 0.0f, out3 = 0.0f, out4 = 0.0f;
    float highCoefficient = 1.0f, lowPassL = 0.0f, lowPassR = 0.0f;
    float lowCoefficient = 0.0f, highPassL = 0.0f, highPassR = 0.0f;
    float sizeFactor = 0.1f, sizeWanted = 0.1f; // in force, and asked for once the control has rested
    SwitchDip sizeDip;
    float dampingCoefficient = 1.0f;
    float crossGain = 0.35f;
    float mix = 0.5f;
    float lateWeight = 0.0f, earlyWeight = 1.0f;
    bool started = false;
    std::array<std::array<int, 6>, 4> sectionLengths {};
    BlockRamp wetGain, dryGain;
    ParameterGlide crossGainNow, dampingNow, highNow, lowNow, lateNow, earlyNow;
    ReadPointFade preDelayRead;
};
