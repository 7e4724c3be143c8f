#include "dsp/effects/delays/FX_DelayMKII.h"

#include "dsp/effects/delays/NuDelayLaws.h"
#include "dsp/effects/EffectConstants.h"
#include "dsp/effects/LinePrefetch.h"
#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/StereoLanes.h"
#include "dsp/effects/TailRule.h"
#include "dsp/common/RarePath.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace
{
// Longest base time handed to the integer tap arithmetic, in frames; far beyond any line.
constexpr float longestTime = 1.0e8f;
// A time change cross-fades from the old taps to the new ones in 1/32 s.
constexpr float crossfadesPerSecond = 32.0f;
// The tail rule's allowance after the line has been heard out.
constexpr float tailAllowanceSeconds = 5.0f;
// The feedback path's limiter: it follows a rise within 0.5 ms and a fall within 100 ms, and holds the loop at
// its ceiling (nu_delay_laws::limiterCeiling); it follows the louder channel, the left one's level raised by a
// small lead first.
constexpr float limiterAttackSeconds = 0.0005f;
constexpr float limiterReleaseSeconds = 0.1f;
constexpr float limiterLeftLead = 0.01f;
// The L/R ratio: 0.5 (within this dead zone) keeps both taps equal; either side of it the shorter tap shrinks
// towards half the longer, the range 0..0.495 stretched over 0..0.5 (x 1/0.99).
constexpr float ratioDeadZone = 0.01f;
constexpr float ratioCentreBelow = 0.495f;
constexpr float ratioCentreAbove = 0.505f;
constexpr float ratioStretch = 1.010101f;
// Past the centre the right tap takes (1.5 - r) of the time: all of it at the centre, half at the top.
constexpr float rightTapShareBase = 1.5f;
// A time change's cross-fade ends once it has passed this share.
constexpr float crossfadeDone = 0.99f;
// The L/R ratio's text "L:R": the shorter side runs from 50 at either end to 100 at the centre.
constexpr float ratioTextLongSide = 100.0f;
constexpr float ratioTextShortestSide = 50.0f;
constexpr float ratioTextAtTop = ratioTextLongSide + ratioTextShortestSide;

const char* const delayParameterNames[] = { "Gain",     "Sync",         "Time",           "Ratio",     "Width",
                                            "Feedback", "Fddk LP Freq", "Fdbk Reso Freq", "Fdbk Reso", "Lowcut Freq" };

// Asks for the `count` places of a circular line of `length` values that a position running upwards from
// `position` visits, where `position` may lie up to one length outside the line.
inline void askUpwards (const float* line, int position, int count, int length) noexcept
{
    line_prefetch::upwards (line, position < 0 ? position + length : (position >= length ? position - length : position),
                            count, length);
}

} // namespace

FX_DelayMKII::FX_DelayMKII()
    : MorFX (readingShownTexts ({ { kindDepth, kindSync, kindRate, kindDepth, kindDepth, kindFeedback },
                                  { 1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f } },
                                { 2, 3, 6, 7 }))
{
    applyStoredParameters();
}

void FX_DelayMKII::prepare() {}

