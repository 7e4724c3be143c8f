// The render skeleton and the per-sample loops of the sample kinds: one loop per combination of data
// format, channel count, filter depth and silent-frame rule.
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoiceLaneReader.h"
#include "engine/voices/VoiceSampleReading.h"

#include <algorithm>
#include <climits>
#include <type_traits>

using namespace voice_dsp;
using namespace sample_reading;

namespace
{
enum class Silent
{
    never,
    skipFrame,
    skipFrameReleaseOnly
};

inline void runHooks (MorrowVoice& v, float* frame)
{
    v.eq1Hook (v, frame);
    v.eq2Hook (v, frame);
    v.clipHook (v, frame);
}

inline bool gainsSilent (const MorrowVoice& v) noexcept
{
    return v.gainLeft == 0.0f && v.gainLeftStep == 0.0f && v.gainRight == 0.0f && v.gainRightStep == 0.0f;
}

inline float filterOutput (const MorrowVoice& v, const float* selected, float x) noexcept
{
    return v.mirror != 0 ? 2.0f * x - *selected : *selected;
}

// One frame with everything a frame may need: the control update, the silent-frame rule, the processing
// hooks and the per-frame countdowns.
template <Format format, int channels, bool twoStage, Silent silent, bool hooks>
void sampleFrame (MorrowVoice& v, float* __restrict bus)
{
    if (--v.tickCountdown < 0)
        v.updateControl();

    float frame[2];
    readFrame<format, channels> (v, frame);
    v.lastSample = frame[0];

    if constexpr (silent != Silent::never)
    {
        if (gainsSilent (v))
        {
            if constexpr (silent == Silent::skipFrameReleaseOnly)
            {
                if (v.releaseCountdown > 0 && --v.releaseCountdown == 0)
                    v.release();
            }
            else
                v.tickCountdowns();
            return;
        }
    }

    if (hooks && v.hooksActive && v.clipBeforeFilter)
        runHooks (v, frame);

    const float f1 = v.f1, f2 = v.cutoff, f3 = v.f3, d = v.resonance;
    float out[2];
    filterStep<twoStage> (v.filter[0], frame[0], f1, f2, f3, d);
    out[0] = filterOutput (v, v.outputLeft, frame[0]);
    if constexpr (channels == 2)
    {
        filterStep<twoStage> (v.filter[1], frame[1], f1, f2, f3, d);
        out[1] = filterOutput (v, v.outputRight, frame[1]);
    }
    else
        out[1] = out[0];

    if (hooks && v.hooksActive && ! v.clipBeforeFilter)
    {
        runHooks (v, out);
        if constexpr (channels == 1)
            out[1] = out[0];
    }

    v.gainLeft += v.gainLeftStep;
    bus[0] += v.gainLeft * out[0];
    v.gainRight += v.gainRightStep;
    bus[1] += v.gainRight * out[1];
    v.tickCountdowns();
}

// How many frames from here need nothing but the plain chain (reader, filter, gains): no control update
// falls due and no countdown reaches its end. 0 when the next frame needs sampleFrame.
inline int plainRunLength (const MorrowVoice& v, int remaining) noexcept
{
    int run = std::min (remaining, v.tickCountdown);
    if (v.pending.countdown >= 0)
        run = std::min (run, v.pending.countdown);
    if (v.releaseCountdown > 0)
        run = std::min (run, v.releaseCountdown - 1);
    return std::max (run, 0);
}

// The filter state the voice's output reads, resolved once for a run.
struct OutputTap
{
    enum Kind
    {
        low,
        low2,
        band,
        band2,
        high,
        fixed
    };
    Kind kind = fixed;
    float fixedValue = 0.0f;

    static OutputTap of (const float* selected, const VoiceFilterChannel& c) noexcept
    {
        if (selected == &c.low)
            return { low };
        if (selected == &c.low2)
            return { low2 };
        if (selected == &c.band)
            return { band };
        if (selected == &c.band2)
            return { band2 };
        if (selected == &c.high)
            return { high };
        return { fixed, selected != nullptr ? *selected : 0.0f };
    }

