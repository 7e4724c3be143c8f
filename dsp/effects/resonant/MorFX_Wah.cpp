/*
 * Filters stereo audio through resonators whose tuning moves with a setting, the input's loudness
 * and a low-frequency sweep. In both effects render sets the sweep's step and, when synced, its
 * phase; the clock then calls controlUpdate, which turns envelope, phase and settings into filter
 * targets, while the per-frame lambda filters and gathers envelopeSum for the next update. The wah
 * glides one coefficient; the talk box turns a place on vowelPath into two formants and can
 * crossfade between two filter pairs. prepare and applyParameter both use the sample rate, so a
 * new rate needs both.
 */
#include "dsp/effects/resonant/MorFX_Wah.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/ShownTextReading.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"
#include "dsp/effects/EffectConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// 64 pi: times Hz over the sample rate it is the phase gained in one 32-frame control step, and as
// a wrap length it is whole turns, so subtracting it leaves the cosine unchanged.
constexpr float thirtyTwoTurns = 201.06194f;
constexpr const char* wahModeNames[] = { "Auto Wah", "Pedal Wah", "Mod Wah" };
constexpr const char* vowelNames[] = { "OO", "OU", "AH", "AA", "EH", "EE", "ER", "UH", "OH" };

// The talk box's path: nineteen (F1, F2) pairs in Hz, the last equal to the first.
constexpr float vowelPath[19][2] = { { 300, 900 },  { 350, 800 },  { 410, 800 },  { 540, 850 },  { 700, 940 },
                                     { 780, 1090 }, { 880, 1400 }, { 650, 1700 }, { 550, 1750 }, { 410, 2020 },
                                     { 300, 2450 }, { 300, 2020 }, { 360, 1760 }, { 440, 1350 }, { 520, 1030 },
                                     { 550, 880 },  { 450, 680 },  { 300, 770 },  { 300, 900 } };

int wahModeOf (float v) noexcept
{
    // The factor 2.9 lets 1.0 stay in mode 2: 0.34 gives 0.986 and mode 0, 0.35 gives 1.015 and
    // mode 1.
    return std::clamp (static_cast<int> (2.9f * unitValue (v)), 0, 2);
}

// The largest move along the vowel path (in segments, Vowel's and Env Mod's together) that a control step takes
// at once: the formants' glide carries it across the tone without ringing it up, so that an automated sweep of
// Vowel or Env Mod is followed as it comes. A larger move is handed over to the second pair.
constexpr float largestGlidedMove = 0.5f;

// Two-integrator resonators turn unstable as their coefficient nears 2: at low rates the top settings are held.
constexpr float largestWahCoefficient = 0.9f;

double beatsPerSample (double samplesPerBeat) noexcept
{
    return samplesPerBeat > 0.0 ? 1.0 / samplesPerBeat : 0.0;
}

// The sweep's rate: a tempo division when synced, else the rate law's frequency.
void formatSweepRate (char* text, std::size_t capacity, float v, bool synced)
{
    if (synced)
        formatSyncDivision (text, capacity, v);
    else
        writeText (text, capacity, "%.2f Hz", static_cast<double> (rateLawHz (unitValue (v))));
}
// The value a synced Rate text reads back as: the division it names (0 for none).
float parseSweepDivision (const char* text)
{
    return std::max (parseSyncDivision (text), 0.0f);
}

