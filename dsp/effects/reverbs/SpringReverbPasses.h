#pragma once

// The spring reverb's passes: what one chunk of a block runs (the glides, the spring's input, its filters and
// kernel, the diffusers and the tank with the output), the kernel's sums, the vector helpers and the geometry of
// the lines they share. Included by MorFX_SpringReverb.cpp alone: the passes compile in its unit, inlined into its
// render.

#include "dsp/effects/reverbs/MorFX_SpringReverb.h"

#include "dsp/effects/reverbs/SpringKernels.h"
#include "dsp/common/RarePath.h"
#include "dsp/effects/EffectConstants.h"
#include "dsp/effects/LinePrefetch.h"
#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/StereoLanes.h"
#include "dsp/effects/TailRule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <immintrin.h>

namespace
{
// A vector's lanes read from or written to floats of any alignment, and four lanes in reverse order.
template <typename Value>
[[gnu::always_inline]] inline Value loadLanes (const float* p) noexcept
{
    Value v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

template <typename Value>
[[gnu::always_inline]] inline void storeLanes (float* p, Value v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

[[gnu::always_inline]] inline stereo_lanes::Lanes reversedLanes (stereo_lanes::Lanes x) noexcept
{
    return __builtin_shufflevector (x, x, 3, 2, 1, 0);
}

// Lanes 1 to 3 of `x` in lanes 0 to 2, and `carried` in lane 3: two shuffles.
[[gnu::always_inline]] inline stereo_lanes::Lanes withCarried (stereo_lanes::Lanes x, float carried) noexcept
{
    const __m128 edge = _mm_shuffle_ps (x, _mm_set_ss (carried), _MM_SHUFFLE (0, 0, 3, 3));
    return _mm_shuffle_ps (x, edge, _MM_SHUFFLE (2, 0, 2, 1));
}

// The geometry of the lines. The input line holds the pre-delay and the diffusers, the tank's four lines the
// feedback network; each of the tank's read points lies this share of the one before it behind the write.
constexpr float inputLineSeconds = 0.65f;
constexpr float tankSeconds = 0.2f;
constexpr float loopRatio = 0.72f;
// How long a new pre-delay keeps the wet signal faded out.
constexpr float preDelayHoldSeconds = 0.1f;
// The second pre-delay read (mixed at half level), this far behind the first.
constexpr float secondPreDelayReadSeconds = 0.038f;
// The diffusers' first point, this far behind the input write; the first diffuser is this share of the tank's
// length, each later one `loopRatio` of the one before it.
constexpr float diffuserStartSeconds = 0.29f;
constexpr float firstDiffuserShare = 0.275f;
// The output taps of the tank's first two lines, this share of the last line's read distance behind the write.
constexpr float outputTapShare = 0.05f;
constexpr float millisecondsPerSecond = 1000.0f;
// The tone filter's corner, and the band limit of the input before it is decimated and of the spring after it.
constexpr float toneCornerHz = 2500.0f;
constexpr double bandLimitHz = 11000.0;
// The input is decimated by 3, and by a further 2 while the decimated rate stays above this; the kernel for
// decimated rates above `longKernelAboveRate` is the longer one.
constexpr float highestDecimatedRate = 64000.0f;
constexpr float longKernelAboveRate = 46000.0f;
constexpr int longKernelLength = 266;
constexpr int shortKernelLength = 244;
// A pre-delay setting moves the read only when it changes by more than this (a share of the setting's range).
constexpr float preDelayChangeThreshold = 0.001f;
// A waiting pre-delay takes effect once the wet gain has faded below this.
constexpr float silentWetGain = 1.0e-4f;

// The most frames the spring reverb's passes take at a time.
constexpr int springChunkFrames = 128;

const char* const springParameterNames[] = { "Pre Delay", "Time", "Low Cut", "Diffusion", "Width", "Mix" };

// The sum of a[k] b[k] over n taps (n a multiple of 16), in sixteen interleaved partial sums held in
// four vector registers (one running sum would wait on every addition before it); they join in a fixed order.
float dotProduct (const float* __restrict a, const float* __restrict b, int n) noexcept
{
    using Lanes = float __attribute__ ((vector_size (16)));
    Lanes s0 {}, s1 {}, s2 {}, s3 {};
    for (int k = 0; k < n; k += 16)
    {
        s0 += loadLanes<Lanes> (a + k) * loadLanes<Lanes> (b + k);
        s1 += loadLanes<Lanes> (a + k + 4) * loadLanes<Lanes> (b + k + 4);
        s2 += loadLanes<Lanes> (a + k + 8) * loadLanes<Lanes> (b + k + 8);
        s3 += loadLanes<Lanes> (a + k + 12) * loadLanes<Lanes> (b + k + 12);
    }
    const Lanes s = (s0 + s2) + (s1 + s3);
    return (s[0] + s[2]) + (s[1] + s[3]);
}

// The same sum on processors with eight-lane fused multiply-adds: four partial sums of eight lanes (n a multiple
// of 32 here), so that each waits on its previous addition only every fourth step. `taps`, when not 0, is n known
// ahead: the loop then runs unrolled.
template <int taps>
[[gnu::always_inline]] inline __attribute__ ((target ("avx2,fma"))) float dotProductFused (const float* __restrict a,
                                                                                           const float* __restrict b,
                                                                                           int n) noexcept
{
    __m256 s0 = _mm256_setzero_ps(), s1 = _mm256_setzero_ps(), s2 = _mm256_setzero_ps(), s3 = _mm256_setzero_ps();
    const int length = taps != 0 ? taps : n;
#pragma GCC unroll 16
    for (int k = 0; k < length; k += 32)
    {
        s0 = _mm256_fmadd_ps (_mm256_loadu_ps (a + k), _mm256_loadu_ps (b + k), s0);
        s1 = _mm256_fmadd_ps (_mm256_loadu_ps (a + k + 8), _mm256_loadu_ps (b + k + 8), s1);
        s2 = _mm256_fmadd_ps (_mm256_loadu_ps (a + k + 16), _mm256_loadu_ps (b + k + 16), s2);
        s3 = _mm256_fmadd_ps (_mm256_loadu_ps (a + k + 24), _mm256_loadu_ps (b + k + 24), s3);
    }
    const __m256 s = _mm256_add_ps (_mm256_add_ps (s0, s2), _mm256_add_ps (s1, s3));
    const __m128 q = _mm_add_ps (_mm256_castps256_ps128 (s), _mm256_extractf128_ps (s, 1));
    return (q[0] + q[2]) + (q[1] + q[3]);
}

// The first `count` values of a history of `historySize` places, after its end: once in some hundreds of
// arrivals, out of the way of the loop that takes them.
[[gnu::cold, gnu::noinline]] void copyHistoryStart (float* past, int count, int historySize) noexcept
{
    std::memcpy (past + historySize, past, sizeof (float) * static_cast<std::size_t> (count));
}

// The kernel's later taps over the decimated values, at each of `arrivals` arrivals: arrival a's stretch starts
// at `newest` - a (stepping down through the history, wrapping from 0 to `historyLength` - 1), its sum goes to
// `sums[a]`. One call per chunk: the loop around the sums stays within the chosen code.
using KernelSums = void (*) (const float* later, const float* past, int newest, int arrivals, int historyLength, int n,
                             float* sums) noexcept;

void kernelSums (const float* later, const float* past, int newest, int arrivals, int historyLength, int n,
                 float* sums) noexcept
{
    for (int a = 0; a < arrivals; ++a)
    {
        sums[a] = dotProduct (later, past + newest, n);
        newest = newest == 0 ? historyLength - 1 : newest - 1;
    }
}

template <int taps>
__attribute__ ((target ("avx2,fma"))) void kernelSumsFused (const float* later, const float* past, int newest,
                                                            int arrivals, int historyLength, int n, float* sums) noexcept
{
    for (int a = 0; a < arrivals; ++a)
    {
        sums[a] = dotProductFused<taps> (later, past + newest, n);
        newest = newest == 0 ? historyLength - 1 : newest - 1;
    }
}

// The kernel's sums for this processor and the kernel's padded length.
KernelSums chooseKernelSums (int paddedTaps) noexcept
{
    __builtin_cpu_init(); // may run before the C library's own start-up has
    if (! __builtin_cpu_supports ("avx2") || ! __builtin_cpu_supports ("fma"))
        return &kernelSums;
    switch (paddedTaps)
    {
        case 256: return &kernelSumsFused<256>;
        case 288: return &kernelSumsFused<288>;
        default: return &kernelSumsFused<0>;
    }
}

// The tank's delay for the rate, in whole frames (as a float: the loop lengths are shares of it).
float tankSizeAt (float rate) noexcept
{
    return static_cast<float> (static_cast<int> (tankSeconds * rate));
}

// The diffusers' five points in the input line (f, h, i, m, t), in frames behind the input write: f is written
// from h, h from i and so on, each diffuser as long as the distance between its two points.
// The four diffusers' points in the input line, as distances behind its write: each diffuser writes at its own
// point and reads at the next one, the last reading at `end`.
struct DiffuserPoints
{
    int diffuser1, diffuser2, diffuser3, diffuser4, end;

    DiffuserPoints (float tankSize, float rate) noexcept
    {
        const float e = firstDiffuserShare * loopRatio * tankSize;
        diffuser1 = static_cast<int> (diffuserStartSeconds * rate);
        diffuser2 = diffuser1 + static_cast<int> (firstDiffuserShare * tankSize);
        diffuser3 = diffuser2 + static_cast<int> (e);
        diffuser4 = diffuser3 + static_cast<int> (loopRatio * e);
        end = diffuser4 + static_cast<int> (loopRatio * loopRatio * e);
    }
};
} // namespace

// The kernel as a block runs it: the taps, the values they meet and how often a value arrives.
struct MorFX_SpringReverb::Kernel
{
    float* past;
    const float* later;
    int laterCount;
    float first;
    int decimation;
    KernelSums sums;
};

// One chunk of a block: its per-frame values, handed from pass to pass, and the passes. A chunk runs in passes:
// the glides, the spring's input (four frames at a time in vector lanes), the spring's two filters with the
// kernel, the low cut and the tank's damping beside their recursions, then the diffusers and the tank with the
// output: when the glides hold, in one pass four frames at a time, otherwise a pass each, frame by frame. Within a
// chunk no pass reads a place of the input line that another frame of a later pass writes, or the other way round
// (the diffusers' points lie further apart than a chunk; the pre-delay reads lie before the diffusers' writes,
// which reach them frames later), so the passes compute what one pass per frame does. The diffusers run upwards
// through the line: place j of the chunk is frame run - 1 - j.
// While every glide holds its value, the glides' pass is skipped and the later passes read the held values
// instead of per-frame copies of them: a settled block writes and reads none of those arrays. The input is
// bounded in place in the frames (unless it came bounded), which the tank's pass reads before it writes the
// output over them.
struct MorFX_SpringReverb::Chunk
{
    // The glides' values while none of them moves.
    struct HeldGlides
    {
        float g1, g2, g, width, wet, dry;
    };

    // The glides' values as they stand.
    static HeldGlides heldOf (const Running& r) noexcept
    {
        return { r.diffusion1Now.value, r.diffusion2Now.value, r.timeNow.value,
                 r.widthNow.value,      r.wetNow.value,        r.dryNow.value };
    }

    // The arrays every block uses come last: nearest the caller's frame, where the stack is most likely still
    // in the cache from the sections before.
    alignas (16) float g1s[springChunkFrames], g2s[springChunkFrames];
    float gs[springChunkFrames], widths[springChunkFrames], wets[springChunkFrames], drys[springChunkFrames];
    // The tank's fourth line's damped values when the diffusers run first (see `terms`).
    alignas (16) float damped[springChunkFrames];
    // The filters' terms of their first path; then the tank's third line's damped value each frame starts with.
    // The fourth line's go to `diffused` when the diffusers run beside the tank, to `damped` when they run first.
    alignas (16) float terms[springChunkFrames];
    alignas (16) float springs[springChunkFrames], diffused[springChunkFrames];
    int run = 0;

    // The glides, frame by frame, each read where the frame uses it.
    [[gnu::noinline]] void glides (Running& r) noexcept
    {
        const int last = run - 1;
        for (int k = 0; k < run; ++k)
        {
            g1s[last - k] = r.diffusion1Now.value;
            g2s[last - k] = r.diffusion2Now.value;
            r.diffusion1Now.advance();
            r.diffusion2Now.advance();
            r.timeNow.advance();
            gs[k] = r.timeNow.value;
            r.widthNow.advance();
            r.wetNow.advance();
            r.dryNow.advance();
            widths[k] = r.widthNow.value;
            wets[k] = r.wetNow.value;
            drys[k] = r.dryNow.value;
        }
    }

    // The input, bounded in place unless it comes `bounded` already, into the line at `w` (downwards), and the mix
    // of the two pre-delay reads `preDelayRead` and `secondPreDelayRead` behind it into `springs`, where the spring's pass takes it: four
    // frames at a time in vector lanes, each four written into the line before they read it (a read never reaches
    // a place a later frame writes: the reads lie behind the write, or, past the line's end, most of the line
    // ahead of it).
    void input (float* frames, float* w, int preDelayRead, int secondPreDelayRead, bool bounded) noexcept
    {
        using stereo_lanes::Lanes;
        const Lanes offset = stereo_lanes::splat (antiDenormal), half = stereo_lanes::splat (0.5f);
        int k = 0;
        for (; k + 4 <= run; k += 4)
        {
            float* const frame = frames + 2 * k;
            Lanes early = loadLanes<Lanes> (frame), late = loadLanes<Lanes> (frame + 4);
            if (! bounded)
            {
                early = stereo_lanes::boundedInputs (early);
                late = stereo_lanes::boundedInputs (late);
                storeLanes (frame, early);
                storeLanes (frame + 4, late);
            }
            const Lanes left = __builtin_shufflevector (early, late, 0, 2, 4, 6);
            const Lanes right = __builtin_shufflevector (early, late, 1, 3, 5, 7);
            // Frames k + 3 down to k, upwards through the line.
            float* const at = w - k - 3;
            storeLanes (at, reversedLanes (left + right + offset));
            const Lanes a = reversedLanes (loadLanes<Lanes> (at + secondPreDelayRead));
            const Lanes b = reversedLanes (loadLanes<Lanes> (at + preDelayRead));
            storeLanes (springs + k, (half * a + b) * half);
        }
        if (! bounded)
            stereo_lanes::boundValues (frames + 2 * k, frames + 2 * k, 2 * (run - k));
        for (; k < run; ++k)
        {
            float* const at = w - k;
            at[0] = frames[2 * k] + frames[2 * k + 1] + antiDenormal;
            const float a = at[secondPreDelayRead];
            const float b = at[preDelayRead];
            springs[k] = (0.5f * a + b) * 0.5f;
        }
    }

    // The band limit of the input's mix, the decimated kernel over it, the interpolation back to the rate and the
    // low cut: each filter's input terms for the chunk, then its recursions with the work that waits on them
    // beside them (the decimated values' arrival in the history; the low cut and the damping of the tank's third
    // and fourth lines, read at `third` and `fourth` downwards, which the tank's pass takes from `terms` and
    // `fourths`); between the two filters the kernel's sums at the chunk's arrivals, then the held values. The
    // arrays pass the values on: the mix and then the kernel's held values in `springs`, the filters' terms in
    // `terms` and `diffused` (free until the diffusers' pass) and the kernel's sums in `terms` between them, the
    // spring's output in `springs` again, last frame first.
    void spring (Running& r, const Kernel& kernel, const float* third, const float* fourth, float tone,
                 float* fourths) noexcept
    {
        r.inputFilter.gatherTerms (springs, terms, diffused, run);
        // Local copies of the kernel's running values: the stores could otherwise alias them.
        const int countdownBefore = r.decimationCountdown, newestBefore = r.historyIndex;
        int countdown = countdownBefore, newest = newestBefore, arrivals = 0;
        r.inputFilter.recur (terms, diffused, run,
                             [&countdown, &newest, &arrivals, &kernel] (int, float x)
                             {
                                 if (--countdown <= 0)
                                 {
                                     countdown = kernel.decimation;
                                     // The history's first kernel-length stretch follows its end, so that the
                                     // newest kernel-length stretch is always contiguous; the copy is taken when
                                     // the newest place wraps, the last time that stretch changes before a sum
                                     // reads past the end.
                                     if (--newest < 0)
                                     {
                                         newest = historySize - 1;
                                         copyHistoryStart (kernel.past, kernel.laterCount, historySize);
                                     }
                                     kernel.past[newest] = x;
                                     ++arrivals;
                                 }
                             });
        r.decimationCountdown = countdown;
        r.historyIndex = newest;

        // The later taps' sum at each arrival, over the values from that arrival on (no later arrival of the chunk
        // writes within them, nor the copy at a wrap: the history is longer than the kernel and twice a chunk's
        // arrivals together), into `terms`, free until the second filter gathers its own.
        static_assert (historySize >= longestPaddedKernel + 2 * (springChunkFrames / 3 + 1),
                       "a chunk's arrivals (one in three frames at most) write none of the values its sums read");
        float* const laterSums = terms;
        const int firstNewest = newestBefore == 0 ? historySize - 1 : newestBefore - 1;
        kernel.sums (kernel.later, kernel.past, firstNewest, arrivals, historySize, kernel.laterCount, laterSums);

        // The held values: each arrival's value times the first tap, plus the later taps' sum that was ready when
        // it arrived (worked out at the arrival before it), held until the next arrival.
        float held = r.heldValue, laterSum = r.laterTapsSum;
        float half = 0.5f * held;
        int k = 0;
        int at = firstNewest;
        for (int frame = countdownBefore - 1, a = 0; a < arrivals; ++a, frame += kernel.decimation)
        {
            for (; k < frame; ++k)
                springs[k] = half;
            held = kernel.first * kernel.past[at] + laterSum;
            half = 0.5f * held;
            laterSum = laterSums[a];
            at = at == 0 ? historySize - 1 : at - 1;
        }
        for (; k < run; ++k)
            springs[k] = half;
        r.heldValue = held;
        r.laterTapsSum = laterSum;

        // The low cut and the damping run on local copies of their state and ramps.
        r.outputFilter.gatherTerms (springs, terms, diffused, run);
        const int last = run - 1;
        float state = r.lowCutState, z3 = r.y3, z4 = r.y4;
        float coefficient = r.lowCutCoefficientNow.value, mix = r.lowCutMixNow.value;
        const float coefficientStep = r.lowCutCoefficientNow.step, mixStep = r.lowCutMixNow.step;
        float* const out = springs;
        float* const thirds = terms;
        r.outputFilter.recur (terms, diffused, run,
                              [&] (int j, float s)
                              {
                                  state += coefficient * (s - state);
                                  out[last - j] = s + mix * state + antiDenormal;
                                  coefficient += coefficientStep;
                                  mix += mixStep;
                                  thirds[j] = z3;
                                  fourths[j] = z4;
                                  z3 += tone * (third[-j] - z3);
                                  z4 += tone * (fourth[-j] - z4);
                              });
        r.lowCutState = state;
        r.lowCutCoefficientNow.value = coefficient;
        r.lowCutMixNow.value = mix;
        r.y3 = z3;
        r.y4 = z4;
    }

    // The four all-pass diffusers at place j of the chunk's places of the input line from `base` (upwards), with
    // their points at these offsets from it; one value or four in vector lanes at a time.
    struct Diffusers
    {
        float* base;
        int diffuser1, diffuser2, diffuser3, diffuser4, end;

        template <typename Value>
        [[gnu::always_inline]] Value operator() (Value spring, Value g1, Value g2, int j) const noexcept
        {
            float* const at = base + j;
            const Value e1 = loadLanes<Value> (at + diffuser2) - g1 * spring;
            storeLanes (at + diffuser1, g1 * e1 + spring);
            const Value e2 = loadLanes<Value> (at + diffuser3) - g1 * e1;
            storeLanes (at + diffuser2, g1 * e2 + e1);
            const Value e3 = loadLanes<Value> (at + diffuser4) - g2 * e2;
            storeLanes (at + diffuser3, g2 * e3 + e2);
            const Value e4 = loadLanes<Value> (at + end) - g2 * e3;
            storeLanes (at + diffuser4, g2 * e4 + e3);
            return e4;
        }
    };

    // The diffusers over the chunk into `diffused`, four places at a time; their gains per frame, or `held` ones
    // when `settled`.
    template <bool settled>
    [[gnu::noinline]] void diffuse (const Diffusers& stage, const HeldGlides& held) noexcept
    {
        int j = 0;
        for (; j + 4 <= run; j += 4)
        {
            stereo_lanes::Lanes spring, g1 = stereo_lanes::splat (held.g1), g2 = stereo_lanes::splat (held.g2);
            std::memcpy (&spring, springs + j, sizeof spring);
            if constexpr (! settled)
            {
                std::memcpy (&g1, g1s + j, sizeof g1);
                std::memcpy (&g2, g2s + j, sizeof g2);
            }
            const stereo_lanes::Lanes e4 = stage (spring, g1, g2, j);
            std::memcpy (diffused + j, &e4, sizeof e4);
        }
        for (; j < run; ++j)
            diffused[j] = settled ? stage (springs[j], held.g1, held.g2, j) : stage (springs[j], g1s[j], g2s[j], j);
    }

    // Frame k of the four-line tank, written at `v` (downwards in each line) and read at the offsets `d` and
    // `dOut` from it, and the output mix of it with the bounded input in `frames` into them: `z1` and `z2` carry
    // the first two lines' reads from frame to frame, the damped reads of the other two and the diffusers' value
    // are given; the glides' values of the frame, or `held` ones when `settled`.
    template <bool settled>
    void tankFrame (float* frames, float* const (&v)[4], const int (&d)[4], int dOut, const HeldGlides& held, int k,
                    float diffusedValue, float z3, float z4, float& z1, float& z2) noexcept
    {
        float* frame = frames + 2 * k;
        const float inL = frame[0];
        const float inR = frame[1];
        const float g = settled ? held.g : gs[k];
        const float sum = ((z1 + z2 + z3 + z4) * g + diffusedValue) * 0.5f;
        float* const at1 = v[0] - k;
        float* const at2 = v[1] - k;
        at1[0] = sum - g * z1;
        at2[0] = sum - g * z2;
        v[2][-k] = sum - g * z3;
        v[3][-k] = sum - g * z4;

        z1 = at1[d[0]];
        const float t1 = at1[dOut];
        z2 = at2[d[1]];
        const float t2 = at2[dOut];

        const float spring = springs[run - 1 - k];
        const float width = settled ? held.width : widths[k];
        const float wet = settled ? held.wet : wets[k];
        const float dry = settled ? held.dry : drys[k];
        const float side = (t2 - t1) * width;
        frame[0] = (side + spring + t1) * wet + dry * inL;
        frame[1] = (spring - side + t2) * wet + dry * inR;
    }

    // The tank frame by frame after the diffusers' pass; the third and fourth lines' damped reads are ready in
    // `terms` and `damped`.
    template <bool settled>
    [[gnu::noinline]] void tank (Running& r, float* frames, float* const (&v)[4], const int (&d)[4], int dOut,
                                 const HeldGlides& held) noexcept
    {
        const int last = run - 1;
        float z1 = r.y1, z2 = r.y2;
        for (int k = 0; k < run; ++k)
            tankFrame<settled> (frames, v, d, dOut, held, k, diffused[last - k], terms[k], damped[k], z1, z2);
        r.y1 = z1;
        r.y2 = z2;
    }

    // Whether the chunk's settled tank can run in vector lanes: the read points lie further behind the write than
    // a chunk is long, and so do the output taps at most rates; then no read of the chunk meets one of its writes.
    // (A chunk of fewer than four frames runs its frames singly there, as the frame-by-frame pass would.)
    bool tankRunsInLanes (bool settled, int dOut) const noexcept { return settled && dOut >= run; }

    // The settled tank with the diffusers beside it, at the glides' held values; the third and fourth lines' damped
    // reads are ready in `terms` and `diffused`. The frames beyond a whole number of fours run one at a time first, the others four at a time
    // in vector lanes, upwards through the lines, each frame's first two line values being the reads of the frame
    // before it, one place up. The first frame's come from the block before, carried in `r`: when it is a lane's,
    // it takes them there.
    void settledTank (Running& r, float* frames, float* const (&v)[4], const int (&d)[4], int dOut,
                      const Diffusers& diffusers) noexcept
    {
        const HeldGlides held = heldOf (r);
        const int last = run - 1;
        const int single = run & 3;
        float z1 = r.y1, z2 = r.y2;
        if (single > 0)
        {
            // Only a chunk cut short by a line's end has single frames: their code lies apart from the lanes'.
            rare_path::taken();
            for (int k = 0; k < single; ++k)
                tankFrame<true> (frames, v, d, dOut, held, k, diffusers (springs[last - k], held.g1, held.g2, last - k),
                                 terms[k], diffused[k], z1, z2);
        }

        using stereo_lanes::Lanes;
        // Local copies of the offsets: the stores could otherwise alias them and reload them every four frames.
        const Diffusers stages = diffusers;
        const int d1 = d[0], d2 = d[1];
        // Place j of each line is frame last - j.
        float* const base1 = v[0] - last;
        float* const base2 = v[1] - last;
        float* const base3 = v[2] - last;
        float* const base4 = v[3] - last;
        const Lanes g = stereo_lanes::splat (held.g), half = stereo_lanes::splat (0.5f);
        const Lanes g1 = stereo_lanes::splat (held.g1), g2 = stereo_lanes::splat (held.g2);
        const Lanes width = stereo_lanes::splat (held.width), wet = stereo_lanes::splat (held.wet),
                    dry = stereo_lanes::splat (held.dry);
        // Frames last - j - 3 to last - j, the latest in lane 0, with their first two line values.
        const auto four = [&](int j, Lanes z1s, Lanes z2s) __attribute__ ((always_inline))
        {
            const int k = last - j - 3;
            const Lanes spring = loadLanes<Lanes> (springs + j);
            const Lanes z3s = reversedLanes (loadLanes<Lanes> (terms + k));
            const Lanes z4s = reversedLanes (loadLanes<Lanes> (diffused + k));
            const Lanes sum = ((z1s + z2s + z3s + z4s) * g + stages (spring, g1, g2, j)) * half;
            storeLanes (base1 + j, sum - g * z1s);
            storeLanes (base2 + j, sum - g * z2s);
            storeLanes (base3 + j, sum - g * z3s);
            storeLanes (base4 + j, sum - g * z4s);

            const Lanes t1 = loadLanes<Lanes> (base1 + j + dOut);
            const Lanes t2 = loadLanes<Lanes> (base2 + j + dOut);
            float* const frame = frames + 2 * k;
            const Lanes early = loadLanes<Lanes> (frame), late = loadLanes<Lanes> (frame + 4);
            const Lanes inL = __builtin_shufflevector (early, late, 6, 4, 2, 0);
            const Lanes inR = __builtin_shufflevector (early, late, 7, 5, 3, 1);
            const Lanes side = (t2 - t1) * width;
            const Lanes left = (side + spring + t1) * wet + dry * inL;
            const Lanes right = (spring - side + t2) * wet + dry * inR;
            storeLanes (frame, __builtin_shufflevector (left, right, 3, 7, 2, 6));
            storeLanes (frame + 4, __builtin_shufflevector (left, right, 1, 5, 0, 4));
        };
        // Each frame's first two line values are the reads of the frame before it, one place up. With no single
        // frames the first frame's lie in the last four places, carried in `z1` and `z2` from the block before
        // (its place one up may lie past the line's end): those four take them there, in the same loop (one copy
        // of its body keeps the code a block runs short).
        const int places = run - single;
        const int carriedAt = single == 0 ? places - 4 : places;
        for (int j = 0; j < places; j += 4)
        {
            Lanes z1s, z2s;
            if (j != carriedAt) [[likely]]
            {
                z1s = loadLanes<Lanes> (base1 + j + 1 + d1);
                z2s = loadLanes<Lanes> (base2 + j + 1 + d2);
            }
            else
            {
                z1s = withCarried (loadLanes<Lanes> (base1 + j + d1), z1);
                z2s = withCarried (loadLanes<Lanes> (base2 + j + d2), z2);
            }
            four (j, z1s, z2s);
        }
        if (places > 0)
        {
            z1 = v[0][-last + d[0]];
            z2 = v[1][-last + d[1]];
        }
        r.y1 = z1;
        r.y2 = z2;
    }
};