    float read (const VoiceFilterChannel& c) const noexcept
    {
        switch (kind)
        {
            case low: return c.low;
            case low2: return c.low2;
            case band: return c.band;
            case band2: return c.band2;
            case high: return c.high;
            case fixed: break;
        }
        return fixedValue;
    }
};

// The output a plain run reads: any filter state through an OutputTap, or, for the low-pass types without
// the mirror (the usual case), the first or second stage's low-pass fixed when the loop is built.
enum class RunTap
{
    any,
    low,
    low2
};

// The plain chain of one voice for a run of frames (see plainRunLength), with the voice's state held in
// locals: load, frames, then store.
template <Format format, int channels, bool twoStage, RunTap runTap>
struct PlainRun
{
    MorrowVoice& v;
    VoiceSampleReader r;
    VoiceFilterChannel left, right;
    const RunFilter filter;
    const OutputTap tapLeft, tapRight;
    const bool mirror;
    const float increment;
    float gainLeft, gainRight;
    const float stepLeft, stepRight;
    float frame[2];

    explicit PlainRun (MorrowVoice& voice) noexcept
        : v (voice),
          r (voice.reader),
          left (voice.filter[0]),
          right (voice.filter[1]),
          filter (voice.resonance, voice.f1, voice.cutoff, voice.f3),
          tapLeft (OutputTap::of (voice.outputLeft, voice.filter[0])),
          tapRight (OutputTap::of (voice.outputRight, voice.filter[1])),
          mirror (voice.mirror != 0),
          increment (voice.pitch),
          gainLeft (voice.gainLeft),
          gainRight (voice.gainRight),
          stepLeft (voice.gainLeftStep),
          stepRight (voice.gainRightStep),
          frame { voice.lastSample, voice.lastSample }
    {
    }

    [[gnu::always_inline]] float read (const VoiceFilterChannel& c, const OutputTap& tap, float x) const noexcept
    {
        if constexpr (runTap == RunTap::low)
            return c.low;
        else if constexpr (runTap == RunTap::low2)
            return c.low2;
        else
        {
            const float out = tap.read (c);
            return mirror ? 2.0f * x - out : out;
        }
    }

    // One frame added into bus[0..1]. The high-pass state is set when asked for (the run's last frame) or
    // when the output may read it.
    template <bool setHigh>
    [[gnu::always_inline]] void step (float* __restrict bus) noexcept
    {
        constexpr bool high = setHigh || runTap == RunTap::any;
        readFrame<format, channels> (v, r, increment, frame);
        filter.step<twoStage, high> (left, frame[0]);
        const float outLeft = read (left, tapLeft, frame[0]);
        float outRight = outLeft;
        if constexpr (channels == 2)
        {
            filter.step<twoStage, high> (right, frame[1]);
            outRight = read (right, tapRight, frame[1]);
        }
        gainLeft += stepLeft;
        bus[0] += gainLeft * outLeft;
        gainRight += stepRight;
        bus[1] += gainRight * outRight;
    }

