#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/modulation/ControlClock.h"
#include "dsp/effects/modulation/GlidingTap.h"
#include "dsp/effects/modulation/SweptLine.h"

// The rotating-speaker models, in the order of their effect ids. Each is defined in its own source file.

// Moves a rotor's speed by its acceleration toward the target (added when below, taken off otherwise).
inline void accelerateRotor (float& speed, float target, float acceleration) noexcept
{
    speed += speed < target ? acceleration : -acceleration;
}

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
