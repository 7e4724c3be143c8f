#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/modulation/ControlClock.h"
#include "dsp/effects/modulation/GlidingTap.h"
#include "dsp/effects/modulation/SweptLine.h"

// The second rotating-speaker model: a driven preamp, a crossover into drum and horn bands, a resonant horn
// band fed into a 50 ms line read by two Doppler taps (the shared gliding tap) whose delays and gains follow a
// measured horn directivity table, and a drum band under two phase-shifted amplitude modulations; Width blends
// the two sides. Rotor speeds, accelerations, the settle and the horn's reported position work as in the first
// rotary speaker.
class MorFX_Rotary2 final : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        settleIndex = 1,
        rateIndex = 2,
        driveIndex = 3,
        loHiIndex = 4,
        widthIndex = 5,
        freqModIndex = 6,
        fastSpeedIndex = 7,
        slowSpeedIndex = 8,
        crossoverIndex = 9,
        hornResoIndex = 10,
        boostIndex = 11,
    };

    static constexpr int controlStep = 16;

    MorFX_Rotary2();

    void setKeyTrackSource (const float* keyPitch) override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    bool isPrepared() const noexcept override { return ! line.empty(); }
    void afterChanges() override;
    void tailEnded (int count) override;
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeTargets() noexcept;
    void controlUpdate() noexcept;
    float modulationDepth() const noexcept;

    SweptLine line;
    GlidingTap taps[2];
    float amp[2] = {}, ampStep[2] = {};
    float hornPhase = 0.0f, hornSpeed = 0.0f, hornTarget = 0.0f, hornAcceleration = 0.0f;
    float drumPhase = 0.0f, drumSpeed = 0.0f, drumTarget = 0.0f, drumAcceleration = 0.0f;
    int settleCounter = 2, speedChoice = 2;
    ControlClock clock;
    float baseDelay = 18.0f, depthSmoothed = 0.0f;
    float drumTargets[2] = {}, drumGains[2] = {};
    float driveState = 0.0f, preBand = 0.0f, preLow = 0.0f, onePole = 0.0f;
    float crossBand = 0.0f, crossLow = 0.0f, hornBand = 0.0f, hornLow = 0.0f;
    float preCoefficient = 0.45f, onePoleCoefficient = 0.027f;
    float mix = 0.5f, driveGain = 4.0f, driveBlend = 0.75f, driveSmoothing = 0.1f, loHi = 0.05f, widthGain = 0.5f;
    float freqMod = 0.0f, fastFactor = 0.0f, slowFactor = 0.0f, crossover = 0.14f, hornDamping = 0.6f, boost = 0.0f;
    float hornLevel = 0.0f, drumLevel = 0.0f;
    BlockRamp dry;
    // What the audio plays: levels, drive, width and boost ramp over a block, the horn filters glide over 50 ms,
    // so that a step of a setting does not click.
    BlockRamp hornLevelNow, driveGainNow, driveBlendNow, widthNow, boostNow;
    ParameterGlide crossoverNow, dampingNow;
    const float* keyTrack = nullptr;
};
