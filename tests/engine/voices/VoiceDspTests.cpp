// The voice filter against its analytic response, the clipper curve, the EQ design, the velocity curves
// and the compressed-sample step decoder.
#include "engine/voices/SampleFormat.h"
#include "engine/voices/VoiceDsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <complex>

using voice_dsp::ampEnvelopePeak;
using voice_dsp::clipCurve;
using voice_dsp::crossfadeFadeOut;
using voice_dsp::crossfadeFadeOutInverse;
using voice_dsp::crossfadeGlide;
using voice_dsp::designPeakingEq;
using voice_dsp::filterEnvelopePeak;
using voice_dsp::filterStep;
using voice_dsp::filterTypeRow;
using voice_dsp::FilterTypeRow;
using voice_dsp::processBiquad;
using voice_dsp::RunFilter;
using voice_dsp::setClipDrive;
using voice_dsp::setClipKnee;
using cd = std::complex<double>;

namespace
{
constexpr double pi = 3.141592653589793;

struct FilterCoefficients
{
    // Kept in double so the expected responses are computed at full precision; the values are
    // narrowed to float only where they enter the filter under test.
    double f1, f2, f3, d;
};

// The filter's transfer functions from the input to each state, written out from its difference
// equations (input enters as x + previous x; `high` is the negated high-pass).
struct FilterResponse
{
    // Complex rather than plain magnitudes, because the mirrored types subtract a state from 2 and
    // the phase decides what remains.
    cd low1, band1, high1, low2, band2;
};

// Eliminates the feedback between the states. With zi as the one-sample delay, high = d * zi *
// band + zi * low - (1 + zi), band gains -f1 * high per sample, and low gains f2 times the new
// band. At DC zi is 1, so d1 shrinks to f1 * f2, low1 is 2, and band1 and high1 are 0.
FilterResponse analytic (const FilterCoefficients& c, double cyclesPerSample)
{
    const cd zi = std::exp (cd (0.0, -2.0 * pi * cyclesPerSample));
    const cd one (1.0, 0.0);
    const cd d1 = (one - (1.0 - c.f1 * c.d) * zi) * (one - zi) + c.f1 * c.f2 * zi;
    FilterResponse r;
    r.band1 = c.f1 * (one + zi) * (one - zi) / d1;
    r.low1 = c.f1 * c.f2 * (one + zi) / d1;
    // Uses band1 and low1, so it has to follow both. The sign matters for the Presence case, which
    // subtracts this value from 2.
    r.high1 = c.d * zi * r.band1 - (one + zi) + zi * r.low1;
    // The second stage has the same shape with f3 for both of its rates and a damping of 1, fed by
    // low1. At DC d2 equals f3 * f3, so low2 keeps the gain of low1.
    const cd d2 = (one - (1.0 - c.f3) * zi) * (one - zi) + c.f3 * c.f3 * zi;
    r.band2 = r.low1 * c.f3 * (one - zi) / d2;
    r.low2 = r.low1 * c.f3 * c.f3 / d2;
    return r;
}

// What each filter type sends out, as the type table of the voice filter gives it.
struct TypeCase
{
    int type;
    const char* name;
    cd (*expected) (const FilterResponse&);
};

// The constant 2 of the mirrored rows is the doubled dry input. Types 2 and 8 expect the same
// output, and type 9 expects that of type 0 because an index past the table falls back to row 0.
const TypeCase typeCases[] = {
    { 0, "Off", [] (const FilterResponse&) { return cd (2.0, 0.0); } },
    { 1, "Low 24", [] (const FilterResponse& r) { return r.low2; } },
    { 2, "Low 12", [] (const FilterResponse& r) { return r.low1; } },
    { 3, "Band 18", [] (const FilterResponse& r) { return r.band2; } },
    { 4, "Band 12", [] (const FilterResponse& r) { return r.band1; } },
    { 5, "High 12", [] (const FilterResponse& r) { return r.high1; } },
    { 6, "Peak EQ", [] (const FilterResponse& r) { return 2.0 - r.band1; } },
    { 7, "Presence", [] (const FilterResponse& r) { return 2.0 - r.high1; } },
    { 8, "Damper", [] (const FilterResponse& r) { return r.low1; } },
    { 9, "9 (as Off)", [] (const FilterResponse&) { return cd (2.0, 0.0); } },
};

// The output zero reads no state and falls through to 0, so a mirrored row with that output sends
// 2x, the gain of 2 that Off expects.
float selectedState (const VoiceFilterChannel& s, FilterTypeRow::Output output)
{
    switch (output)
    {
        case FilterTypeRow::low1: return s.low;
        case FilterTypeRow::low2: return s.low2;
        case FilterTypeRow::band1: return s.band;
        case FilterTypeRow::band2: return s.band2;
        case FilterTypeRow::high1: return s.high;
        case FilterTypeRow::zero: break;
    }
    return 0.0f;
}

// Amplitude of the steady response to a unit sine, by projection over whole cycles.
double measuredGain (int type, const FilterCoefficients& c, double cyclesPerSample)
{
    const auto& row = filterTypeRow (type);
    VoiceFilterChannel s;
    // Samples run before measuring starts, so that the start-up transient has died away and does
    // not leak into the projection.
    const int settle = 20000;
    const int cycles = 50;
    // The span is rounded to whole samples, so the cycles are only nearly whole at some
    // frequencies: 50 / 0.004 gives exactly 12500 samples, but 50 / 0.15 gives 333, which is 49.95
    // cycles. The caller's tolerance has to cover that remainder.
    const int span = static_cast<int> (std::lround (cycles / cyclesPerSample));
    double sumSin = 0.0, sumCos = 0.0;
    for (int n = 0; n < settle + span; ++n)
    {
        // Computed from n rather than accumulated, so no rounding error builds up over the run and
        // the reference sine stays in step with the input.
        const double phase = 2.0 * pi * cyclesPerSample * n;
        const float x = static_cast<float> (std::sin (phase));
        filterStep<true> (s, x, static_cast<float> (c.f1), static_cast<float> (c.f2), static_cast<float> (c.f3),
                          static_cast<float> (c.d));
        float y = selectedState (s, row.output);
        // The doubling matches the gain of two that the filter has because its input enters as x
        // plus the previous x. This must stay in agreement with the "2.0 - state" entries of
        // typeCases.
        if (row.mirror)
            y = 2.0f * x - y;
        if (n >= settle)
        {
            sumSin += y * std::sin (phase);
            sumCos += y * std::cos (phase);
        }
    }
    // Over whole cycles the sum of sin squared is span / 2, hence the factor 2 / span. Taking the
    // hypotenuse of the sine and cosine parts makes the result independent of the filter's phase
    // shift.
    return 2.0 * std::hypot (sumSin, sumCos) / span;
}
} // namespace