    void store (int n) noexcept
    {
        v.reader = r;
        v.filter[0] = left;
        if constexpr (channels == 2)
            v.filter[1] = right;
        v.gainLeft = gainLeft;
        v.gainRight = gainRight;
        v.lastSample = frame[0];
        v.tickCountdown -= n;
        if (v.pending.countdown >= 0)
            v.pending.countdown -= n;
        if (v.releaseCountdown > 0)
            v.releaseCountdown -= n;
    }
};

// The fixed tap a voice's plain run can use (RunTap::any when none).
template <int channels>
RunTap runTapOf (const MorrowVoice& v) noexcept
{
    if (v.mirror != 0)
        return RunTap::any;
    const OutputTap tap = OutputTap::of (v.outputLeft, v.filter[0]);
    if (channels == 2 && OutputTap::of (v.outputRight, v.filter[1]).kind != tap.kind)
        return RunTap::any;
    return tap.kind == OutputTap::low ? RunTap::low : tap.kind == OutputTap::low2 ? RunTap::low2 : RunTap::any;
}

// n > 0 frames of the plain chain.
template <Format format, int channels, bool twoStage, RunTap runTap>
void sampleRun (MorrowVoice& v, float* __restrict bus, int n) noexcept
{
    PlainRun<format, channels, twoStage, runTap> run (v);
    for (int i = 0; i < n - 1; ++i)
        run.template step<false> (bus + 2 * i);
    run.template step<true> (bus + 2 * (n - 1));
    run.store (n);
}

template <Format format, int channels, bool twoStage>
void sampleRun (MorrowVoice& v, float* __restrict bus, int n) noexcept
{
    switch (runTapOf<channels> (v))
    {
        case RunTap::low: sampleRun<format, channels, twoStage, RunTap::low> (v, bus, n); break;
        case RunTap::low2: sampleRun<format, channels, twoStage, RunTap::low2> (v, bus, n); break;
        case RunTap::any: sampleRun<format, channels, twoStage, RunTap::any> (v, bus, n); break;
    }
}

// n > 0 frames of the plain chain of two voices, the first voice's frame added before the second's in each
// frame as when they run one after the other.
template <Format format, int channels, bool twoStage, RunTap runTap>
void samplePairRun (MorrowVoice& first, MorrowVoice& second, float* __restrict bus, int n) noexcept
{
    PlainRun<format, channels, twoStage, runTap> a (first), b (second);
    for (int i = 0; i < n - 1; ++i)
    {
        a.template step<false> (bus + 2 * i);
        b.template step<false> (bus + 2 * i);
    }
    a.template step<true> (bus + 2 * (n - 1));
    b.template step<true> (bus + 2 * (n - 1));
    a.store (n);
    b.store (n);
}

template <Format format, int channels, bool twoStage>
void samplePairRun (MorrowVoice& first, MorrowVoice& second, float* __restrict bus, int n) noexcept
{
    const RunTap tap = runTapOf<channels> (first);
    if (tap == runTapOf<channels> (second))
    {
        if (tap == RunTap::low)
            return samplePairRun<format, channels, twoStage, RunTap::low> (first, second, bus, n);
        if (tap == RunTap::low2)
            return samplePairRun<format, channels, twoStage, RunTap::low2> (first, second, bus, n);
    }
    sampleRun<format, channels, twoStage> (first, bus, n);
    sampleRun<format, channels, twoStage> (second, bus, n);
}

// The outputs of four voices' filters in lanes, for runs whose voices read different states or mirror
// them (RunTap::any): a state chosen per lane, the mirror rule per lane.
struct LaneTaps
{
    LaneInts low {}, low2 {}, band {}, band2 {}, high {}, mirror {};
    Lanes fixed {};

    void set (int k, const OutputTap& tap, bool mirrored) noexcept
    {
        low[k] = tap.kind == OutputTap::low ? -1 : 0;
        low2[k] = tap.kind == OutputTap::low2 ? -1 : 0;
        band[k] = tap.kind == OutputTap::band ? -1 : 0;
        band2[k] = tap.kind == OutputTap::band2 ? -1 : 0;
        high[k] = tap.kind == OutputTap::high ? -1 : 0;
        fixed[k] = tap.fixedValue;
        mirror[k] = mirrored ? -1 : 0;
    }