void FX_DelayMKII::afterRate()
{
    const float rate = sampleRate;

    Running& r = running;
    r.lowPassL = r.lowPassR = r.lowCutL = r.lowCutR = 0.0f;
    crossfadeStep = crossfadesPerSecond / rate;
    r.writeIndex = 0;
    tailLength = static_cast<std::int32_t> (tailAllowanceSeconds * rate);
    lineFrames = static_cast<int> (nu_delay_laws::lineSeconds * rate);
    if (lineLength != 2 * lineFrames || line == nullptr)
    {
        lineLength = 2 * lineFrames;
        line.reset();
        line = std::make_unique<ResidentZeroedPages<float>> (static_cast<std::size_t> (lineLength));
    }
    else if (! linesAlreadyClear)
        line->clear();

    // The first computation above may have used the previous line and tempo: keep its taps inside this line.
    pendingLeft = fitLeft (leftDelay);
    pendingRight = fitRight (rightDelay);
    changeCount = acknowledgedCount = 0;
    settle (r.fadeIn, 0.0f);
    for (int i = gainParameter; i <= lowCutParameter; ++i)
        applyParameter (i);

    currentLeft = pendingLeft;
    currentRight = pendingRight;
    settle (r.widthNow, widthTarget);
    settle (r.feedbackNow, feedbackTarget);
    r.crossfade = 0.0f;
    r.limiterLevel = 0.0f;
    limiterAttack = 1.0f - std::exp (-1.0f / (limiterAttackSeconds * rate));
    limiterRelease = 1.0f - std::exp (-1.0f / (limiterReleaseSeconds * rate));
    designPeakFilters (true);
    for (auto* glide : { &r.wetNow, &r.sideLeftNow, &r.sideRightNow, &r.lowPassNow, &r.lowCutNow, &r.ratioRoutingNow })
        glide->setRate (rate);
}

// Inline: it is aimGlides' first step.
[[gnu::always_inline]] inline void FX_DelayMKII::beginGlides() noexcept
{
    const float targets[] = {
        gain * gain,       ratioActive ? sideGainLeft : 1.0f, ratioActive ? sideGainRight : 1.0f, lowPassCoefficient,
        lowCutCoefficient, ratioActive ? 1.0f : 0.0f
    };
    Running& r = running;
    if (! blockSettles) [[likely]]
    {
        r.wetNow.moveTo (targets[0]);
        r.sideLeftNow.moveTo (targets[1]);
        r.sideRightNow.moveTo (targets[2]);
        r.lowPassNow.moveTo (targets[3]);
        r.lowCutNow.moveTo (targets[4]);
        r.ratioRoutingNow.moveTo (targets[5]);
        return;
    }
    // Settings that arrived after the rate take effect at once, as if they had been there before it.
    rare_path::taken();
    ParameterGlide* glides[] = { &r.wetNow,     &r.sideLeftNow, &r.sideRightNow,
                                 &r.lowPassNow, &r.lowCutNow,   &r.ratioRoutingNow };
    for (std::size_t i = 0; i < std::size (glides); ++i)
        glides[i]->jumpTo (targets[i]);
    settle (r.widthNow, widthTarget);
    settle (r.feedbackNow, feedbackTarget);
    designPeakFilters (true);
}

// Out of line, so that the code of the block a held setting plays stays short.
[[gnu::noinline]] void FX_DelayMKII::aimGlides (int count) noexcept
{
    beginGlides();
    Running& r = running;
    toward (r.widthNow, widthTarget, count);
    toward (r.feedbackNow, feedbackTarget, count);
    toward (r.fadeIn, 1.0f, count);
    targetsMoved = false;
    // A ramp that stands on its target now does so until a setting moves the target: its step stays 0, and the
    // frames' steps leave its value equal to the target.
    const auto standsAt = [] (const BlockRamp& ramp, float target)
    { return ramp.target == target && ramp.value == target && ramp.step == 0.0f && ! ramp.finishing; };
    rampsStandAtTargets = standsAt (r.widthNow, widthTarget) && standsAt (r.feedbackNow, feedbackTarget)
                          && standsAt (r.fadeIn, 1.0f);
    noteWhetherHeld();
}

void FX_DelayMKII::applyTempo()
{
    applyParameter (timeParameter);
}