TEST (VoiceFilter, EveryTypeFollowsItsAnalyticResponse)
{
    const FilterCoefficients c { 0.8, 0.35, 0.3, 0.7 };
    for (const auto& t : typeCases)
        for (double f : { 0.004, 0.02, 0.06, 0.15 })
        {
            const double expected = std::abs (t.expected (analytic (c, f)));
            const double measured = measuredGain (t.type, c, f);
            // The tolerance is relative, with a small absolute floor for responses near zero. For
            // an expected gain of 2 it is 0.0101.
            EXPECT_NEAR (measured, expected, 0.005 * expected + 1e-4) << t.name << " at " << f << " cycles per sample";
        }
}

// The run form of the filter keeps every state within rounding of the per-frame form over a long noisy
// input, from open and low cutoffs to the resonance and stability limits the control update allows.
TEST (VoiceFilter, RunFormAgreesWithThePerFrameForm)
{
    // Three cases put f1 at 1.92 - 0.85 * d, the highest value for their damping; d = 0.02 gives
    // 1.903. Since low1 depends on the product f1 * f2, a tiny f2 still makes a low cutoff there:
    // 1.7925 * 0.0005 is about 0.0009.
    const FilterCoefficients cases[] = {
        { 0.8, 0.35, 0.3, 0.7 }, // moderate
        { 1.92 - 0.85 * 0.15, 0.0005, 0.0003, 0.15 }, // low cutoff, resonant
        { 1.92 - 0.85 * 0.02, 0.9, 0.57, 0.02 }, // near self-oscillation
        { 1.92 - 0.85 * 0.95, 1.1, 0.63, 0.95 }, // cutoff at the stability limit
        { 0.01, 0.002, 0.001, 0.9 }, // barely open
    };
    for (const auto& c : cases)
    {
        VoiceFilterChannel perFrame, run;
        // The constructor takes the damping first, whereas filterStep takes it last. All four are
        // floats, so a swapped order would still compile.
        const RunFilter filter (static_cast<float> (c.d), static_cast<float> (c.f1), static_cast<float> (c.f2),
                                static_cast<float> (c.f3));
        // Reseeded for each case, so all coefficient sets see the same repeatable input.
        std::uint32_t noise = 12345;
        double peak = 0.0, worst = 0.0;
        for (int n = 0; n < 96000; ++n)
        {
            noise = noise * 1664525u + 1013904223u;
            // The signed cast turns the upper half of the unsigned range negative, and dividing by
            // 2^31 scales the noise to -1..1.
            const float x = static_cast<float> (static_cast<std::int32_t> (noise)) / 2147483648.0f;
            filterStep<true> (perFrame, x, static_cast<float> (c.f1), static_cast<float> (c.f2),
                              static_cast<float> (c.f3), static_cast<float> (c.d));
            filter.step<true> (run, x);
            // Both arrays must list the states in the same order, since they are compared index by
            // index.
            const float a[] = { perFrame.low, perFrame.band, perFrame.high, perFrame.low2, perFrame.band2 };
            const float b[] = { run.low, run.band, run.high, run.low2, run.band2 };
            for (int k = 0; k < 5; ++k)
            {
                peak = std::max (peak, static_cast<double> (std::fabs (a[k])));
                worst = std::max (worst, static_cast<double> (std::fabs (a[k] - b[k])));
            }
        }
        // Two silent filters would agree perfectly, so the comparison counts only if some state
        // really moved. It also keeps the division below away from zero.
        ASSERT_GT (peak, 0.01);
        // The limit of -100 dB is an error of 1e-5 relative to the largest value in any of the
        // five states, not to each state's own level. The 1e-30 keeps the logarithm finite when
        // both forms agree exactly.
        EXPECT_LT (20.0 * std::log10 (worst / peak + 1e-30), -100.0)
            << "f1 " << c.f1 << " f2 " << c.f2 << " f3 " << c.f3 << " d " << c.d;
    }
}

