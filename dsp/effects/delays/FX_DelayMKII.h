#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/GlidingBiquad.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "platform/ResidentZeroedPages.h"

#include <memory>

// The NuDelay: a 4-second stereo delay with free or tempo-synced time, a left/right time ratio, a coloured
// feedback path (one-pole low-pass, resonant peak, soft limiter), echo width and low-cut, click-free time
// changes by cross-fading, and echoes only on the send-effect program type.
class FX_DelayMKII final : public MorFX
{
public:
    enum Parameter
    {
        gainParameter = 0,
        syncParameter = 1,
        timeParameter = 2,
        ratioParameter = 3,
        widthParameter = 4,
        feedbackParameter = 5,
        lowPassParameter = 6,
        resoFrequencyParameter = 7,
        resoParameter = 8,
        lowCutParameter = 9,
    };

    // The engine's send-effect program type: the effect then drops its dry signal.
    static constexpr int sendEffectTag = 7;

    FX_DelayMKII();

    void getParameterName (int index, char* text, std::size_t capacity) const override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    double tailSeconds (double bpm, double floorDb) const noexcept override;

    // Tap distances in frames of the latest time computation (left, right).
    int getLeftDelayFrames() const noexcept { return leftDelay / 2; }
    int getRightDelayFrames() const noexcept { return (rightDelay + 1) / 2; }

protected:
    bool isPrepared() const noexcept override { return line != nullptr; }
    std::int32_t tailRearm() const noexcept override { return lineFrames + tailLength; }
    void render (float* frames, int count, double position, bool* silent) override;
    // Ramps on their targets, nothing to aim, no cross-fade of the taps under way and the held loop in use.
    bool holdsStill() const noexcept override
    {
        return held && ! targetsMoved && rampsStandAtTargets && changeCount == acknowledgedCount
               && running.crossfade == 0.0f;
    }
    void afterRate() override;
    void prepare() override;
    std::span<float> lineStorage (int k) noexcept override
    {
        return k == 0 && line != nullptr ? std::span<float> (line->data(), line->size()) : std::span<float> {};
    }
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    // What a block carries over to the next, in the order a frame reads it: the write position, the cross-fade
    // between two tap pairs, the feedback path's low-pass and limiter, the feedback and fade-in ramps, the
    // ratio's routing, the width and the output's low cut and gains. A block loads it once at its start and
    // stores it back once at its end.
    struct Running
    {
        int writeIndex = 0;
        float crossfade = 0.0f;
        ParameterGlide lowPassNow;
        float lowPassL = 0.0f, lowPassR = 0.0f;
        float limiterLevel = 0.0f;
        BlockRamp fadeIn, feedbackNow;
        ParameterGlide ratioRoutingNow;
        BlockRamp widthNow;
        ParameterGlide lowCutNow;
        float lowCutL = 0.0f, lowCutR = 0.0f;
        // The gains glide to the cooked values: the routing from each channel's own echo, 0, to the longer
        // tap's, 1.
        ParameterGlide wetNow, sideLeftNow, sideRightNow;
    };
    // One block's frame loop, stage by stage.
    struct Frames;
    // The frame loop's view of the running state, for a block that cross-fades its taps by `step` a frame while
    // `fading`.
    Frames framesFor (bool fading, float step) noexcept;
    // A block in which a glide, a ramp or the peak filters move, the taps cross-fade or the ratio routes the
    // feedback between the channels.
    void renderGeneral (bool fading, float step, float* frames, int count) noexcept;
    // Notes in `held` whether the running state lets the next block run the held loop.
    void noteWhetherHeld() noexcept;
    // The tail rule's part of a block whose input was silent.
    void followSilentInput (const float* frames, int count, bool* silent);

    void computeDelayTimes();
    void computeSideGains();
    void designPeakFilters (bool snap);
    void beginGlides() noexcept;
    // The glides' and ramps' targets for a block of `count` frames, after a setting moved them.
    void aimGlides (int count) noexcept;
    // A tap distance held inside the line (right distances keep their column).
    int fitLeft (int distance) const noexcept;
    int fitRight (int distance) const noexcept;

    // Made zeroed, or zeroed again, when the rate is set, never while playing: the first block finds it silent.
    std::unique_ptr<ResidentZeroedPages<float>> line;
    int lineLength = 0;
    int lineFrames = 0;
    float crossfadeStep = 0.0f; // set with the rate
    bool syncOn = true;
    bool ratioActive = false;
    int leftDelay = 0, rightDelay = 0;
    int pendingLeft = 0, pendingRight = 0;
    int changeCount = 0, acknowledgedCount = 0;
    int currentLeft = 0, currentRight = 0;
    float gain = 1.0f, feedbackTarget = 0.5f, widthTarget = 0.0f;
    float lowCutCoefficient = 0.0f, lowPassCoefficient = 0.0f;
    float resoFrequency = 0.0f, resoGain = 1.0f; // Hz and gain, from the stored values
    GlidingBiquad peakLeft, peakRight;
    float limiterAttack = 0.0f, limiterRelease = 0.0f;
    float sideGainLeft = 1.0f, sideGainRight = 1.0f;
    // Set by every setting (and so by a new rate or tempo): the next block aims the glides and ramps anew.
    bool targetsMoved = true;
    // Whether the last aiming left every ramp standing on its target (the next blocks need not aim again).
    bool rampsStandAtTargets = false;
    // Whether every glide, ramp and peak filter stands still and the ratio's routing rests at 0: what a block
    // whose taps stand needs to run the held loop. Noted where they move (the aiming and the general loops), so
    // that the block a held setting plays need not look at each of them.
    bool held = false;
    Running running;
};