void FX_DelayMKII::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    const float v = storedValue (index);
    targetsMoved = true;

    switch (index)
    {
        case gainParameter: gain = v; break;
        case syncParameter:
            syncOn = v >= 0.5f;
            computeDelayTimes();
            break;
        case timeParameter: computeDelayTimes(); break;
        case ratioParameter:
            ratioActive = std::abs (v - 0.5f) > ratioDeadZone;
            computeDelayTimes();
            break;
        case widthParameter:
            widthTarget = 0.5f - 0.5f * v * v;
            computeSideGains();
            break;
        case feedbackParameter:
            feedbackTarget = v;
            computeSideGains();
            break;
        case lowPassParameter: lowPassCoefficient = onePoleCoefficient (nu_delay_laws::filterHz (v), sampleRate); break;
        case resoFrequencyParameter:
            resoFrequency = nu_delay_laws::filterHz (v);
            designPeakFilters (false);
            break;
        case resoParameter:
            resoGain = nu_delay_laws::peakGain (v);
            designPeakFilters (false);
            break;
        case lowCutParameter: lowCutCoefficient = onePoleCoefficient (nu_delay_laws::lowCutHz (v), sampleRate); break;
        default: break;
    }
}

void FX_DelayMKII::designPeakFilters (bool snap)
{
    // The peak stays below the band edge, where the design would turn unstable at low rates.
    const float frequency = std::min (resoFrequency, nu_delay_laws::highestPeakShare * sampleRate);
    designBiquad (peakLeft, frequency, resoGain, nu_delay_laws::peakQ, 1.0f, sampleRate, snap, GlidingBiquad::peaking);
    designBiquad (peakRight, frequency, resoGain, nu_delay_laws::peakQ, 1.0f, sampleRate, snap, GlidingBiquad::peaking);
}

void FX_DelayMKII::computeDelayTimes()
{
    const float time = storedValue (timeParameter);
    float frames = 0.0f;
    if (syncOn)
    {
        frames = static_cast<float> (
            std::min (nuDelayDivisions[nu_delay_laws::divisionIndex (time)].beats * samplesPerBeat(),
                      static_cast<double> (longestTime)));
        while (lineLength > 0 && 2 * static_cast<int> (frames) > lineLength)
            frames *= 0.5f;
    }
    else
        frames = nu_delay_laws::freeTimeMs (time) * nu_delay_laws::secondsPerMillisecond * sampleRate;

    const float ratio = storedValue (ratioParameter);
    float r = 0.5f;
    if (ratio < ratioCentreBelow)
        r = ratio * ratioStretch;
    else if (ratio >= ratioCentreAbove)
        r = 1.0f - (1.0f - ratio) * ratioStretch;

    leftDelay = fitLeft (2 * static_cast<int> (r > 0.5f ? frames : (r + 0.5f) * frames));
    rightDelay = ratioActive ? fitRight (2 * static_cast<int> (r < 0.5f ? frames : (rightTapShareBase - r) * frames) - 1)
                             : leftDelay;
    ++changeCount;
    computeSideGains();
}

void FX_DelayMKII::computeSideGains()
{
    sideGainLeft = sideGainRight = 1.0f;
    if (! ratioActive || rightDelay <= 0 || leftDelay <= 0)
        return;
    const float rho = static_cast<float> (leftDelay) / static_cast<float> (rightDelay);
    const float c = 0.5f * storedValue (widthParameter);
    const float h = 1.0f - feedbackTarget;
    if (rho >= 1.0f)
        sideGainLeft = 1.0f - (rho - 1.0f) * c * h;
    else
        sideGainRight = 1.0f - (1.0f / rho - 1.0f) * c * h;
}

int FX_DelayMKII::fitLeft (int distance) const noexcept
{
    return lineLength > 0 ? std::clamp (distance, 0, lineLength) : distance;
}

int FX_DelayMKII::fitRight (int distance) const noexcept
{
    // Odd distances (the ratio's right column) stay odd.
    return lineLength > 0 ? std::clamp (distance, -1, lineLength - (distance & 1)) : distance;
}