// The gain of two comes from the input entering as x plus the previous x. The second stage has
// unity gain at DC, so type 1 reaches the same level as type 2.
TEST (VoiceFilter, LowPassOutputsHaveGainTwoAtLowFrequencies)
{
    const FilterCoefficients c { 0.5, 0.5, 0.3, 0.8 };
    EXPECT_NEAR (std::abs (analytic (c, 1e-5).low1), 2.0, 1e-3);
    EXPECT_NEAR (measuredGain (2, c, 0.002), 2.0, 0.01);
    EXPECT_NEAR (measuredGain (1, c, 0.002), 2.0, 0.01);
}

TEST (VoiceFilter, TypeTableGivesDampingLimitsAndStages)
{
    EXPECT_FLOAT_EQ (filterTypeRow (5).maximumDamping, 0.3f);
    EXPECT_FLOAT_EQ (filterTypeRow (6).maximumDamping, 0.5f);
    EXPECT_FLOAT_EQ (filterTypeRow (7).maximumDamping, 0.5f);
    EXPECT_FLOAT_EQ (filterTypeRow (2).maximumDamping, 0.77f);
    // Types 2 and 8 send out the same state; this flag is a difference between them.
    EXPECT_FALSE (filterTypeRow (8).resonanceLimit);
    EXPECT_TRUE (filterTypeRow (2).resonanceLimit);
    // The flag is set for types 1 and 3, whose outputs are second-stage states, and clear for type
    // 4, which reads the first stage.
    EXPECT_TRUE (filterTypeRow (1).fourPole);
    EXPECT_TRUE (filterTypeRow (3).fourPole);
    EXPECT_FALSE (filterTypeRow (4).fourPole);
    // Compares addresses, so an index outside the table must yield row 0 itself and not merely an
    // equal row.
    EXPECT_EQ (&filterTypeRow (-1), &filterTypeRow (0));
    EXPECT_EQ (&filterTypeRow (200), &filterTypeRow (0));
}