// The value a -100 to +100 % text reads back as (the middle for no number).
float parseBipolarPercent (const char* text)
{
    return parseLinearText (text, -100.0f, 100.0f, 0.5f);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------

MorFX_Wah::MorFX_Wah()
    : MorFX (mixSyncRateDepthTable ("Wah Pedal",
                                    { nullptr, nullptr, nullptr, nullptr, "Pedal", "Mode", "Reso", "Tracking" }))
{
    applyStoredParameters();
}

void MorFX_Wah::prepare()
{
    const float rate = sampleRate;
    phase = envelopeSum = envelope = 0.0f;
    for (auto& c : channels)
        c = Channel {};
    clock.restart();
    // At 48 kHz floor is 0.0354 and span 0.275; at 8 kHz the span is cut to 0.6875, so that both
    // together stop at 0.9.
    floor = std::min (1700.0f / rate, largestWahCoefficient);
    span = std::min ((14900.0f - 1700.0f) / rate, largestWahCoefficient - floor);
    glide = std::min (1500.0f / rate, 1.0f);
    inputCoefficient = std::min (8000.0f / rate, 1.0f);
    coefficient = 0.1f;
    follower = followerCoefficient (0.05f, rate, controlStep);
}

void MorFX_Wah::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: mix = v; break;
        case syncIndex: sync = v > 0.5f; break;
        case rateIndex:
            freeStep = thirtyTwoTurns * rateLawHz (unitValue (v)) / sampleRate;
            syncBasis = twoPi * syncDivisionFactor (v);
            break;
        case depthIndex: depth = 3.0f * v - 1.5f; break;
        case pedalIndex: pedal = v * v; break;
        case modeIndex: mode = wahModeOf (v); break;
        case resoIndex: damping = 0.415f - 0.4f * v; break;
        case trackingIndex:
            tracking = 3.0f * v - 1.5f;
            trackRelease = 1.0f - std::exp (-(4000.0f * v * v + 50.0f) / sampleRate);
            // When synced, the sweep's speed ignores the envelope, and Tracking instead shifts its
            // phase by up to half a turn either way.
            syncOffset = (v - 0.5f) * twoPi + 4.5f;
            break;
        default: break;
    }
}

void MorFX_Wah::controlUpdate() noexcept
{
    // Silence gives ln 0.1 + 1.3, about -1.0, below the envelope's resting value of 0; the step's
    // sum must pass about 0.17 to lift it. A sum of 2.0 gives 2.04.
    const float e = std::log (envelopeSum + 0.1f) + 1.3f;
    // The rise is immediate, the fall a fixed share per step toward 0. A NaN sum fails the
    // comparison and only lets the envelope decay.
    envelope = e > envelope ? e : envelope - envelope * release;
    envelopeSum = 0.0f;
    const float factor = sync ? 1.0f : std::clamp (envelope * tracking + 1.0f, 0.5f, 2.0f);
    phase += factor * step;
    if (phase > thirtyTwoTurns)
        phase -= thirtyTwoTurns;
    // A non-finite phase would pass through the clamps into coefficient in Mod Wah and stay there,
    // so the sweep starts again from 0.
    if (! std::isfinite (phase) || std::fabs (phase) > 2.0f * thirtyTwoTurns)
        phase = 0.0f;
    pedalNow += (pedal - pedalNow) * follower;
    float g = pedalNow;
    // Auto Wah adds the envelope to the pedal, Mod Wah a cosine clipped at half height: it rests a
    // third of a turn at each end and swings 0.75 either way at depth 1.5.
    if (mode == 0)
        g = envelope * depth + pedalNow;
    else if (mode == 2)
        g = std::clamp (-std::cos (phase), -0.5f, 0.5f) * depth + pedalNow;
    coefficient += (std::clamp (g, 0.0f, 1.0f) * span + floor - coefficient) * glide;
}

