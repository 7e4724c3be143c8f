#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/ReadPointFade.h"
#include "dsp/effects/dynamics/DynamicsEffect.h"
#include "dsp/effects/dynamics/LevelDetector.h"
#include "platform/UnforkedPages.h"

#include <atomic>
#include <vector>

// The dynamics effects, in the order of their effect ids: limiter, compressor, multiband, punch, maximizer and
// gate. Each is defined in its own source file.

// Peak limiter: the input is scaled by a drive, a stereo-linked envelope follows the driven peaks, and above
// 1 the gain G / e holds them at the output level G. A frame louder than the envelope (during the attack, or
// as the envelope sags between the peaks of a wave) is held by its own peak instead, so that the output never
// passes G. Output and drive glide; the envelope follows the input's peaks and is driven with them, so that a
// drive that moves takes the envelope with it.
class MorFX_Limiter final : public DynamicsEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        attackParameter = 3,
        releaseParameter = 4,
    };

    MorFX_Limiter();

    float getEnvelope() const noexcept { return level.envelope; }
    float getOutputGain() const noexcept { return outputGain; }
    float getDrive() const noexcept { return drive; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { level.reset(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    float outputGain = 1.0f, drive = 1.0f, attack = 1.0f, release = 1.0f;
    LevelDetector level;
    ParameterGlide outputNow, driveNow;
};

// Single-band compressor: a stereo-linked peak envelope (the larger of |L| and |R|) with a fast attack and a
// release that starts slowly after every attack step and accelerates; above the threshold the gain falls as
// G / (1 + K (e / T - 1)). Output, threshold and ratio glide, so that turning them does not click.
class MorFX_Compressor final : public DynamicsEffect
{
public:
    enum Parameter
    {
        threshParameter = 2,
        ratioParameter = 3,
        attackParameter = 4,
        releaseParameter = 5,
    };

    MorFX_Compressor();

    float getEnvelope() const noexcept { return level.envelope; }
    float getThreshold() const noexcept { return threshold; }
    float getOutputGain() const noexcept { return outputGain; }
    float getRatioFactor() const noexcept { return ratioFactor; }
    float getAttackCoefficient() const noexcept { return attack; }
    double getReleaseTarget() const noexcept { return releaseTarget; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { level.reset(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    float outputGain = 1.0f, attack = 1.0f, threshold = 0.1f, ratioFactor = 0.15f;
    LevelDetector level;
    // The release multiplier creeps towards its target by (1 - R)^2 per frame at first, far below a float's
    // resolution near 1 for slow releases: both are kept in double, or the envelope would never fall.
    double releaseTarget = 0.0, releaseMultiplier = 0.0;
    ParameterGlide outputNow, inverseThresholdNow, ratioNow;
};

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

// Punch compressor: a stereo-linked peak follower with a fixed fast decay, a gain law t = a / p + b above the
// threshold (continuous at the threshold), a gain state that rises with the release coefficient and falls
// with the attack coefficient, and a make-up gain (the output level times the law's own make-up). Output,
// drive and ratio change the law, which is worked out again on the audio side at the next block; a new law
// cross-fades its made-up gain with the old one's over 5 ms, and the output level glides.
class MorFX_Punch final : public DynamicsEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        ratioParameter = 3,
        attackParameter = 4,
        releaseParameter = 5,
    };

    MorFX_Punch();

    float getThreshold() const noexcept { return law.threshold; }
    float getMakeUp() const noexcept { return outputGain * law.makeUp; }
    float getGainState() const noexcept { return gainAtRest ? 1.0f : madeUpGain / law.makeUp; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    // The tail has ended: the peak follower and the gain come to rest, so the next note meets the punch as the
    // first one did.
    void tailEnded (int) override
    {
        level.reset();
        gainAtRest = true;
    }
    void prepare() override;
    void applyParameter (int index) override;

private:
    // The gain law and its own make-up.
    struct Law
    {
        float threshold = 0.25f, a = 0.0f, b = 1.0f, makeUp = 1.0f;

        // The gain the law gives a peak of `p`, make-up included.
        float madeUpGain (float p) const noexcept { return (threshold > p ? 1.0f : a / p + b) * makeUp; }
        bool operator== (const Law&) const = default;
    };

    void computeLaw() noexcept;

    int changeCounter = 0;
    int counterSeen = 0;
    LevelDetector level;
    float peakDecay = 0.99f;
    Law law, lawInUse, lawBefore; // the latest law, the one in use, the one it takes over from
    float madeUpGain = 1.0f; // the gain state times the make-up of the law in use
    bool gainAtRest = true; // the gain state is at rest (1), whatever the make-up
    float releaseCoefficient = 0.99f, attackCoefficient = 0.99f;
    float outputGain = 1.0f;
    ParameterGlide lawFade; // the share of the law in use while it takes over from the one before
    ParameterGlide outputNow;
};

// Look-ahead peak limiter: the driven input goes into a delay ring and leaves it seven detection steps later
// under a gain that ramps linearly towards the inverse of a weighted history of step peaks, so that peaks
// leave at or below the output ceiling. The gain drops at once and recovers with an accelerating release.
// Drive and ceiling glide; a new look-ahead cross-fades from the old read point to the new one over 5 ms.
class MorFX_Maximizer final : public MorFX
{
public:
    enum Parameter
    {
        driveParameter = 0,
        syncParameter = 1,
        outputParameter = 2,
        lookAheadParameter = 3,
        releaseParameter = 4,
    };

    MorFX_Maximizer();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    int getStepFrames() const noexcept { return stepFrames; }
    int getLookAheadFrames() const noexcept { return lookAhead; }
    int getRingFrames() const noexcept { return ringFrames; }
    float getCeiling() const noexcept { return ceiling; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! ring.empty(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    static constexpr int historySize = 8;

    vantor::platform::UnforkedVector<float> ring;
    int ringFrames = 0;
    int writeFrame = 0;
    int stepFrames = 1, lookAhead = 7, stepCounter = 0;
    float history[historySize] = {};
    int historySlot = 0;
    float runningPeak = 0.0f, gainRamp = 1.0f, gainIncrement = 0.0f, outputGain = 1.0f, releaseState = 0.0f;
    float drive = 1.0f, ceiling = 1.0f, releaseCoefficient = 0.0f;
    ParameterGlide driveNow, ceilingNow;
    ReadPointFade readPoint;
};

// Noise gate with hysteresis and hold: a stereo-linked peak envelope re-arms a hold counter while above the
// threshold; the counter runs down only below 0.7 times the threshold, and the gain opens towards the output
// gain while it runs and closes towards the range's floor once it is out. Open and closed gains glide.
class MorFX_Gate final : public DynamicsEffect
{
public:
    enum Parameter
    {
        threshParameter = 2,
        rangeParameter = 3,
        attackParameter = 4,
        releaseParameter = 5,
    };

    MorFX_Gate();

    float getGain() const noexcept { return gain; }
    int getHoldFrames() const noexcept { return holdLength; }
    int getHoldCounter() const noexcept { return holdCounter; }
    float getThreshold() const noexcept { return threshold; }
    float getClosedGain() const noexcept { return closedGain; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { level.reset(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    LevelDetector level;
    float gain = 0.0f;
    int holdCounter = 0, holdLength = 2205;
    float openGain = 1.0f, closedGain = 0.0f, threshold = 0.1f, attack = 1.0f, release = 1.0f;
    ParameterGlide openNow, closedNow;
};