TEST (VoiceClipper, CurveIsLinearBelowTheKneeAndHardAboveIt)
{
    VoiceClipper c;
    // A knee of 0.2 puts the curved part between 0.8 and 1.2. The last argument is the symmetry,
    // where 1 gives the negative side the same drive as the positive side.
    setClipKnee (c, 0.2f, 1.0f);
    setClipDrive (c, 0.0f);
    EXPECT_FLOAT_EQ (c.gainPositive, 1.0f);
    EXPECT_FLOAT_EQ (c.gainNegative, 1.0f);
    EXPECT_FLOAT_EQ (clipCurve (c, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ (clipCurve (c, -0.7f), -0.7f);
    EXPECT_FLOAT_EQ (clipCurve (c, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ (clipCurve (c, -3.0f), -1.0f);
    // The knee polynomial meets the line at 1 - c and the ceiling at 1 + c, rising in between.
    EXPECT_NEAR (clipCurve (c, 0.8001f), 0.8001f, 1e-4f);
    EXPECT_NEAR (clipCurve (c, 1.1999f), 1.0f, 1e-4f);
    float previous = clipCurve (c, 0.8f);
    // The comparison is strict, so a flat stretch or a dip inside the knee fails, as does any
    // overshoot of the ceiling.
    for (float x = 0.81f; x < 1.2f; x += 0.01f)
    {
        const float y = clipCurve (c, x);
        EXPECT_GT (y, previous) << x;
        EXPECT_LE (y, 1.0f);
        previous = y;
    }
    // An input of 1 lies in the middle of the knee, so this checks that the polynomial is mirrored
    // for negative input and not just the line and the ceiling.
    EXPECT_FLOAT_EQ (clipCurve (c, -1.0f), -clipCurve (c, 1.0f));
}

TEST (VoiceClipper, EmptyKneeClipsHardAtOne)
{
    VoiceClipper c;
    setClipKnee (c, 0.0f, 0.0f);
    setClipDrive (c, 0.0f);
    EXPECT_FLOAT_EQ (clipCurve (c, 0.9999f), 0.9999f);
    EXPECT_FLOAT_EQ (clipCurve (c, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (clipCurve (c, 1.0001f), 1.0f);
    EXPECT_FLOAT_EQ (clipCurve (c, -1.0001f), -1.0f);
    // A knee of zero width leaves no interval to fit a polynomial over; its coefficients must
    // still not become infinite or NaN.
    EXPECT_TRUE (std::isfinite (c.q2) && std::isfinite (c.q1) && std::isfinite (c.q0));
}

TEST (VoiceClipper, DriveRaisesTheGainsBySymmetry)
{
    VoiceClipper c;
    setClipKnee (c, 0.1f, 0.0f);
    setClipDrive (c, 1.0f);
    // The positive gain is 1 + 50 * drive^2 and the negative gain scales the added part by the
    // symmetry. Symmetry 0 therefore leaves negative input at unity, and 0.5 with drive 0.5 gives
    // 1 + 12.5 * 0.5 = 7.25.
    EXPECT_FLOAT_EQ (c.gainPositive, 51.0f);
    EXPECT_FLOAT_EQ (c.gainNegative, 1.0f);
    // 0.01 * 51 = 0.51 is below the knee's start at 0.9, so the result shows the gain alone.
    EXPECT_FLOAT_EQ (clipCurve (c, 0.01f), 0.51f);
    EXPECT_FLOAT_EQ (clipCurve (c, -0.01f), -0.01f);
    setClipKnee (c, 0.1f, 0.5f);
    setClipDrive (c, 0.5f); // 50 * 0.25 = 12.5
    EXPECT_FLOAT_EQ (c.gainPositive, 13.5f);
    EXPECT_FLOAT_EQ (c.gainNegative, 7.25f);
    setClipDrive (c, 4.0f); // held to 1
    // Without the limit, a drive of 4 would give 1 + 50 * 16 = 801.
    EXPECT_FLOAT_EQ (c.gainPositive, 51.0f);
}

TEST (VoiceEq, CoefficientsAreThePeakingCookbookSectionWithOutputGain)
{
    struct Case
    {
        float frequency, gain, q, outputGain, rate;
    };
    // The last case sits at the lowest frequency with unity gains, where numerator and denominator
    // coincide and the section is flat.
    for (const Case& k : { Case { 0.3f, 4.0f, 0.7f, 1.0f, 44100.0f }, Case { 0.5f, 0.25f, 2.0f, 2.0f, 48000.0f },
                           Case { 0.9f, 10.0f, 9.0f, 0.5f, 96000.0f }, Case { 0.0f, 1.0f, 1.0f, 1.0f, 44100.0f } })
    {
        VoiceBiquad q;
        designPeakingEq (q, k.frequency, k.gain, k.q, k.outputGain, k.rate);
        // The frequency control is squared onto 20 to 16000 Hz; 0.5 gives 20 + 15980 * 0.25 = 4015
        // Hz.
        const double f0 = 20.0 + 15980.0 * k.frequency * k.frequency;
        const double w = 2.0 * pi * f0 / k.rate;
        // The gain is a linear amplitude. At f0 the section reaches a * a, so a gain of 4 needs a
        // = 2. The output gain scales only the b coefficients, leaving the poles alone.
        const double a = std::sqrt (static_cast<double> (k.gain));
        const double alpha = std::sin (w) / (2.0 * k.q);
        const double a0 = 1.0 + alpha / a;
        EXPECT_NEAR (q.b0, (1.0 + alpha * a) / a0 * k.outputGain, 1e-5);
        EXPECT_NEAR (q.b1, -2.0 * std::cos (w) / a0 * k.outputGain, 1e-5);
        EXPECT_NEAR (q.b2, (1.0 - alpha * a) / a0 * k.outputGain, 1e-5);
        EXPECT_NEAR (q.a1, -2.0 * std::cos (w) / a0, 1e-5);
        EXPECT_NEAR (q.a2, (1.0 - alpha / a) / a0, 1e-5);

        // The section's gain: the band gain times the output gain at f0, the output gain at DC.
        auto response = [&] (double omega)
        {
            const cd zi = std::exp (cd (0.0, -omega));
            const double b0 = q.b0, b1 = q.b1, b2 = q.b2, a1 = q.a1, a2 = q.a2;
            return std::abs ((b0 + b1 * zi + b2 * zi * zi) / (1.0 + a1 * zi + a2 * zi * zi));
        };
        EXPECT_NEAR (response (w), k.gain * k.outputGain, 1e-3 * k.gain * k.outputGain);
        EXPECT_NEAR (response (0.0), k.outputGain, 1e-3 * k.outputGain);
    }
}

TEST (VoiceEq, ProcessingRunsDirectFormTwo)
{
    // The calls below share the delay state in q, so their order is part of the test, and the
    // first result equals b0 only because that state starts at zero.
    VoiceBiquad q;
    q.b0 = 0.5f;
    q.b1 = 0.25f;
    q.b2 = 0.125f;
    q.a1 = -0.5f;
    q.a2 = 0.25f;
    // Impulse response by hand: w = x - a1 w1 - a2 w2; y = b0 w + b1 w1 + b2 w2.
    EXPECT_FLOAT_EQ (processBiquad (q, 1.0f), 0.5f); // w = 1
    EXPECT_FLOAT_EQ (processBiquad (q, 0.0f), 0.5f); // w = 0.5: 0.25 + 0.25
    EXPECT_FLOAT_EQ (processBiquad (q, 0.0f), 0.125f + 0.125f); // w = 0.25 - 0.25 = 0: 0 + 0.125 + 0.125
}

TEST (VoiceEnvelopePeaks, VelocityCurves)
{
    struct FilterCase
    {
        float velocity, sensitivity, peak;
    };
    // With u = (velocity + 1) / 2, sensitivities from -1 to 1 give 1 + sensitivity * velocity, and
    // those from 1 to 2 blend 2u towards 2u^2. In the last case u = 0.75 and u^2 = 0.5625, and the
    // halfway blend gives 1.3125.
    for (const FilterCase& c :
         { FilterCase { 1.0f, 1.0f, 2.0f }, FilterCase { -1.0f, 1.0f, 0.0f }, FilterCase { 0.3f, 0.0f, 1.0f },
           FilterCase { 0.0f, 2.0f, 0.5f }, FilterCase { 1.0f, -1.0f, 0.0f }, FilterCase { -1.0f, -0.5f, 1.5f },
           FilterCase { 0.5f, 1.5f, 2.0f * (0.75f + (0.5625f - 0.75f) * 0.5f) } })
        EXPECT_NEAR (filterEnvelopePeak (c.velocity, c.sensitivity), c.peak, 1e-6f)
            << "velocity " << c.velocity << " sensitivity " << c.sensitivity;

    struct AmpCase
    {
        int velocity;
        float sensitivity, gain, peak;
    };
    // A negative sensitivity reverses the curve: velocity 1 at -1 gets the 1.1 that velocity 127
    // gets at 1. Sensitivity 1.5 lands midway between its neighbours, (1.1 + 1.06) / 2 = 1.08, and
    // the gain multiplies the finished peak.
    for (const AmpCase& c :
         { AmpCase { 127, 1.0f, 1.0f, 1.1f }, AmpCase { 1, 1.0f, 1.0f, 0.1f }, AmpCase { 64, 0.0f, 1.0f, 0.62f },
           AmpCase { 64, 2.0f, 1.0f, 0.31f }, AmpCase { 127, 2.0f, 0.5f, 0.5f * 1.06f },
           AmpCase { 1, -1.0f, 1.0f, 1.1f }, AmpCase { 127, 1.5f, 1.0f, 1.08f } })
        EXPECT_NEAR (ampEnvelopePeak (c.velocity, c.sensitivity, c.gain), c.peak, 1e-5f)
            << "velocity " << c.velocity << " sensitivity " << c.sensitivity;
}

TEST (VoiceCrossfadeCurves, FadeOutCurveAndItsInverse)
{
    EXPECT_FLOAT_EQ (crossfadeFadeOut (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (crossfadeFadeOut (1.0f), 1.0f);
    // The curve bends at 0.9, where it has reached one half, and climbs the other half in the last
    // tenth: 0.95 gives 0.5 + 0.05 * 5 = 0.75. The round trip below takes values on both sides of
    // that bend and on it.
    EXPECT_FLOAT_EQ (crossfadeFadeOut (0.9f), 0.5f);
    EXPECT_NEAR (crossfadeFadeOut (0.95f), 0.75f, 1e-5f);
    for (float g : { 0.0f, 0.001f, 0.3f, 0.37f, 0.5f, 0.8f, 1.0f })
        EXPECT_NEAR (crossfadeFadeOut (crossfadeFadeOutInverse (g)), g, 1e-5f) << g;
    EXPECT_FLOAT_EQ (crossfadeGlide (0.5f), 0.5f);
    // Both glide points lie on 2x^2: 2 * 0.0225 = 0.045 and 2 * 0.25 = 0.5.
    EXPECT_NEAR (crossfadeGlide (0.15f), 0.045f, 1e-6f);
}

TEST (CompressedSteps, DecoderFollowsTheShiftRules)
{
    struct Case
    {
        int byte, shift;
        float step;
        int shiftAfter;
    };
    const float u = 1.0f / 2097152.0f; // 2^-21
    // The low seven bits minus 64 are the signed step, scaled by 2^shift. A rise applies before
    // scaling and a fall after it: byte 255 at shift 3 gives 63 * 16 units, while byte 95 at shift
    // 2 still gives 31 * 4 units and only then leaves shift 1.
    for (const Case& c : {
             Case { 64, 3, 0.0f, 2 }, // small byte: shift falls
             Case { 65, 0, u, 0 }, // shift stays at 0
             Case { 95, 2, 31 * 4 * u, 1 }, Case { 96, 2, 32 * 4 * u, 2 }, // 96 and up: no fall
             Case { 32, 2, -32 * 4 * u, 1 }, Case { 31, 2, -33 * 4 * u, 2 }, // below 32: no fall
             Case { 0, 5, -64 * 32 * u, 5 }, Case { 192, 3, 0.0f, 4 }, // 128 and up: shift rises first
             Case { 255, 3, 63 * 16 * u, 4 }, Case { 128, 0, -64 * 2 * u, 1 },
             Case { 200, 31, 8.0f * 1024.0f, 31 }, // the shift stops at 31
         })
    {
        // decodeStep updates the shift through its argument, so it works on a copy, which is
        // checked after the call.
        int h = c.shift;
        EXPECT_FLOAT_EQ (sample_format::decodeStep (static_cast<std::uint8_t> (c.byte), h), c.step)
            << c.byte << "@" << c.shift;
        EXPECT_EQ (h, c.shiftAfter) << c.byte << "@" << c.shift;
    }
}

TEST (CompressedSteps, StateWordsCarryShiftAndValue)
{
    // The top byte holds the shift, and the bits below it hold the value offset by 0x200000 in
    // units of 2^-21: 0x300000 - 0x200000 = 0x100000, which is 0.5.
    EXPECT_EQ (sample_format::stateShift (0x03300000), 3);
    EXPECT_FLOAT_EQ (sample_format::stateValue (0x03300000), 0.5f);
    EXPECT_FLOAT_EQ (sample_format::stateValue (0x00100000), -0.5f);
    EXPECT_FLOAT_EQ (sample_format::stateValue (0x7F200000), 0.0f);
    // Shifts outside 0..31 (a negative top byte, or a huge one) are held inside.
    EXPECT_EQ (sample_format::stateShift (static_cast<std::int32_t> (0xFF200000u)), 0);
    EXPECT_EQ (sample_format::stateShift (0x7F000000), 31);
}