void MorFX_Wah::render (float* frames, int count, double position, bool*)
{
    if (blockSettles)
    {
        settle (mixNow, mix);
        pedalNow = pedal;
    }
    else
        toward (mixNow, mix, count);
    release = mode == 0 ? trackRelease : 0.1f * 1500.0f / sampleRate;
    if (sync)
    {
        const double factor = syncDivisionFactor (storedValue (rateIndex));
        step = syncBasis * 32.0f * static_cast<float> (beatsPerSample (samplesPerBeat()));
        // Taking the phase from the song position at each block start locks the sweep to the song;
        // step carries it through the block, or onward when the position is not finite.
        if (std::isfinite (position))
        {
            const float at = static_cast<float> (position);
            phase = std::fmod (at * twoPi * static_cast<float> (factor), twoPi) - 3.1415927f + syncOffset;
        }
    }
    else
        step = freeStep;

    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            const float m = mixNow.value;
            const float k = coefficient;
            const float ins[2] = { inL, inR };
            for (int ch = 0; ch < 2; ++ch)
            {
                auto& c = channels[ch];
                const float x = ins[ch];
                // o is what a one-pole low-pass leaves of the halved input, so the resonator's
                // low-pass output r becomes a band-pass of x. The tiny offset keeps c.low out of
                // denormal numbers in silence.
                const float o = 0.5f * x - c.low + 1.0e-8f;
                c.low += o * inputCoefficient;
                // Limits positive values only, by x - x * x: 0.4 becomes 0.24. The curve peaks at
                // 0.25 for 0.5, so holding larger values there joins it without a jump.
                if (c.band > 0.5f)
                    c.band = 0.25f;
                else if (c.band > 0.0f)
                    c.band -= c.band * c.band;
                const float r = c.band + k * c.state;
                c.band = r;
                // Needs the r just computed: with the previous one the two integrators would gain
                // energy whenever the coefficient exceeds the damping.
                c.state -= k * (damping * c.state + o + r);
                // Mix 0 returns x and mix 1 leaves 4 r alone; in between some low end is kept,
                // 0.375 of c.low at mix 0.5.
                frame[ch] = x + m * (c.low * (1.0f - m * m) + 4.0f * r - x);
            }
            // Measured on the input, not the filtered frame, so the filter's own resonance cannot
            // drive the envelope.
            envelopeSum += (inL + inR) * (inL + inR);
            mixNow.advance();
        });
}

