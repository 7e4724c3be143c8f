#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/drive/DriveControl.h"
#include "dsp/effects/drive/DriveEffect.h"

#include <cstdint>

// The drive effects, in the order of their effect ids: distortion, overdrive and bit reduction on the
// DriveEffect base, the tube drive, and the waveshaper. Each is defined in its own source file.

// Distortion: a one-pole tone filter (its low-pass, or what the low-pass leaves above it) before a cubic
// clipper whose curve the bias bends from a soft to a harder shape, and a dry/wet mix. Drive, bias, output and
// mix move smoothly; Tone crossing its middle cross-fades between the filter's two sides.
class MorFX_Distort final : public DriveEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        biasParameter = 3,
        outParameter = 4,
        toneParameter = 5,
    };

    MorFX_Distort();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getToneCoefficient() const noexcept { return toneCoefficient; }
    bool isToneHigh() const noexcept { return toneHigh; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    DriveControl drive, bias, output;
    float toneCoefficient = 1.0f;
    bool toneHigh = false;
    ParameterGlide highSideNow; // the share of the high side
    float toneState[2] = {};
};

// Overdrive: an even-order shaper on the squared, biased and driven signal, its static offset for a silent input
// taken off, a DC blocker after it, and a dry/wet mix. Every control moves smoothly.
class MorFX_Overdrive final : public DriveEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        biasParameter = 3,
        outParameter = 4,
    };

    MorFX_Overdrive();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    DriveControl drive, bias, biasOffset, output;
    float dc[2] = {};
    float dcCoefficient = 0.0f;
};

// Bit reduction: the input is sampled every H frames and cut to fewer bits (linearly, or in proportion to its
// level in compand mode); between samples the output glides towards the held value along a slope that covers
// 1.5 times the distance per hold period, limited by the slew rate; a dry/wet mix. The mix moves smoothly and
// the slew limit glides.
class MorFX_Degrade final : public DriveEffect
{
public:
    enum Parameter
    {
        rateParameter = 2,
        depthParameter = 3,
        slewParameter = 4,
        modeParameter = 5,
    };

    MorFX_Degrade();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    int getHoldFrames() const noexcept { return holdFrames; }
    std::uint32_t getMask() const noexcept { return mask; }
    // The quantised value of one sample, as the held values are taken.
    float quantise (float x) const noexcept;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void rebuildQuantiser() noexcept;

    int holdFrames = 1, holdCounter = 1;
    float slopeScale = 1.5f;
    std::uint32_t mask = 0xffffffffu;
    float addOffset = 0.0f, subtractOffset = 0.0f;
    float slewLimit = 10.0f;
    ParameterGlide slewNow;
    float level[2] = {}, slope[2] = {};
};

// Tube drive: a biased soft (cubic) or hard (linear, limited) stage whose low band is replaced by the dry
// signal and whose top is rolled off, with a dry/wet mix, in mono (the left input to both sides) or stereo.
// Drive, mix and (for instances created with tag 7) the output gain move smoothly; the bias glides; Clip and
// Mode cross-fade from the old curve or channel path to the new one over 5 ms.
class MorFX_TubeDrive final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        driveParameter = 2,
        clipParameter = 3,
        biasParameter = 4,
        hiCutParameter = 5,
        loCutParameter = 6,
        modeParameter = 7,
        gainParameter = 8,
    };

    // The creation tag whose instances use the Gain setting.
    static constexpr int gainTag = 7;

    MorFX_TubeDrive();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { drive.snap(); }
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    // The clip curve: hard, soft (`softShare` 1), or a blend of both while Clip cross-fades.
    static float shape (float y, float softShare) noexcept;

    DriveControl drive, mix, gain;
    bool softClip = false, stereo = false;
    float bias = -1.0f, lowCut = 0.0f, highCut = 1.0f;
    float lowState[2] = {}, highState[2] = {};
    ParameterGlide biasNow, softNow, stereoNow;
};

// Waveshaper: the input normalised by its own envelope, wrapped into -1..1 (what passes one end comes back at
// the other), bent by a cubic and scaled back by the envelope, so the number of folds follows the drive and not
// the level; a dry/wet mix. Mix, drive and output move smoothly.
class MorFX_Waveshaper final : public DriveEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        rateParameter = 3,
        outParameter = 4,
    };

    MorFX_Waveshaper();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getEnvelope() const noexcept { return envelope; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    float coefficientForSpeed (float speed) const noexcept;

    static constexpr float speedGlideSeconds = 0.02f;

    DriveControl drive, output;
    float envelopeSpeed = 0.0f; // the follower's speed: e^envelopeSpeed per second
    ParameterGlide speedNow;
    float envelopeCoefficient = 0.0f;
    float envelope = 0.01f;
};
