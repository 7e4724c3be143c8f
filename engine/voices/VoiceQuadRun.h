#pragma once

#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceLaneReader.h"
#include "engine/voices/VoicePlainRun.h"

#include <algorithm>
#include <type_traits>

// The plain chain of four or eight sample voices in vector lanes, one voice in each, for a run of frames.
namespace sample_render
{
namespace
{
using sample_reading::anyLane;
using sample_reading::fromLanes;
using sample_reading::LaneInts;
using sample_reading::LaneIntsOf;
using sample_reading::LaneReader;
using sample_reading::Lanes;
using sample_reading::LanesOf;
using sample_reading::splat;
using voice_dsp::filterStep;
using voice_dsp::RunFilterOf;
using voice_dsp::runFilterStep;

// The outputs of the voices' filters in lanes, for runs whose voices read different states or mirror
// them (RunTap::any): a state chosen per lane, the mirror rule per lane.
template <int width>
struct LaneTaps
{
    using Lanes = LanesOf<width>;
    LaneIntsOf<width> low {}, low2 {}, band {}, band2 {}, high {}, mirror {};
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
        return mirror ? splat<width> (2.0f) * x - out : out;
    }
};

// What the voices add to the bus in one frame: voice k's left and right output in lane k.
template <int width>
struct LaneFrame
{
    LanesOf<width> left, right;
};

// The most frames a lane run renders before it adds them to the bus (a control tick's worth).
constexpr int framesPerPass = MorrowVoice::ticksPerUpdate;

// A frame into bus[0..1], the voices one by one in order, as when they run one after the other.
template <int width>
[[gnu::always_inline]] inline void addFrame (float* __restrict bus, LaneFrame<width> f) noexcept
{
    float sumLeft = bus[0], sumRight = bus[1];
    for (int k = 0; k < width; ++k)
    {
        sumLeft += f.left[k];
        sumRight += f.right[k];
    }
    bus[0] = sumLeft;
    bus[1] = sumRight;
}

// Four of two lane vectors' values, picked by index (0-3 from the first, 4-7 from the second).
template <int i0, int i1, int i2, int i3>
[[gnu::always_inline]] inline Lanes pickLanes (Lanes a, Lanes b) noexcept
{
#if defined(__clang__)
    return __builtin_shufflevector (a, b, i0, i1, i2, i3);
#else
    return __builtin_shuffle (a, b, LaneInts { i0, i1, i2, i3 });
#endif
}

// Two frames into bus[0..3], with the same sums in the same order as addFrame frame by frame: the lanes
// transposed so that each voice's four values (left and right of the first frame, then of the second) are
// one vector, added voice by voice onto the four bus values at once.
[[gnu::always_inline]] inline void addFramePair (float* __restrict bus, LaneFrame<4> a, LaneFrame<4> b) noexcept
{
    const Lanes aLow = pickLanes<0, 4, 1, 5> (a.left, a.right); // voices 0 and 1
    const Lanes aHigh = pickLanes<2, 6, 3, 7> (a.left, a.right); // voices 2 and 3
    const Lanes bLow = pickLanes<0, 4, 1, 5> (b.left, b.right);
    const Lanes bHigh = pickLanes<2, 6, 3, 7> (b.left, b.right);
    Lanes sum;
    __builtin_memcpy (&sum, bus, sizeof (sum));
    sum += pickLanes<0, 1, 4, 5> (aLow, bLow);
    sum += pickLanes<2, 3, 6, 7> (aLow, bLow);
    sum += pickLanes<0, 1, 4, 5> (aHigh, bHigh);
    sum += pickLanes<2, 3, 6, 7> (aHigh, bHigh);
    __builtin_memcpy (bus, &sum, sizeof (sum));
}

// addFramePair for eight lanes. The same transposition within each half of the 256-bit vectors puts voice k
// in the low half and voice k + 4 in the high half of one vector; the low halves go onto the bus values
// first, so that each value still takes the voices one by one, in order.
[[gnu::always_inline]] inline void addFramePair (float* __restrict bus, LaneFrame<8> a, LaneFrame<8> b) noexcept
{
    using Eight = LanesOf<8>;
    const Eight aLow = __builtin_shufflevector (a.left, a.right, 0, 8, 1, 9, 4, 12, 5, 13); // voices 0, 1 | 4, 5
    const Eight aHigh = __builtin_shufflevector (a.left, a.right, 2, 10, 3, 11, 6, 14, 7, 15); // 2, 3 | 6, 7
    const Eight bLow = __builtin_shufflevector (b.left, b.right, 0, 8, 1, 9, 4, 12, 5, 13);
    const Eight bHigh = __builtin_shufflevector (b.left, b.right, 2, 10, 3, 11, 6, 14, 7, 15);
    const Eight v0 = __builtin_shufflevector (aLow, bLow, 0, 1, 8, 9, 4, 5, 12, 13); // voices 0 | 4
    const Eight v1 = __builtin_shufflevector (aLow, bLow, 2, 3, 10, 11, 6, 7, 14, 15); // 1 | 5
    const Eight v2 = __builtin_shufflevector (aHigh, bHigh, 0, 1, 8, 9, 4, 5, 12, 13); // 2 | 6
    const Eight v3 = __builtin_shufflevector (aHigh, bHigh, 2, 3, 10, 11, 6, 7, 14, 15); // 3 | 7
    Lanes sum;
    __builtin_memcpy (&sum, bus, sizeof (sum));
    sum += __builtin_shufflevector (v0, v0, 0, 1, 2, 3);
    sum += __builtin_shufflevector (v1, v1, 0, 1, 2, 3);
    sum += __builtin_shufflevector (v2, v2, 0, 1, 2, 3);
    sum += __builtin_shufflevector (v3, v3, 0, 1, 2, 3);
    sum += __builtin_shufflevector (v0, v0, 4, 5, 6, 7);
    sum += __builtin_shufflevector (v1, v1, 4, 5, 6, 7);
    sum += __builtin_shufflevector (v2, v2, 4, 5, 6, 7);
    sum += __builtin_shufflevector (v3, v3, 4, 5, 6, 7);
    __builtin_memcpy (bus, &sum, sizeof (sum));
}

// n > 0 frames of the plain chain of `width` voices of one kind in vector lanes, one voice in each: the
// readers (LaneReader) and the filters run side by side, and each frame adds the voices into the bus one
// by one, in order, as when they run one after the other. Lane arithmetic is the voice's own scalar
// arithmetic, so every lane's result is the same to the bit as the voice's loop on its own.
// `fresh`: the lanes whose control update ran just before the run's first frame. That frame is the one
// the voice's full path would render after its update, so those lanes take the full path's filter
// arithmetic (filterStep) for it.
template <Format format, int channels, bool twoStage, RunTap runTap, bool mayWrap, int width>
void sampleQuadRun (MorrowVoice* const* voices, float* __restrict bus, int n, LaneIntsOf<width> fresh) noexcept
{
    using Lanes = LanesOf<width>;
    // The voices' values side by side, each vector built from registers: lanes stored one by one and read
    // back as a vector would stall on every such vector.
    const auto lanes = [voices] (auto value) noexcept
    { return fromLanes<Lanes, width> ([&] (int k) noexcept { return value (*voices[k]); }); };
    struct States
    {
        Lanes low, band, high, previous, low2, band2;
    };
    States states[channels];
    for (int ch = 0; ch < channels; ++ch)
    {
        states[ch].low = lanes ([ch] (const MorrowVoice& v) { return v.filter[ch].low; });
        states[ch].band = lanes ([ch] (const MorrowVoice& v) { return v.filter[ch].band; });
        states[ch].high = lanes ([ch] (const MorrowVoice& v) { return v.filter[ch].high; });
        states[ch].previous = lanes ([ch] (const MorrowVoice& v) { return v.filter[ch].previous; });
        states[ch].low2 = lanes ([ch] (const MorrowVoice& v) { return v.filter[ch].low2; });
        states[ch].band2 = lanes ([ch] (const MorrowVoice& v) { return v.filter[ch].band2; });
    }
    const RunFilterOf<Lanes> filter (
        lanes ([] (const MorrowVoice& v) { return v.resonance; }), lanes ([] (const MorrowVoice& v) { return v.f1; }),
        lanes ([] (const MorrowVoice& v) { return v.cutoff; }), lanes ([] (const MorrowVoice& v) { return v.f3; }));
    Lanes gainLeft = lanes ([] (const MorrowVoice& v) { return v.outputGains.gainLeft; });
    Lanes gainRight = lanes ([] (const MorrowVoice& v) { return v.outputGains.gainRight; });
    const Lanes stepLeft = lanes ([] (const MorrowVoice& v) { return v.outputGains.gainLeftStep; });
    const Lanes stepRight = lanes ([] (const MorrowVoice& v) { return v.outputGains.gainRightStep; });

    LaneTaps<width> outputTaps[channels];
    if constexpr (runTap == RunTap::any)
        for (int k = 0; k < width; ++k)
        {
            outputTaps[0].set (k, OutputTap::of (voices[k]->outputLeft, voices[k]->filter[0]), voices[k]->mirror != 0);
            if constexpr (channels == 2)
                outputTaps[1].set (k, OutputTap::of (voices[k]->outputRight, voices[k]->filter[1]),
                                   voices[k]->mirror != 0);
        }

    // What the filters put out in a frame, before the gains: channel c in out[c].
    struct Taps
    {
        Lanes out[channels];
    };
    LaneReader<format, channels, width> reader (voices);
    Lanes x[channels];
    const auto step = [&] (auto setHigh, auto afterUpdate) noexcept
    {
        reader.template read<mayWrap> (x);
        Taps taps;
        Lanes (&tap)[channels] = taps.out;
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
                tap[ch] = outputTaps[ch].read (states[ch], x[ch]);
            else
                tap[ch] = runTap == RunTap::low2 ? states[ch].low2 : states[ch].low;
        }
        return taps;
    };
    const auto gained = [&] (const Taps& t) noexcept
    {
        gainLeft += stepLeft;
        gainRight += stepRight;
        return LaneFrame<width> { gainLeft * t.out[0], gainRight * t.out[channels - 1] };
    };
    int i = 0;
    if (anyLane<width> (fresh))
    {
        if (n == 1)
            addFrame (bus, gained (step (std::true_type {}, std::true_type {})));
        else
            addFrame (bus, gained (step (std::false_type {}, std::true_type {})));
        i = 1;
    }
    // The frames between go through a buffer: the filter loop then carries only the readers' and filters'
    // states, and a second loop runs the gain ramps and the bus sums, two frames at a time.
    Taps taps[framesPerPass];
    while (i < n - 1)
    {
        const int count = std::min (framesPerPass, n - 1 - i);
        for (int j = 0; j < count; ++j)
            taps[j] = step (std::false_type {}, std::false_type {});
        int j = 0;
        for (; j + 1 < count; j += 2)
        {
            const LaneFrame<width> a = gained (taps[j]);
            addFramePair (bus + 2 * (i + j), a, gained (taps[j + 1]));
        }
        if (j < count)
            addFrame (bus + 2 * (i + j), gained (taps[j]));
        i += count;
    }
    if (i < n)
        addFrame (bus + 2 * (n - 1), gained (step (std::true_type {}, std::false_type {})));