// One block's frame loop over the line, stage by stage: the echo read from the taps (cross-faded while the taps
// move), coloured by the feedback path's low-pass and peak filters and held by its limiter, fed back into the
// line with the input, then widened, low-cut and mixed with the dry signal. Both channels run side by side in
// vector lanes (left in lane 0, right in lane 1), each lane through the same operations in the same order as its
// channel's own loop; only the limiter and the width, which mix the channels, work on the two values. It runs on
// a copy of the running state (the members could alias the frames and the line, and would be reloaded after
// every store), handed back once the block is done.
struct FX_DelayMKII::Frames
{
    using Lanes = stereo_lanes::Lanes;

    float* buffer;
    int length;
    // The taps in force and, while `fading`, the ones faded in by `step` a frame.
    int tapL, tapR, nextL, nextR;
    bool fading;
    float step;
    // With the ratio on, both channels are fed back from the longer tap.
    bool currentTakesLeft, pendingTakesLeft;
    float attack, release;
    float dry;
    Running r;
    Lanes lowPassed { r.lowPassL, r.lowPassR, 0.0f, 0.0f };
    Lanes lowCut { r.lowCutL, r.lowCutR, 0.0f, 0.0f };

    // What moves in a block. What stands still is read as it stands: each frame's step would leave it as it is,
    // to the bit.
    enum class Motion
    {
        resting, // every glide and ramp
        ramps, // the ramps move, the glides stand
        all,
    };
    template <Motion M>
    static float glide (ParameterGlide& g) noexcept
    {
        return M == Motion::all ? g.next() : g.current();
    }
    template <Motion M>
    static void advance (BlockRamp& ramp) noexcept
    {
        if constexpr (M != Motion::resting)
            ramp.advance();
    }
    static bool standsStill (const BlockRamp& ramp) noexcept
    {
        return ramp.step == 0.0f
               && std::bit_cast<std::uint32_t> (ramp.value + ramp.step) == std::bit_cast<std::uint32_t> (ramp.value);
    }
    static bool glidesStand (const Running& r) noexcept
    {
        return ! (r.lowPassNow.isGliding() || r.ratioRoutingNow.isGliding() || r.lowCutNow.isGliding()
                  || r.wetNow.isGliding() || r.sideLeftNow.isGliding() || r.sideRightNow.isGliding());
    }
    // Whether every glide and ramp of `r` stands still.
    static bool resting (const Running& r) noexcept
    {
        return glidesStand (r) && standsStill (r.fadeIn) && standsStill (r.feedbackNow) && standsStill (r.widthNow);
    }

    // A distance d reaches the frame d / 2 frames back; an odd distance lands on the right column itself, an
    // even one is moved over to it.
    float readLeft (int distance) const noexcept
    {
        int at = r.writeIndex - distance;
        if (at < 0)
            at += length;
        return buffer[at];
    }
    float readRight (int distance) const noexcept
    {
        int at = r.writeIndex - distance + ((distance & 1) == 0 ? 1 : 0);
        if (at < 0)
            at += length;
        else if (at >= length)
            at -= length;
        return buffer[at];
    }

    // `Plain`: a block whose glides stand, whose taps stand and whose feedback each channel takes from its own
    // echo (the ratio's routing rests at 0, and its glide's value is all a frame would read of it); its loop is
    // left without the branches for either.
    template <bool Plain>
    Lanes echo() noexcept
    {
        Lanes e { readLeft (tapL), readRight (tapR), 0.0f, 0.0f };
        if (! Plain && fading)
        {
            r.crossfade += step;
            const Lanes next { readLeft (nextL), readRight (nextR), 0.0f, 0.0f };
            e += (next - e) * r.crossfade;
        }
        return e;
    }

    // The feedback path's low-pass and then `peak`, the peak filters on a pair of values.
    template <Motion M, typename Peak>
    Lanes colour (Lanes e, Peak&& peak) noexcept
    {
        lowPassed += glide<M> (r.lowPassNow) * (e - lowPassed);
        return peak (lowPassed);
    }