    template <typename States>
    [[gnu::always_inline]] Lanes read (const States& s, Lanes x) const noexcept
    {
        const Lanes out = low ? s.low : low2 ? s.low2 : band ? s.band : band2 ? s.band2 : high ? s.high : fixed;
        return mirror ? splat (2.0f) * x - out : out;
    }
};

// n > 0 frames of the plain chain of four voices of one kind in vector lanes, one voice in each: the
// readers (LaneReader) and the filters run side by side, and each frame adds the voices into the bus one
// by one, in order, as when they run one after the other. Lane arithmetic is the voice's own scalar
// arithmetic, so every lane's result is the same to the bit as the voice's loop on its own.
// `fresh`: the lanes whose control update ran just before the run's first frame. That frame is the one
// the voice's full path would render after its update, so those lanes take the full path's filter
// arithmetic (filterStep) for it.
template <Format format, int channels, bool twoStage, RunTap runTap>
void sampleQuadRun (MorrowVoice* const* voices, float* __restrict bus, int n, LaneInts fresh) noexcept
{
    struct States
    {
        Lanes low, band, high, previous, low2, band2;
    };
    States states[channels];
    struct
    {
        Lanes d, f1, f2, f3, bandGain, lowGain, band2Gain, low2Gain;
    } filter;
    Lanes gainLeft, gainRight, stepLeft, stepRight;
    for (int k = 0; k < laneCount; ++k)
    {
        const MorrowVoice& v = *voices[k];
        for (int ch = 0; ch < channels; ++ch)
        {
            const VoiceFilterChannel& c = v.filter[ch];
            states[ch].low[k] = c.low;
            states[ch].band[k] = c.band;
            states[ch].previous[k] = c.previous;
            states[ch].low2[k] = c.low2;
            states[ch].band2[k] = c.band2;
            states[ch].high[k] = c.high;
        }
        const RunFilter voiceFilter (v.resonance, v.f1, v.cutoff, v.f3);
        filter.d[k] = voiceFilter.d;
        filter.f1[k] = voiceFilter.f1;
        filter.f2[k] = voiceFilter.f2;
        filter.f3[k] = voiceFilter.f3;
        filter.bandGain[k] = voiceFilter.bandGain;
        filter.lowGain[k] = voiceFilter.lowGain;
        filter.band2Gain[k] = voiceFilter.band2Gain;
        filter.low2Gain[k] = voiceFilter.low2Gain;
        gainLeft[k] = v.gainLeft;
        gainRight[k] = v.gainRight;
        stepLeft[k] = v.gainLeftStep;
        stepRight[k] = v.gainRightStep;
    }

    LaneTaps taps[channels];
    if constexpr (runTap == RunTap::any)
        for (int k = 0; k < laneCount; ++k)
        {
            taps[0].set (k, OutputTap::of (voices[k]->outputLeft, voices[k]->filter[0]), voices[k]->mirror != 0);
            if constexpr (channels == 2)
                taps[1].set (k, OutputTap::of (voices[k]->outputRight, voices[k]->filter[1]), voices[k]->mirror != 0);
        }

    LaneReader<format, channels> reader (voices);
    Lanes x[channels];
    const auto step = [&] (float* __restrict out, auto setHigh, auto afterUpdate) noexcept
    {
        reader.read (x);
        Lanes tap[channels];
        for (int ch = 0; ch < channels; ++ch)
        {
            constexpr bool high = decltype (setHigh)::value || runTap == RunTap::any;
            if constexpr (decltype (afterUpdate)::value)
            {
                States full = states[ch];
                filterStep<twoStage> (full, x[ch], filter.f1, filter.f2, filter.f3, filter.d);
                States& s = states[ch];
                runFilterStep<twoStage, true> (filter, s, x[ch]);
                s.low = fresh ? full.low : s.low;
                s.band = fresh ? full.band : s.band;
                s.high = fresh ? full.high : s.high;
                s.previous = fresh ? full.previous : s.previous;
                s.low2 = fresh ? full.low2 : s.low2;
                s.band2 = fresh ? full.band2 : s.band2;
            }
            else
                runFilterStep<twoStage, high> (filter, states[ch], x[ch]);
            if constexpr (runTap == RunTap::any)
                tap[ch] = taps[ch].read (states[ch], x[ch]);
            else
                tap[ch] = runTap == RunTap::low2 ? states[ch].low2 : states[ch].low;
        }
        gainLeft += stepLeft;
        gainRight += stepRight;
        const Lanes left = gainLeft * tap[0];
        const Lanes right = gainRight * tap[channels - 1];
        float sumLeft = out[0], sumRight = out[1];
        for (int k = 0; k < laneCount; ++k)
        {
            sumLeft += left[k];
            sumRight += right[k];
        }
        out[0] = sumLeft;
        out[1] = sumRight;
    };
    int i = 0;
    if (anyLane (fresh))
    {
        if (n == 1)
            step (bus, std::true_type {}, std::true_type {});
        else
            step (bus, std::false_type {}, std::true_type {});
        i = 1;
    }
    for (; i < n - 1; ++i)
        step (bus + 2 * i, std::false_type {}, std::false_type {});
    if (i < n)
        step (bus + 2 * (n - 1), std::true_type {}, std::false_type {});

    reader.store();
    for (int k = 0; k < laneCount; ++k)
    {
        MorrowVoice& v = *voices[k];
        for (int ch = 0; ch < channels; ++ch)
        {
            VoiceFilterChannel& c = v.filter[ch];
            c.low = states[ch].low[k];
            c.band = states[ch].band[k];
            c.previous = states[ch].previous[k];
            c.low2 = states[ch].low2[k];
            c.band2 = states[ch].band2[k];
            c.high = states[ch].high[k];
        }
        v.gainLeft = gainLeft[k];
        v.gainRight = gainRight[k];
        v.lastSample = x[0][k];
        v.tickCountdown -= n;
        if (v.pending.countdown >= 0)
            v.pending.countdown -= n;
        if (v.releaseCountdown > 0)
            v.releaseCountdown -= n;
    }
}

template <Format format, int channels, bool twoStage>
void sampleQuadRun (MorrowVoice* const* voices, float* __restrict bus, int n, LaneInts fresh) noexcept
{
    const RunTap tap = runTapOf<channels> (*voices[0]);
    bool same = tap != RunTap::any;
    for (int k = 1; k < laneCount; ++k)
        same = same && runTapOf<channels> (*voices[k]) == tap;
    if (same && tap == RunTap::low)
        return sampleQuadRun<format, channels, twoStage, RunTap::low> (voices, bus, n, fresh);
    if (same && tap == RunTap::low2)
        return sampleQuadRun<format, channels, twoStage, RunTap::low2> (voices, bus, n, fresh);
    sampleQuadRun<format, channels, twoStage, RunTap::any> (voices, bus, n, fresh);
}

// How many frames from here can run as a plain run (0: the next frame takes the full path).
template <Silent silent, bool hooks>
inline int plainFrames (const MorrowVoice& v, int remaining) noexcept
{
    if ((hooks && v.hooksActive) || (silent != Silent::never && gainsSilent (v)))
        return 0;
    return plainRunLength (v, remaining);
}

// The frames between control updates and countdown ends run as plain runs; the others, and every frame
// while a processing hook is active or the silent-frame rule applies, take the full path.
template <Format format, int channels, bool twoStage, Silent silent, bool hooks>
void sampleLoop (MorrowVoice& v, float* __restrict bus, int n)
{
    int i = 0;
    while (i < n)
    {
        const int run = plainFrames<silent, hooks> (v, n - i);
        if (run > 0)
        {
            sampleRun<format, channels, twoStage> (v, bus + 2 * i, run);
            i += run;
        }
        else
        {
            sampleFrame<format, channels, twoStage, silent, hooks> (v, bus + 2 * i);
            ++i;
        }
    }
}

// sampleLoop for two voices of the same kind: where both can run plain they share a loop; a frame that
// either takes on the full path is rendered for the first voice and then the second.
template <Format format, int channels, bool twoStage, Silent silent, bool hooks>
void samplePairLoop (MorrowVoice& first, MorrowVoice& second, float* __restrict bus, int n)
{
    int i = 0;
    while (i < n)
    {
        const int runFirst = plainFrames<silent, hooks> (first, n - i);
        const int runSecond = plainFrames<silent, hooks> (second, n - i);
        if (runFirst > 0 && runSecond > 0)
        {
            const int run = std::min (runFirst, runSecond);
            samplePairRun<format, channels, twoStage> (first, second, bus + 2 * i, run);
            i += run;
            continue;
        }
        for (MorrowVoice* v : { &first, &second })
        {
            if (v == &first ? runFirst > 0 : runSecond > 0)
                sampleRun<format, channels, twoStage> (*v, bus + 2 * i, 1);
            else
                sampleFrame<format, channels, twoStage, silent, hooks> (*v, bus + 2 * i);
        }
        ++i;
    }
}

// A control update that falls due at this frame runs first, as the full path would run it first thing:
// the frame can then join the others' plain run (with the full path's filter arithmetic, see
// sampleQuadRun), or take the full path, which then counts the frame without a second update. The update
// reads nothing the other voices of the group write while they render. True when it ran.
inline bool runControlUpdateFirst (MorrowVoice& v)
{
    if (v.tickCountdown > 0)
        return false;
    --v.tickCountdown;
    v.updateControl();
    ++v.tickCountdown; // the frame's own count, which the run or the full path takes off again
    return true;
}

// samplePairLoop for four voices of the same kind, their plain runs in vector lanes.
template <Format format, int channels, bool twoStage, Silent silent, bool hooks>
void sampleQuadLoop (MorrowVoice* const* voices, float* __restrict bus, int n)
{
    int i = 0;
    while (i < n)
    {
        int runs[laneCount];
        int run = n - i;
        LaneInts fresh {};
        for (int k = 0; k < laneCount; ++k)
        {
            fresh[k] = runControlUpdateFirst (*voices[k]) ? -1 : 0;
            runs[k] = plainFrames<silent, hooks> (*voices[k], n - i);
            run = std::min (run, runs[k]);
        }
        if (run > 0)
        {
            sampleQuadRun<format, channels, twoStage> (voices, bus + 2 * i, run, fresh);
            i += run;
            continue;
        }
        for (int k = 0; k < laneCount; ++k)
        {
            if (runs[k] > 0 && fresh[k] == 0)
                sampleRun<format, channels, twoStage> (*voices[k], bus + 2 * i, 1);
            else
                sampleFrame<format, channels, twoStage, silent, hooks> (*voices[k], bus + 2 * i);
        }
        ++i;
    }
}

// Kind 20 under program type 14: the stereo compressed reader with the legato crossfade.
void crossfadeLoop (MorrowVoice& v, float* __restrict bus, int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (--v.tickCountdown < 0)
            v.updateControl();

        float frame[2];
        readFrame<Format::compressed, 2> (v, frame);
        v.lastSample = frame[0];

        v.glideProgress += v.glideRate;
        if (v.glideProgress > 1.0f)
        {
            v.glideProgress = 1.0f;
            v.glideRate = 0.0f;
        }
        else if (v.glideProgress < 0.0f)
        {
            v.glideProgress = 0.0f;
            v.glideRate = 0.0f;
        }

        v.fadeLevel += v.fadeRate;
        if (v.fadeLevel < 0.0f)
        {
            v.reader.data = nullptr; // faded out: nothing more from this voice
            v.fadeLevel = 0.0f;
            v.fadeRate = 0.0f;
            return;
        }
        if (v.fadeLevel > 1.0f)
        {
            v.fadeLevel = 1.0f;
            v.fadeRate = 0.0f;
        }
        const float f = v.fadeRate > 0.0f ? (1.0f - v.fadeFloor) * v.fadeLevel + v.fadeFloor
                                          : crossfadeFadeOut (v.fadeLevel);
        float left = frame[0] * f;
        float right = frame[1] * f;
        const float t = (right - left) * v.narrowing;
        left += t;
        right -= t;

        if (gainsSilent (v))
        {
            v.tickCountdowns();
            continue;
        }

        const float f1 = v.f1, f2 = v.cutoff, f3 = v.f3, d = v.resonance;
        filterStep<false> (v.filter[0], left, f1, f2, f3, d);
        filterStep<false> (v.filter[1], right, f1, f2, f3, d);
        const float outLeft = filterOutput (v, v.outputLeft, left);
        const float outRight = filterOutput (v, v.outputRight, right);
        v.gainLeft += v.gainLeftStep;
        bus[2 * i] += v.gainLeft * outLeft;
        v.gainRight += v.gainRightStep;
        bus[2 * i + 1] += v.gainRight * outRight;
        v.tickCountdowns();
    }
}
} // namespace

