#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "platform/UnforkedPages.h"

#include <vector>

// Four-voice chorus: the summed input runs through a tone filter with negative feedback into one mono
// delay line; two interpolating taps per output channel read it, swept in opposite directions by two
// triangle LFOs (the second 1.41 times faster). Tap targets are recomputed every 256 frames and
// approached at a constant read rate in between.
class MorFX_QuadChorus final : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        rateAlias = 1,
        rateIndex = 2,
        depthIndex = 3,
        preDelayIndex = 4,
        toneIndex = 5,
        feedbackIndex = 6,
    };

    static constexpr int updateInterval = 256;
    // The feedback at a setting of 0.
    static constexpr float leastFeedback = -0.01f;

    MorFX_QuadChorus();

    void getParameterName (int index, char* text, std::size_t capacity) const override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    double tailSeconds (double bpm, double floorDb) const noexcept override;

    // Working values, as the parameters cooked them.
    float getDepthSamples() const noexcept { return depthSamples; }
    float getPreDelaySamples() const noexcept { return preDelaySamples; }
    float getLfoIncrement() const noexcept { return lfoIncrement; }
    float getToneCoefficient() const noexcept { return toneCoefficient; }
    bool isToneHighPass() const noexcept { return toneHighPass; }
    float getFeedback() const noexcept { return feedback; }

protected:
    void prepare() override;
    std::span<float> lineStorage (int k) noexcept override
    {
        return k == 0 ? std::span<float> (line) : std::span<float> {};
    }
    void render (float* frames, int count, double position, bool* silent) override;
    // Its glides step frame by frame and its modulation updates count frames across blocks: once the targets of a
    // setting are aimed, no block start changes anything.
    bool holdsStill() const noexcept override { return ! targetsMoved; }
    bool isPrepared() const noexcept override { return ! line.empty(); }
    void applyParameter (int index) override;

private:
    void setRate (float v) noexcept;
    void cookDepth() noexcept;
    void updateModulation() noexcept;
    void beginBlock() noexcept;
    // The frames between two modulation updates.
    template <typename Value>
    struct Stretch;
    // Whether no glide moves.
    bool glidesRest() const noexcept
    {
        return ! (wetNow.isGliding() || dryNow.isGliding() || toneNow.isGliding() || highPassNow.isGliding()
                  || feedbackNow.isGliding());
    }
    // A stretch in which a glide moves.
    void runGliding (float* frames, int from, int to) noexcept;
    // Asks for the cache lines the block's writes and reads are about to use.
    void prefetchBlock (int count) const noexcept;

    vantor::platform::UnforkedVector<float> line; // lineLength values and one interpolation guard (plus one spare)
    int lineLength = 0;
    int updateCountdown = 1;
    int writeIndex = 0; // runs downwards
    int tapIndex[4] = {};
    float tapFraction[4] = {};
    float tapStep[4] = {};
    bool toneHighPass = false;
    float toneCoefficient = 0.0f, toneBand = 0.0f, toneLow = 0.0f;
    float rateHz = 1.0f, lfoIncrement = 0.0f;
    float lfoPhase1 = 0.0f, lfoPhase2 = 0.0f;
    float preDelaySamples = 1.0f, depthSamples = 0.0f, mix = 0.5f, feedback = leastFeedback;
    float wetGain = 0.0f, dryGain = 1.0f;

    // What the audio thread plays: gains and tone glide to the cooked values; the pre-delay and depth the
    // taps aim at follow theirs at a bounded speed, so that no step makes the taps race through the line.
    ParameterGlide wetNow, dryNow, toneNow, highPassNow, feedbackNow;
    float preDelayNow = 1.0f, depthNow = 0.0f;
    // Set by every setting: the next block aims the glides at the cooked values anew.
    bool targetsMoved = true;
};
