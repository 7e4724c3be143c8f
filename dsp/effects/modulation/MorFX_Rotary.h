#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/modulation/ControlClock.h"
#include "dsp/effects/modulation/GlidingTap.h"
#include "dsp/effects/modulation/SweptLine.h"

// The rotating-horn and rotating-drum cabinet: a crossover splits the mono sum into a horn band and a drum
// band; the horn band is phase-swept by the horn's angle (five all-pass stages per side) after a short Doppler
// delay, the drum band is amplitude-modulated by the drum's angle. Both rotors accelerate and brake toward the
// speed that Rate chooses ("Stop", "Slow", "Fast"). The horn's position is reported to the engine through the
// second float of the key-track block.
class MorFX_Rotary final : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        settleIndex = 1,
        rateIndex = 2,
        dirtIndex = 3,
        crossoverIndex = 4,
        widthIndex = 5,
        hornSpeedIndex = 6,
        drumSpeedIndex = 7,
        hornAccelerationIndex = 8,
        drumAccelerationIndex = 9,
        toneIndex = 10,
    };

    static constexpr int controlStep = 32;

    MorFX_Rotary();

    void setKeyTrackSource (const float* keyPitch) override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    bool isPrepared() const noexcept override { return ! doppler.empty(); }
    void afterChanges() override;
    void tailEnded (int count) override;
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeTargets() noexcept;
    void controlUpdate() noexcept;

    struct Rotor
    {
        float phase = 0.0f, speed = 0.0f, target = 0.0f, acceleration = 0.0f;
    };

    Rotor horn, drum;
    int settleCounter = 2;
    ControlClock clock;
    int speedChoice = 1;
    float hornFactor = 1.0f, drumFactor = 1.0f;
    float coefficient[2] = {}, increment[2] = {};
    float stages[2][5] = {};
    float crossBand = 0.0f, crossLow = 0.0f, toneBand = 0.0f, toneLow = 0.0f;
    SweptLine doppler;
    GlidingTap dopplerTap;
    float dopplerUnit = 13.0f;
    bool placeTap = false;
    float drumGain[2] = { 0.7f, 0.7f }, drumGainStep[2] = {};
    float centre = -0.85f, span = 0.95f;
    float mixHalf = 0.25f, dirt = 0.5f, width = 0.0f;
    float crossover = 0.03f, tone = 0.03f;
    ParameterGlide crossoverNow, toneNow;
    BlockRamp wet, dry, dirtNow;
    const float* keyTrack = nullptr;
};