    Lanes limit (Lanes y) noexcept
    {
        const float target = std::max (std::abs (y[1]), std::abs (y[0]) + limiterLeftLead);
        float& limiter = r.limiterLevel;
        if (limiter < target)
            limiter += attack * (target - limiter);
        else
            limiter -= release * limiter;
        if (limiter > nu_delay_laws::limiterCeiling)
            y *= nu_delay_laws::limiterCeiling / limiter;
        return y;
    }

    // The echo and the input into the line at the write position, which steps on.
    template <Motion M, bool Plain>
    void feedBack (Lanes y, Lanes in) noexcept
    {
        advance<M> (r.fadeIn);
        const float f = r.feedbackNow.value;
        const float routing = Plain ? 0.0f : glide<M> (r.ratioRoutingNow);
        Lanes source = y;
        if (! Plain && routing != 0.0f)
        {
            float s = currentTakesLeft ? y[0] : y[1];
            if (fading)
                s += ((pendingTakesLeft ? y[0] : y[1]) - s) * r.crossfade;
            // At 1 both channels are fed back from the longer tap; between 0 and 1 the ratio was switched on or
            // off, and both routings are cross-faded.
            source = routing == 1.0f ? stereo_lanes::splat (s) : y + (s - y) * routing;
        }
        stereo_lanes::store (buffer + r.writeIndex,
                             (source * f + in) * r.fadeIn.value + stereo_lanes::splat (antiDenormal));
        r.writeIndex += 2;
        if (r.writeIndex >= length)
            r.writeIndex = 0;
        advance<M> (r.feedbackNow);
    }

    // The echo widened, low-cut and scaled, with the dry input, into `frame`.
    template <Motion M>
    void output (float* frame, Lanes y, Lanes in) noexcept
    {
        advance<M> (r.widthNow);
        const float side = r.widthNow.value * (y[0] - y[1]);
        const Lanes e = y + Lanes { -side, side, 0.0f, 0.0f };
        lowCut += glide<M> (r.lowCutNow) * (e - lowCut);
        const float wet = glide<M> (r.wetNow);
        const float sideGainL = glide<M> (r.sideLeftNow);
        const float sideGainR = glide<M> (r.sideRightNow);
        stereo_lanes::store (frame, (e - lowCut) * wet * Lanes { sideGainL, sideGainR, 0.0f, 0.0f } + in * dry);
    }

    template <Motion M, bool Plain, typename Peak>
    void runFrames (float* frames, int count, Peak&& peak) noexcept
    {
        static_assert (M != Motion::all || ! Plain, "a block whose glides move may move its routing");
        for (int n = 0; n < count; ++n)
        {
            float* frame = frames + 2 * n;
            const Lanes in = stereo_lanes::load (frame);
            const Lanes y = limit (colour<M> (echo<Plain>(), peak));
            feedBack<M, Plain> (y, in);
            output<M> (frame, y, in);
        }
    }

    // Stores what a block in which every glide and ramp stood still changed of the running state.
    void finishRestingInto (Running& out) const noexcept
    {
        out.writeIndex = r.writeIndex;
        out.crossfade = r.crossfade;
        out.limiterLevel = r.limiterLevel;
        out.lowPassL = lowPassed[0];
        out.lowPassR = lowPassed[1];
        out.lowCutL = lowCut[0];
        out.lowCutR = lowCut[1];
    }

    // Stores what a block in which the glides stood still changed of the running state.
    void finishRampsInto (Running& out) const noexcept
    {
        finishRestingInto (out);
        out.fadeIn = r.fadeIn;
        out.feedbackNow = r.feedbackNow;
        out.widthNow = r.widthNow;
    }

    // Stores the running state as the block leaves it (straight into `out`, with no copy on the way).
    void finishInto (Running& out) const noexcept
    {
        out = r;
        out.lowPassL = lowPassed[0];
        out.lowPassR = lowPassed[1];
        out.lowCutL = lowCut[0];
        out.lowCutR = lowCut[1];
    }
};