    reader.store();
    for (int k = 0; k < width; ++k)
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
        v.outputGains.gainLeft = gainLeft[k];
        v.outputGains.gainRight = gainRight[k];
        v.lastSample = x[0][k];
        v.tickCountdown -= n;
        if (v.repitchCountdown >= 0)
            v.repitchCountdown -= n;
        if (v.releaseCountdown > 0)
            v.releaseCountdown -= n;
    }
}

template <Format format, int channels, bool twoStage, int width>
void sampleQuadRun (MorrowVoice* const* voices, float* __restrict bus, int n, LaneIntsOf<width> fresh) noexcept
{
    const RunTap tap = runTapOf<channels> (*voices[0]);
    bool same = tap != RunTap::any;
    for (int k = 1; k < width; ++k)
        same = same && runTapOf<channels> (*voices[k]) == tap;
    // The usual runs, far from every lane's end, make no wrap check.
    const bool mayWrap = ! LaneReader<format, channels, width>::noLaneReachesItsEnd (voices, n);
    if (same && tap == RunTap::low)
        return mayWrap ? sampleQuadRun<format, channels, twoStage, RunTap::low, true, width> (voices, bus, n, fresh)
                       : sampleQuadRun<format, channels, twoStage, RunTap::low, false, width> (voices, bus, n, fresh);
    if constexpr (hasSecondStageRun<twoStage>)
        if (same && tap == RunTap::low2)
            return mayWrap
                       ? sampleQuadRun<format, channels, twoStage, RunTap::low2, true, width> (voices, bus, n, fresh)
                       : sampleQuadRun<format, channels, twoStage, RunTap::low2, false, width> (voices, bus, n, fresh);
    sampleQuadRun<format, channels, twoStage, RunTap::any, true, width> (voices, bus, n, fresh);
}
} // namespace
} // namespace sample_render
