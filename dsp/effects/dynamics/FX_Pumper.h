#pragma once

#include "dsp/effects/MorFX.h"

// Tempo-synced ducker: at every note division of the song (shifted by a few milliseconds either way) the gain
// falls to the depth's floor over the attack, holds, and swells back over the release along a shaped curve.
// The song position handed to `process` places the divisions; a position that jumps away from where the last
// block ended restarts the countdown. The engine hands every sub-block of one host block the host block's
// position, and a stopped transport hands the same position over and over: a position equal to the last one
// is no news, and the pumper carries on from where the last block ended.
class FX_Pumper final : public MorFX
{
public:
    enum Parameter
    {
        depthParameter = 0,
        attackParameter = 1,
        holdParameter = 2,
        releaseParameter = 3,
        shapeParameter = 4,
        shiftParameter = 5,
        speedParameter = 6,
    };

    static constexpr int divisionCount = 11;

    FX_Pumper();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getGain() const noexcept { return gain; }
    int getCountdown() const noexcept { return countdown; }
    double getDivisionsPerBeat() const noexcept { return divisionsPerBeat; }
    float getShiftMilliseconds() const noexcept { return shiftMilliseconds; }

protected:
    // The pumper follows the beat and has no tail: every block runs.
    bool enterBlock (int, bool*) override { return true; }
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    void takeTempo() noexcept;
    int framesToNextTrigger (int frame, double position) const noexcept;

    static constexpr int noTriggerYet = 10000000;
    static constexpr double barBeats = 4.0;

    double framesPerBeatNow = 22050.0, beatsPerFrame = 1.0 / 22050.0;
    double divisionsPerBeat = 1.0;
    float shiftMilliseconds = 0.0f;
    int countdown = 22050;
    int sinceTrigger = noTriggerYet;
    double expectedPosition = 0.0;
    double lastPosition = 0.0;
    bool positionSeen = false;

    int stage = 3;
    float progress = 1.0f;
    float stageAdvance[3] = { 0.0f, 0.0f, 0.0f };
    float envelopeValue = 1.0f;
    float floorTarget = 0.25f, floorInUse = 0.25f, span = 0.75f, gain = 1.0f;
    float curveConstant = 1.0f, releaseStart = 0.01f, shapeExponent = 1.0f;
    float previousPoint = 0.01f, nextPoint = 0.01f, curveFraction = 1.0f;
};