// Inline: a block that runs in registers keeps only the values its loop reads.
[[gnu::always_inline]] inline FX_DelayMKII::Frames FX_DelayMKII::framesFor (bool fading, float step) noexcept
{
    return Frames { line->data(),
                    lineLength,
                    currentLeft,
                    currentRight,
                    pendingLeft,
                    pendingRight,
                    fading,
                    step,
                    currentRight < currentLeft,
                    pendingRight < pendingLeft,
                    limiterAttack,
                    limiterRelease,
                    tag == sendEffectTag ? 0.0f : 1.0f,
                    running };
}

void FX_DelayMKII::render (float* frames, int count, double, bool* silent)
{
    Running& state = running;
    // Aiming the glides and ramps again leaves them as they are while no setting moved their targets and the
    // ramps stand on theirs.
    if (targetsMoved || blockSettles || ! rampsStandAtTargets)
        aimGlides (count);

    float* const buffer = line->data();
    const int length = lineLength;
    // The block's writes and the stretches its taps read, asked for before the loop waits on any of them.
    const int ahead = std::min (count, line_prefetch::aheadFrames);
    // A right tap reads one value beyond its frames.
    const int from[] = { state.writeIndex, state.writeIndex - currentLeft, state.writeIndex - currentRight };
    for (int k = 0; k < 3; ++k)
        askUpwards (buffer, from[k], 2 * ahead + (k == 0 ? 0 : 1), length);

    const bool fading = changeCount != acknowledgedCount || state.crossfade != 0.0f;
    float step = 0.0f;
    if (fading)
    {
        // A time change: a block in a long while.
        rare_path::taken();
        step = crossfadeStep;
        if (step * static_cast<float> (count) + state.crossfade > 1.0f)
            step = (1.0f - state.crossfade) / static_cast<float> (count);
        if (state.crossfade == 0.0f)
        {
            pendingLeft = leftDelay;
            pendingRight = rightDelay;
            acknowledgedCount = changeCount;
        }
        askUpwards (buffer, state.writeIndex - pendingLeft, 2 * ahead + 1, length);
        askUpwards (buffer, state.writeIndex - pendingRight, 2 * ahead + 1, length);
    }

    // The input as boundedInput takes it, bounded in place ahead of the loop.
    boundInput (frames, count);
    if (! fading && held) [[likely]]
    {
        // The block a held setting plays: the peak filters run in registers too while their coefficients rest.
        Frames pass = framesFor (false, 0.0f);
        stereo_lanes::BiquadPair peaks (peakLeft, peakRight);
        pass.runFrames<Frames::Motion::resting, true> (frames, count,
                                                       [&peaks] (stereo_lanes::Lanes x) { return peaks.process (x); });
        peaks.storeInto (peakLeft, peakRight);
        pass.finishRestingInto (state);
    }
    else
        renderGeneral (fading, step, frames, count);

    if (fading)
    {
        rare_path::taken();
        if (state.crossfade > crossfadeDone)
        {
            currentLeft = pendingLeft;
            currentRight = pendingRight;
            state.crossfade = 0.0f;
        }
    }

    if (inputSilent)
        followSilentInput (frames, count, silent);
}

// Out of line: the blocks of a tail only.
[[gnu::noinline]] void FX_DelayMKII::followSilentInput (const float* frames, int count, bool* silent)
{
    rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
    // Every tap has passed over quiet writes only: what the line holds beyond the taps is dropped with the tail,
    // so that a longer delay set later cannot bring back an old echo.
    const int longestTap = std::max (std::max (currentLeft, currentRight), std::max (pendingLeft, pendingRight)) / 2;
    if (inaudibleTail.endAfter (frames, count, longestTap + std::max (count, shortestInaudibleRun (sampleRate)),
                                tailCounter, silent))
        line->clear();
}