void MorrowVoice::render (float* bus, int n)
{
    if (beginRender (bus, n))
        renderKindLoop (bus, n);
}

void MorrowVoice::renderGroup (MorrowVoice* const* voices, int count, float* bus, int n)
{
    count = std::clamp (count, 0, maxGroup);
    float* buses[maxGroup] = {};
    int frames[maxGroup] = {};
    bool plays[maxGroup] = {};
    // A voice shares a loop when it plays the whole span and draws no random numbers while it renders: the
    // voices draw from one sequence, and each must get the numbers it gets when the voices run one by one.
    bool shares[maxGroup] = {};
    bool allShare = count == maxGroup;
    for (int k = 0; k < count; ++k)
    {
        buses[k] = bus;
        frames[k] = n;
        plays[k] = voices[k]->beginRender (buses[k], frames[k]);
        shares[k] = plays[k] && frames[k] == n && ! voices[k]->drawsRandomWhileRendering();
        allShare = allShare && shares[k];
    }
    if (allShare && voice_detail::renderSampleQuad (voices, bus, n))
        return;
    for (int k = 0; k < count; ++k)
    {
        if (! plays[k])
            continue;
        if (k + 1 < count && shares[k] && shares[k + 1]
            && voice_detail::renderSamplePair (*voices[k], *voices[k + 1], bus, n))
        {
            ++k;
            continue;
        }
        voices[k]->renderKindLoop (buses[k], frames[k]);
    }
}