void MorFX_Wah::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    const double d = v;
    switch (index)
    {
        case rateIndex: formatSweepRate (text, capacity, v, storedValue (syncIndex) > 0.5f); break;
        case depthIndex:
        case trackingIndex: writeText (text, capacity, "%4.0f %%", shownNumber (200.0 * d - 100.0, 0)); break;
        case modeIndex: copyText (text, capacity, wahModeNames[wahModeOf (storedValue (modeIndex))]); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

float MorFX_Wah::parseParameterText (int index, const char* text) const
{
    if (index == rateIndex && storedValue (syncIndex) > 0.5f)
        return parseSweepDivision (text);
    if (index == depthIndex || index == trackingIndex)
        return parseBipolarPercent (text);
    // The 2.9 has to match the factor in wahModeOf, so that a name reads back as its own mode.
    if (index == modeIndex)
        return readTableName (text, wahModeNames, 2.9f, 3, storedValue (modeIndex));
    return MorFX::parseParameterText (index, text);
}

// ---------------------------------------------------------------------------------------------------------

MorFX_TalkBox::MorFX_TalkBox()
    : MorFX (readingShownTexts (mixSyncRateDepthTable ("TalkBox", { nullptr, nullptr, nullptr, nullptr, "Vowel",
                                                                    "Env Mod", "Env Att", "Env Rel" }),
                                { 4 }))
{
    applyStoredParameters();
}

void MorFX_TalkBox::prepare()
{
    const float rate = sampleRate;
    sampleTime = twoPi / rate; // the talk box's coefficients are in radians per frame
    phase = envelopeSum = envelope = 0.0f;
    for (auto& pair : pairs)
    {
        for (auto& c : pair.channels)
            c = Channel {};
        pair.c1Step = pair.c2Step = 0.0f;
    }
    clock.restart();
    follower = followerCoefficient (0.05f, rate, controlStep);
    // The resonators' ringing (a time constant of 15 ms at the path's lowest formant) has died away by 50 dB in
    // the warm-up.
    handover.setRate (rate, 0.09f, 0.05f);
}

void MorFX_TalkBox::applyParameter (int index)
{
    const float v = storedValue (index);
    // Gives fine control around the centre: v = 0.6 yields 0.1, v = 0.75 about 1.56 and v = 1 the
    // full 12.5.
    const auto cube = [] (float x) { return 100.0f * x * x * x; };
    switch (index)
    {
        case mixIndex: mix = v; break;
        case syncIndex: sync = v > 0.5f; break;
        case rateIndex:
            freeStep = 10.0f * rateLawHz (unitValue (v)) * sampleTime;
            syncBasis = 2.0f * syncDivisionFactor (v);
            break;
        case depthIndex: depth = cube (v - 0.5f); break;
        case vowelIndex: vowel = 16.0f * v; break;
        case envModIndex: envMod = cube (v - 0.5f); break;
        case attackIndex:
        case releaseIndex:
        {
            // Higher v is slower. Applied once per control step, this gives a time constant of 32
            // / (2 pi (125 u u + 1)) seconds at any rate: about 40 ms at v = 0 and 5.1 s at v = 1.
            const float u = 1.0f - v;
            (index == attackIndex ? attack : release) = 1.0f - std::exp (-(u * u * 125.0f + 1.0f) * sampleTime);
            break;
        }
        default: break;
    }
}

void MorFX_TalkBox::controlUpdate() noexcept
{
    envelope += (envelopeSum - envelope) * (envelopeSum > envelope ? attack : release);
    envelopeSum = 0.0f;
    phase = wrapPhaseFrom (phase + step, -1.0f, 2.0f);
    const float tri = std::fabs (phase);
    depthNow += (depth - depthNow) * follower;
    // The 2.3 nearly cancels ln 0.1, so in silence Env Mod leaves the vowel in place; an envelope
    // of 0.9 gives 2.3.
    const float envelopeTerm = std::log (envelope + 0.1f) + 2.3f;
    auto& current = pairs[live];
    auto& next = pairs[1 - live];
    // Distance in path segments at the present loudness, so the same Env Mod change counts for
    // more on a louder input.
    const float move = std::fabs (vowel - current.vowel) + std::fabs ((envMod - current.envMod) * envelopeTerm);
    // During a handover neither branch is taken: new settings wait and are then compared with the
    // pair that has become live.
    if (! handover.isActive() && move <= largestGlidedMove)
    {
        current.envMod = envMod;
        current.vowel = vowel;
    }
    else if (! handover.isActive() && move > largestGlidedMove)
    {
        // The copy includes the filter states, so the second pair starts from the same ringing;
        // settleFormants then puts its formants at the new place at once.
        next = current;
        next.envMod = envMod;
        next.vowel = vowel;
        next.settleFormants = true;
        handover.start();
    }
    // The incoming pair is steered last, because each call overwrites formant1 and formant2, which
    // report the place being headed for.
    steer (current, envelopeTerm, tri);
    if (handover.isActive())
        steer (next, envelopeTerm, tri);
}

void MorFX_TalkBox::steer (FormantPair& pair, float envelopeTerm, float tri) noexcept
{
    float m = envelopeTerm * pair.envMod + tri * depthNow + pair.vowel;
    // Onto the path's eighteen segments, however far the envelope throws it.
    m = std::isfinite (m) ? std::fmod (m, 18.0f) : 0.0f;
    // For example, -1.5 becomes 16.5, half way from point 16 to 17: 375 Hz and 725 Hz.
    if (m < 0.0f)
        m += 18.0f;
    // A tiny negative m can round to exactly 18 above; the limit keeps s + 1 inside the table, and
    // f = 1 lands on the last point.
    const int s = std::clamp (static_cast<int> (m), 0, 17);
    const float f = m - static_cast<float> (s);
    formant1 = vowelPath[s][0] + (vowelPath[s + 1][0] - vowelPath[s][0]) * f;
    formant2 = vowelPath[s][1] + (vowelPath[s + 1][1] - vowelPath[s][1]) * f;
    if (pair.settleFormants)
    {
        pair.settleFormants = false;
        pair.formant1Now = formant1;
        pair.formant2Now = formant2;
    }
    pair.formant1Now += (formant1 - pair.formant1Now) * follower;
    pair.formant2Now += (formant2 - pair.formant2Now) * follower;
    const float t1 = std::min (pair.formant1Now * sampleTime, largestWahCoefficient);
    const float t2 = std::min (pair.formant2Now * sampleTime, largestWahCoefficient);
    // Spreads the remaining distance over 32 frames, so the coefficient arrives as the next step
    // is due.
    pair.c1Step = (t1 - pair.c1) / static_cast<float> (controlStep);
    pair.c2Step = (t2 - pair.c2) / static_cast<float> (controlStep);
}

// Formant 1 (low-pass output) less formant 2's high-pass output, for one channel's input x.
float MorFX_TalkBox::formantFilter (Channel& c, float c1, float c2, float x) noexcept
{
    // Each band is updated from the low just computed, which keeps the loops stable at the light
    // damping of 0.07. h carries the input with its sign turned, so subtracting it adds the
    // high-pass part.
    c.low1 += c1 * c.band1;
    c.band1 -= c1 * (0.07f * c.band1 - x + c.low1);
    c.low2 += c2 * c.band2;
    const float h = 0.07f * c.band2 - x + c.low2;
    c.band2 -= c2 * h;
    return c.low1 - h;
}

void MorFX_TalkBox::render (float* frames, int count, double position, bool*)
{
    followTargets (blockSettles, count, { { &wet, 0.5f * mix }, { &dry, 1.0f - mix * mix } }, {});
    // Done before the clock runs, so that the first control update finds no distance to travel and
    // starts no handover.
    if (blockSettles)
    {
        auto& current = pairs[live];
        current.settleFormants = true;
        current.envMod = envMod;
        current.vowel = vowel;
        handover.reset();
        depthNow = depth;
    }
    if (sync)
    {
        const float factor = syncDivisionFactor (storedValue (rateIndex));
        step = syncBasis * 32.0f * static_cast<float> (beatsPerSample (samplesPerBeat()));
        // Song position 0 gives -0.5, a triangle value of 0.5; results above 1 are left for
        // controlUpdate to wrap.
        if (std::isfinite (position))
            phase = static_cast<float> (std::fmod (position * 2.0 * factor, 2.0)) - 0.5f;
    }
    else
        step = freeStep;

    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            const float ins[2] = { inL, inR };
            auto& current = pairs[live];
            current.c1 += current.c1Step;
            current.c2 += current.c2Step;
            float out[2];
            for (int ch = 0; ch < 2; ++ch)
                out[ch] = formantFilter (current.channels[ch], current.c1, current.c2, ins[ch]);
            if (handover.isActive())
            {
                auto& next = pairs[1 - live];
                next.c1 += next.c1Step;
                next.c2 += next.c2Step;
                bool finished = false;
                const float gain = handover.next (finished);
                for (int ch = 0; ch < 2; ++ch)
                    out[ch] += (formantFilter (next.channels[ch], next.c1, next.c2, ins[ch]) - out[ch]) * gain;
                // Switches after this frame is mixed; current is looked up for each frame, so the
                // next one plays the new pair.
                if (finished)
                    live = 1 - live;
            }
            for (int ch = 0; ch < 2; ++ch)
                frame[ch] = out[ch] * wet.value + ins[ch] * dry.value;
            envelopeSum += std::fabs (inL + inR);
            wet.advance();
            dry.advance();
        });
}

void MorFX_TalkBox::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    const double d = v;
    switch (index)
    {
        case rateIndex: formatSweepRate (text, capacity, v, storedValue (syncIndex) > 0.5f); break;
        case depthIndex:
        case envModIndex: writeText (text, capacity, "%+.0f %%", shownNumber (200.0 * d - 100.0, 0)); break;
        case vowelIndex: copyText (text, capacity, vowelNames[std::max (0, clampedTableIndex (v, 8.9f, 9))]); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

float MorFX_TalkBox::parseParameterText (int index, const char* text) const
{
    if (index == rateIndex && storedValue (syncIndex) > 0.5f)
        return parseSweepDivision (text);
    if (index == depthIndex || index == envModIndex)
        return parseBipolarPercent (text);
    return MorFX::parseParameterText (index, text);
}
