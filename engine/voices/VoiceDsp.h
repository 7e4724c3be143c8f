#pragma once

#include "engine/voices/MorrowVoice.h"

// The per-sample and per-tick building blocks of the voice chain: the state-variable filter, the
// clipper curve, the peaking EQ and the envelope peak curves.

namespace voice_dsp
{
constexpr float semitone = 0.057762265f; // natural-log units per semitone
constexpr float cent = 0.0005776227f;
constexpr float velocityScale = 0.015873f; // 1 / 63

// One sample of the state-variable filter for one channel. Input enters as x + previous x (so the
// low-pass outputs have a gain of 2 at low frequencies); `high` keeps the negated high-pass output.
// The second stage runs when `twoStage` is set.
// The states may also be those of several voices side by side in vector lanes (the same arithmetic per lane).
template <bool twoStage, typename States, typename Value>
[[gnu::always_inline]] inline void filterStep (States& s, const Value& x, const Value& f1, const Value& f2,
                                               const Value& f3, const Value& d) noexcept
{
    const Value h = d * s.band - x - s.previous + s.low;
    s.high = h;
    s.band = s.band - h * f1;
    s.low = s.low + s.band * f2;
    s.previous = x;
    if constexpr (twoStage)
    {
        s.band2 = s.band2 - (s.band2 - s.low + s.low2) * f3;
        s.low2 = s.low2 + f3 * s.band2;
    }
}

// filterStep for a run of frames with fixed coefficients: the same recurrences, rearranged so that each
// new state is one product and one sum away from the old ones (the band-pass as
// band (1 - f1 d) + f1 (x + previous) - f1 low, the low-pass as low (1 - f1 f2) + f2 (band-pass before its
// low term); the second stage likewise). A frame then waits on about half as many dependent operations;
// the results agree with filterStep to rounding.
// One step of the plain chain's filter recursion for any value type with float arithmetic: a voice's own
// states, or the states of several voices side by side in vector lanes (the same arithmetic per lane).
// `high` is an output only: a run whose output reads another state sets it on its last frame alone.
template <bool twoStage, bool setHigh, typename Coefficients, typename States, typename Value>
[[gnu::always_inline]] inline void runFilterStep (const Coefficients& c, States& s, Value x) noexcept
{
    if constexpr (setHigh)
        s.high = c.d * s.band - x - s.previous + s.low;
    const Value u = c.bandGain * s.band + c.f1 * (x + s.previous);
    s.band = u - c.f1 * s.low;
    s.low = c.lowGain * s.low + c.f2 * u;
    s.previous = x;
    if constexpr (twoStage)
    {
        const Value w = c.band2Gain * s.band2 + c.f3 * s.low;
        s.band2 = w - c.f3 * s.low2;
        s.low2 = c.low2Gain * s.low2 + c.f3 * w;
    }
}

// The coefficients of runFilterStep: of one voice (float), or of several side by side in vector lanes.
template <typename Value>
struct RunFilterOf
{
    Value d, f1, f2, f3;
    Value bandGain; // 1 - f1 d
    Value lowGain; // 1 - f1 f2
    Value band2Gain; // 1 - f3
    Value low2Gain; // 1 - f3 f3

    // By reference: an unoptimised build calls this out of line, and the wide lane loops' eight-lane values are
    // wider than the plain target this header is built for can pass in registers.
    RunFilterOf (const Value& damping, const Value& coefficient1, const Value& coefficient2,
                 const Value& coefficient3) noexcept
        : d (damping),
          f1 (coefficient1),
          f2 (coefficient2),
          f3 (coefficient3),
          bandGain (1.0f - f1 * d),
          lowGain (1.0f - f1 * f2),
          band2Gain (1.0f - f3),
          low2Gain (1.0f - f3 * f3)
    {
    }

    template <bool twoStage, bool setHigh = true>
    [[gnu::always_inline]] void step (VoiceFilterChannel& s, float x) const noexcept
    {
        runFilterStep<twoStage, setHigh> (*this, s, x);
    }
};
using RunFilter = RunFilterOf<float>;

// Output selection of the filter types ("Mode" 0-8; other values behave like "Off").
struct FilterTypeRow
{
    enum Output : int
    {
        zero,
        low1,
        low2,
        band1,
        band2,
        high1
    };
    Output output;
    bool mirror; // output = 2 x input - selected state
    float maximumDamping;
    bool resonanceLimit;
    bool fourPole;
};
const FilterTypeRow& filterTypeRow (int type) noexcept;

// Clipper: the curve for one sample, the set-up of the knee coefficients and the drive gains.
float clipCurve (const VoiceClipper& c, float x) noexcept;
void setClipKnee (VoiceClipper& c, float knee, float symmetry) noexcept;
void setClipDrive (VoiceClipper& c, float drive) noexcept;

// Peaking EQ: coefficients for a frequency value F (0..1, 20 + 15980 F^2 Hz), linear gain, Q and
// output gain at a sample rate; one sample through a biquad (direct form II).
void designPeakingEq (VoiceBiquad& q, float frequency, float gain, float quality, float outputGain,
                      float sampleRate) noexcept;
inline float processBiquad (VoiceBiquad& q, float x) noexcept
{
    const float w = x - q.a1 * q.w1 - q.a2 * q.w2;
    const float y = q.b0 * w + q.b1 * q.w1 + q.b2 * q.w2;
    q.w2 = q.w1;
    q.w1 = w;
    return y;
}
float eqFrequencyHz (float frequency) noexcept;

// Envelope peaks by velocity: "Filt Env" from the voice's normalised velocity (-1..1), "Amp Env" from
// the MIDI velocity (1-127) and the note's gain.
float filterEnvelopePeak (float velocity, float sensitivity) noexcept;
float ampEnvelopePeak (int midiVelocity, float sensitivity, float gain) noexcept;

// The fade-out curve of the legato crossfade (0..1 -> 0..1) and its inverse.
float crossfadeFadeOut (float level) noexcept;
float crossfadeFadeOutInverse (float gain) noexcept;

// The glide curve of the legato crossfade (0..1 -> 0..1).
float crossfadeGlide (float progress) noexcept;

// int() of a float that may be huge or NaN: saturates (NaN gives 0).
int truncate (float x) noexcept;
} // namespace voice_dsp