bool MorrowVoice::drawsRandomWhileRendering() const noexcept
{
    // The random shapes of the voice's LFO, and a pending re-pitch (random pitch, LFO restart).
    return (lfo.shape >= MorrowLfo::randomSteps && lfo.shape <= MorrowLfo::randomWalk) || pending.countdown >= 0;
}

bool MorrowVoice::beginRender (float*& bus, int& n)
{
    if (state >= voice_state::finished || bus == nullptr || n <= 0)
        return false;

    // 1. The global LFO values of this sub-block
    globalLfoCursor = 0;

    // 2. Start delay
    if (startDelay != 0)
    {
        if (startDelay < 0 || startDelay >= n)
        {
            if (startDelay > INT_MIN + n)
                startDelay -= n;
            return false;
        }
        bus += 2 * startDelay;
        n -= startDelay;
        startDelay = 0;
    }
    if (part == nullptr)
        return false;

    // 3. Settings changed since the last look
    const std::int32_t version = part->settingsVersion();
    if (version != settingsVersion)
    {
        settingsVersion = version;
        applySettings();
    }
    return true;
}

void MorrowVoice::renderKindLoop (float* bus, int n)
{
    switch (renderKind)
    {
        case voice_kind::compressedMono:
        case voice_kind::compressedMonoLow:
        case voice_kind::int16Mono:
        case voice_kind::floatMono:
        case voice_kind::compressedStereo4Pole:
        case voice_kind::compressedStereo:
        case voice_kind::int16Stereo4Pole:
        case voice_kind::int16Stereo:
        case voice_kind::floatStereo:
        case voice_kind::compressedStereoLean: voice_detail::renderSample (*this, bus, n); break;
        case voice_kind::phaseModulation: voice_detail::renderPhaseModulation (*this, bus, n); break;
        case voice_kind::drawbar: voice_detail::renderOrgan (*this, bus, n); break;
        case voice_kind::wavetableSingle:
        case voice_kind::wavetableStacked: voice_detail::renderWavetable (*this, bus, n); break;
        case voice_kind::analog:
        case voice_kind::analogLadder:
        case voice_kind::analogDual:
        case voice_kind::analogDualLadder: voice_detail::renderAnalog (*this, bus, n); break;
        default: break; // other kinds render nothing
    }
}

