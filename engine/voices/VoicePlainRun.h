#pragma once

#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceSampleReading.h"

// The plain chain (reader, filter, gains) of one sample voice, or of two side by side, for a run of frames
// between control updates, with the voices' state held in locals.
namespace sample_render
{
namespace
{
using sample_reading::Format;
using sample_reading::readFrame;
using voice_dsp::RunFilter;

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
          gainLeft (voice.outputGains.gainLeft),
          gainRight (voice.outputGains.gainRight),
          stepLeft (voice.outputGains.gainLeftStep),
          stepRight (voice.outputGains.gainRightStep),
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
        readNext();
        filterAndAdd<setHigh> (bus);
    }

    [[gnu::always_inline]] void readNext() noexcept { readFrame<format, channels> (v, r, increment, frame); }

    // The frame readNext() read, through the filter and gains into bus[0..1].
    template <bool setHigh>
    [[gnu::always_inline]] void filterAndAdd (float* __restrict bus) noexcept
    {
        constexpr bool high = setHigh || runTap == RunTap::any;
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
        v.outputGains.gainLeft = gainLeft;
        v.outputGains.gainRight = gainRight;
        v.lastSample = frame[0];
        v.tickCountdown -= n;
        if (v.repitchCountdown >= 0)
            v.repitchCountdown -= n;
        if (v.releaseCountdown > 0)
            v.releaseCountdown -= n;
    }
};

// The fixed tap a voice's plain run can use (RunTap::any when none). Always inline: a few instructions that
// every run asks, not worth a call and lines of their own.
template <int channels>
[[gnu::always_inline]] inline RunTap runTapOf (const MorrowVoice& v) noexcept
{
    if (v.mirror != 0)
        return RunTap::any;
    const OutputTap tap = OutputTap::of (v.outputLeft, v.filter[0]);
    if (channels == 2 && OutputTap::of (v.outputRight, v.filter[1]).kind != tap.kind)
        return RunTap::any;
    return tap.kind == OutputTap::low ? RunTap::low : tap.kind == OutputTap::low2 ? RunTap::low2 : RunTap::any;
}

// Whether the kinds of a filter depth get loops of their own for RunTap::low2. The single-stage kinds are
// chosen only for filter types that read the first stage, so they never read low2 (and would take the
// general loop, RunTap::any, which reads the same value, if one did): their low2 loops would be compiled
// for nothing.
template <bool twoStage>
constexpr bool hasSecondStageRun = twoStage;

// n > 0 frames of the plain chain.
template <Format format, int channels, bool twoStage, RunTap runTap>
void sampleRun (MorrowVoice& v, float* __restrict bus, int n) noexcept
{
    PlainRun<format, channels, twoStage, runTap> run (v);
    // The loop leaves after reading the last frame, which alone sets the high-pass state: the reader's code
    // is then laid down once, not once more for the last frame.
    for (int i = 0;; ++i)
    {
        run.readNext();
        if (i == n - 1)
            break;
        run.template filterAndAdd<false> (bus + 2 * i);
    }
    run.template filterAndAdd<true> (bus + 2 * (n - 1));
    run.store (n);
}

template <Format format, int channels, bool twoStage>
void sampleRun (MorrowVoice& v, float* __restrict bus, int n) noexcept
{
    switch (runTapOf<channels> (v))
    {
        case RunTap::low: sampleRun<format, channels, twoStage, RunTap::low> (v, bus, n); break;
        case RunTap::low2:
            if constexpr (hasSecondStageRun<twoStage>)
            {
                sampleRun<format, channels, twoStage, RunTap::low2> (v, bus, n);
                break;
            }
            [[fallthrough]];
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
        if constexpr (hasSecondStageRun<twoStage>)
            if (tap == RunTap::low2)
                return samplePairRun<format, channels, twoStage, RunTap::low2> (first, second, bus, n);
    }
    sampleRun<format, channels, twoStage> (first, bus, n);
    sampleRun<format, channels, twoStage> (second, bus, n);
}
} // namespace
} // namespace sample_render