// Out of line, so that the code of the block a held setting plays stays short.
[[gnu::noinline]] void FX_DelayMKII::renderGeneral (bool fading, float step, float* frames, int count) noexcept
{
    using Lanes = stereo_lanes::Lanes;
    using Motion = Frames::Motion;
    // Each branch takes its own view of the running state, holding only what its loop reads.
    if (peakLeft.isGliding() || peakRight.isGliding())
    {
        Frames pass = framesFor (fading, step);
        pass.runFrames<Motion::all, false> (
            frames, count,
            [this] (Lanes x) {
                return Lanes { peakLeft.process (x[0]), peakRight.process (x[1]), 0.0f, 0.0f };
            });
        pass.finishInto (running);
        noteWhetherHeld();
        return;
    }

    stereo_lanes::BiquadPair peaks (peakLeft, peakRight);
    const auto peak = [&peaks] (Lanes x) { return peaks.process (x); };
    if (Frames::resting (running))
    {
        // The taps cross-fade or the ratio routes the feedback (with the ratio on, the block a held setting plays).
        Frames pass = framesFor (fading, step);
        pass.runFrames<Motion::resting, false> (frames, count, peak);
        peaks.storeInto (peakLeft, peakRight);
        pass.finishRestingInto (running);
    }
    else if (Frames::glidesStand (running) && ! fading && running.ratioRoutingNow.current() == 0.0f)
    {
        // The fade-in after a new rate, or a new feedback or width.
        Frames pass = framesFor (fading, step);
        pass.runFrames<Motion::ramps, true> (frames, count, peak);
        peaks.storeInto (peakLeft, peakRight);
        pass.finishRampsInto (running);
    }
    else
    {
        Frames pass = framesFor (fading, step);
        pass.runFrames<Motion::all, false> (frames, count, peak);
        peaks.storeInto (peakLeft, peakRight);
        pass.finishInto (running);
    }
    noteWhetherHeld();
}

void FX_DelayMKII::noteWhetherHeld() noexcept
{
    held = running.ratioRoutingNow.current() == 0.0f && ! (peakLeft.isGliding() || peakRight.isGliding())
           && Frames::resting (running);
}

void FX_DelayMKII::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == effectNameIndex)
        copyText (text, capacity, "NuDelay");
    else if (index >= gainParameter && index <= lowCutParameter)
        copyText (text, capacity, delayParameterNames[index]);
    else
        MorFX::getParameterName (index, text, capacity);
}

void FX_DelayMKII::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    switch (index)
    {
        case timeParameter:
            if (storedValue (syncParameter) > 0.5f)
                copyText (text, capacity, nuDelayDivisions[nu_delay_laws::divisionIndex (v)].text);
            else
                writeText (text, capacity, "%.0f ms", static_cast<double> (nu_delay_laws::freeTimeMs (v)));
            break;
        case ratioParameter:
            if (v > 0.5f)
                writeText (text, capacity, "100:%.0f", static_cast<double> (ratioTextAtTop - ratioTextLongSide * v));
            else
                writeText (text, capacity, "%.0f:100",
                           static_cast<double> (ratioTextLongSide * v + ratioTextShortestSide));
            break;
        case lowPassParameter:
        case resoFrequencyParameter:
            writeText (text, capacity, "%.0f Hz", static_cast<double> (nu_delay_laws::filterHz (v)));
            break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

double FX_DelayMKII::tailSeconds (double bpm, double floorDb) const noexcept
{
    nu_delay_laws::TailSettings settings;
    settings.synced = storedValue (syncParameter) >= 0.5f;
    settings.time = storedValue (timeParameter);
    settings.feedback = storedValue (feedbackParameter);
    settings.lowPass = storedValue (lowPassParameter);
    settings.peakFrequency = storedValue (resoFrequencyParameter);
    settings.peakGain = storedValue (resoParameter);
    settings.mix = storedValue (gainParameter);
    return nu_delay_laws::tailSeconds (settings, bpm, floorDb);
}