namespace voice_detail
{
void renderSample (MorrowVoice& v, float* bus, int n)
{
    // 4. Nothing to play: no content was found for the note, or a legato crossfade has faded this voice
    // out. The envelope would never run without data, so the voice ends here and is retired after the block.
    if (v.reader.data == nullptr)
    {
        v.state = voice_state::finished;
        v.ampEnv.level = 0.0f;
        return;
    }

    switch (v.renderKind)
    {
        case voice_kind::compressedMono:
            sampleLoop<Format::compressed, 1, true, Silent::never, true> (v, bus, n);
            break;
        case voice_kind::compressedMonoLow:
            sampleLoop<Format::compressed, 1, false, Silent::never, true> (v, bus, n);
            break;
        case voice_kind::int16Mono: sampleLoop<Format::int16, 1, true, Silent::never, true> (v, bus, n); break;
        case voice_kind::floatMono: sampleLoop<Format::float32, 1, true, Silent::never, true> (v, bus, n); break;
        case voice_kind::compressedStereo4Pole:
            sampleLoop<Format::compressed, 2, true, Silent::never, true> (v, bus, n);
            break;
        case voice_kind::compressedStereo:
            if (v.crossfadeVariant)
                crossfadeLoop (v, bus, n);
            else
                sampleLoop<Format::compressed, 2, false, Silent::skipFrame, true> (v, bus, n);
            break;
        case voice_kind::int16Stereo4Pole: sampleLoop<Format::int16, 2, true, Silent::never, true> (v, bus, n); break;
        case voice_kind::int16Stereo: sampleLoop<Format::int16, 2, false, Silent::never, true> (v, bus, n); break;
        case voice_kind::floatStereo: sampleLoop<Format::float32, 2, true, Silent::never, true> (v, bus, n); break;
        case voice_kind::compressedStereoLean:
            sampleLoop<Format::compressed, 2, false, Silent::skipFrameReleaseOnly, false> (v, bus, n);
            break;
        default: break;
    }
}

bool renderSamplePair (MorrowVoice& first, MorrowVoice& second, float* bus, int n)
{
    // A voice with an active processing hook takes the full path every frame: it runs on its own.
    if (first.renderKind != second.renderKind || first.reader.data == nullptr || second.reader.data == nullptr
        || first.hooksActive || second.hooksActive)
        return false;
    switch (first.renderKind)
    {
        case voice_kind::compressedMono:
            samplePairLoop<Format::compressed, 1, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::compressedMonoLow:
            samplePairLoop<Format::compressed, 1, false, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::int16Mono:
            samplePairLoop<Format::int16, 1, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::floatMono:
            samplePairLoop<Format::float32, 1, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::compressedStereo4Pole:
            samplePairLoop<Format::compressed, 2, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::int16Stereo4Pole:
            samplePairLoop<Format::int16, 2, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::int16Stereo:
            samplePairLoop<Format::int16, 2, false, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::floatStereo:
            samplePairLoop<Format::float32, 2, true, Silent::never, true> (first, second, bus, n);
            return true;
        default: return false; // the kinds with the silent-frame rule or the crossfade run one by one
    }
}

bool renderSampleQuad (MorrowVoice* const* voices, float* bus, int n)
{
    const int kind = voices[0]->renderKind;
    for (int k = 0; k < laneCount; ++k)
        if (voices[k]->renderKind != kind || voices[k]->reader.data == nullptr || voices[k]->hooksActive
            || voices[k]->crossfadeVariant)
            return false;
    constexpr auto never = Silent::never;
    switch (kind)
    {
        case voice_kind::compressedMono:
            sampleQuadLoop<Format::compressed, 1, true, never, true> (voices, bus, n);
            return true;
        case voice_kind::compressedMonoLow:
            sampleQuadLoop<Format::compressed, 1, false, never, true> (voices, bus, n);
            return true;
        case voice_kind::int16Mono: sampleQuadLoop<Format::int16, 1, true, never, true> (voices, bus, n); return true;
        case voice_kind::floatMono: sampleQuadLoop<Format::float32, 1, true, never, true> (voices, bus, n); return true;
        case voice_kind::int16Stereo4Pole:
            sampleQuadLoop<Format::int16, 2, true, never, true> (voices, bus, n);
            return true;
        case voice_kind::int16Stereo:
            sampleQuadLoop<Format::int16, 2, false, never, true> (voices, bus, n);
            return true;
        case voice_kind::floatStereo:
            sampleQuadLoop<Format::float32, 2, true, never, true> (voices, bus, n);
            return true;
        case voice_kind::compressedStereo4Pole:
            sampleQuadLoop<Format::compressed, 2, true, never, true> (voices, bus, n);
            return true;
        case voice_kind::compressedStereo:
            sampleQuadLoop<Format::compressed, 2, false, Silent::skipFrame, true> (voices, bus, n);
            return true;
        case voice_kind::compressedStereoLean:
            sampleQuadLoop<Format::compressed, 2, false, Silent::skipFrameReleaseOnly, false> (voices, bus, n);
            return true;
        default: return false;
    }
}
} // namespace voice_detail
