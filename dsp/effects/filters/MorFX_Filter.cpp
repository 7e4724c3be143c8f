/*
 * Runs a ladder filter whose coefficients are refreshed at a slower control rate than the audio.
 * Settings arrive through applyParameter as targets; render takes them up by glides, fades or, in
 * a settling block, at once. Within the sample loop render gathers input energy, and controlUpdate
 * turns that energy or the key gate into an envelope, adds the LFO and leaves `stage` and
 * `feedback` for runLadder to use until the next control tick. Cutoff is carried as the logarithm
 * of a per-step coefficient, so modulation adds to it and the sample rate is part of it.
 */
#include "dsp/effects/filters/FilterFamily.h"

#include "dsp/common/Random.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/ShownTextReading.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/EffectConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const typeNames[MorFX_Filter::typeCount] = { "LP24", "LP18", "LP12", "LP6 ", "BP12", "HP12" };
const char* const envelopeModeNames[MorFX_Filter::envelopeModeCount] = { "Follow", "A-R", "A-S-R", "LFO Rate", "LFO+Env" };

// The mode, LFO rate, LFO depth, envelope mode and stereo texts show the settings in force; typed ones read by
// their names and numbers.
constexpr MorFX::TextLaw typeText { nullptr, [] (const char* text) {
                                       // The scale 5.9 is the one applyParameter and
                                       // getParameterDisplay use; the three must agree, or a typed
                                       // name would select a different type. The same holds for
                                       // 4.9 and the envelope modes.
                                       return readTableName (text, typeNames, 5.9f, MorFX_Filter::typeCount, nothingRead);
                                   } };
constexpr MorFX::TextLaw envelopeModeText { nullptr, [] (const char* text) {
                                               return readTableName (text, envelopeModeNames, 4.9f,
                                                                     MorFX_Filter::envelopeModeCount, nothingRead);
                                           } };
// exp (8.29832 v - 3) Hz.
constexpr MorFX::TextLaw lfoRateText { nullptr, [] (const char* text)
                                       {
                                           float hertz = 0.0f;
                                           if (! readTextNumber (text, hertz))
                                               return nothingRead;
                                           // Inverts the rate law: 1 Hz gives 3 / 8.29832 =
                                           // 0.3615, which applyParameter turns back into exp (0)
                                           // = 1 Hz. Zero and negative rates have no usable
                                           // logarithm and go to the bottom of the range.
                                           return hertz > 0.0f ? unitValue ((std::log (hertz) + 3.0f) / 8.29832f) : 0.0f;
                                       } };
// "S&H n%" below the middle, "Sine n%" from it on, n being the distance from it (100 % at either end).
constexpr MorFX::TextLaw lfoDepthText { nullptr, [] (const char* text)
                                        {
                                            float percent = 0.0f;
                                            if (! readTypedNumber (text, percent))
                                                return nothingRead;
                                            const float distance = unitValue (percent / 100.0f) * 0.5f;
                                            // "S&H 40%" gives 0.5 - 0.2 = 0.3 and "Sine 40%" gives
                                            // 0.7. The cap just below 0.5 keeps "S&H 0%" on the
                                            // sample-and-hold side, since 0.5 itself selects the
                                            // sine.
                                            return typedTextHolds (text, "s&h") ? std::min (0.5f - distance, 0.4999999f)
                                                                                : 0.5f + distance;
                                        } };
constexpr const char* stereoNames[] = { "Mono", "Stereo" };
constexpr MorFX::TextLaw stereoText { nullptr, [] (const char* text)
                                      {
                                          const int index = readNameIndex (text, stereoNames, 2);
                                          return index < 0 ? nothingRead : static_cast<float> (index);
                                      } };
constexpr float noKey = -9.0f;
// The filter's controls move once every 16 frames.
constexpr int controlFrames = 16;
// A new envelope mode moves the envelope's share of the cutoff and of the LFO rate over 40 ms. An Env Depth of
// +-60 % moves the cutoff of a loud tone by five octaves: over 10 ms that sweep still took the resonance across a
// held tone at 0.0026 beyond the steady sample step, over 40 ms at 0.0003 (within -60 dBFS). Nearer the ends
// of Env Depth the move spans the whole range and is heard as a sweep, as the envelope's own moves are.
constexpr float envelopeRouteSeconds = 0.04f;

// Keeps the sign, so the depth laws built on it are fine near the middle and steep at the ends: 32
// * cube (v - 0.5) runs from -4 to 4, and v = 0.8 gives 0.864.
float cube (float x) noexcept
{
    return x * x * x;
}
} // namespace

MorFX_Filter::MorFX_Filter()
    : MorFX (
        withTexts (readingShownTexts (mixRateDepthTable ("Vintage Filter",
                                                         { "Mix", "", "Cutoff", "Reso", "Mode", "LFO Rate", "LFO Depth",
                                                           "Env Depth", "Env Mode", "Attack", "Release", "Mode" }),
                                      { 2, 7 }),
                   { { typeParameter, &typeText },
                     { lfoRateParameter, &lfoRateText },
                     { lfoDepthParameter, &lfoDepthText },
                     { envModeParameter, &envelopeModeText },
                     { stereoParameter, &stereoText } }))
{
    // Called from this constructor's body so that virtual calls made on the way reach this class's
    // overrides, which a base constructor could not do.
    applyStoredParameters();
}

void MorFX_Filter::setKeyTrackSource (const float* keyPitch)
{
    // The release store pairs with the acquire load in render. render reads through the pointer in
    // each block while it is set, so the pitch it points to must outlive its use here; a null
    // pointer leaves the gate state as it is.
    keyTrackPitch.store (keyPitch, std::memory_order_release);
}

void MorFX_Filter::prepare()
{
    const float rate = sampleRate;
    logRate = std::log (rate);
    left.clear();
    right.clear();
    energy = envelope = sampleHold = lfoPhase = 0.0f;
    // With the counter at 1 the first frame runs controlUpdate, so the ladder does not start on
    // coefficients from an earlier run.
    controlCounter = 1;
    gateState = 1;
    mixNow.setRate (rate);
    typeFade.setRate (rate);
    typeFade.jumpTo (1.0f);
    stereoDip.setRate (rate);
    // These glides advance in controlUpdate, so their length counts control ticks, not frames: at
    // 48 kHz 1920 frames / 16 = 120 ticks.
    for (auto* glide : { &envelopeCutoffNow, &envelopeRateNow })
        glide->setLength (static_cast<int> (envelopeRouteSeconds * rate) / controlFrames);
}

void MorFX_Filter::afterRate()
{
    // The target contains the log of the sample rate; easing in from a value for another rate
    // would sound as a sweep that no setting asked for.
    cutoffSmoothed = cutoffTarget;
}

float MorFX_Filter::targetCutoff() const noexcept
{
    // The log of exp (6.9 v + 4) / rate: v = 0.5 at 48 kHz gives a coefficient of about 0.036 in
    // mono. Stereo adds ln 2, doubling it, because mono runs the ladder twice per frame and stereo
    // once; without it the mode switch would shift the cutoff.
    return 6.9f * storedValue (cutoffParameter) + 4.0f - logRate + (stereo ? 0.6931471f : 0.0f);
}

void MorFX_Filter::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case cutoffParameter: cutoffTarget = targetCutoff(); break;
        case resoParameter: resonance = 0.988f * v; break;
        case typeParameter: type = clampedTableIndex (v, 5.9f, typeCount); break;
        case lfoRateParameter:
            lfoHz = std::exp (8.29832f * v - 3.0f);
            // The constant is 16 * 2 pi, the phase in radians for one control tick. At 1 Hz and 48
            // kHz the step is 0.00209, so 3000 ticks make one cycle. It must change along with
            // controlFrames.
            lfoIncrement = lfoHz * 100.53096771240234f / sampleRate;
            break;
        case lfoDepthParameter:
            sampleAndHold = v < 0.5f;
            lfoDepth = 32.0f * cube (v - 0.5f);
            break;
        case envDepthParameter: envelopeDepth = 32.0f * cube (v - 0.5f); break;
        case envModeParameter: envelopeMode = clampedTableIndex (v, 4.9f, envelopeModeCount); break;
        // A higher setting is slower. controlUpdate applies the result once per tick: at 48 kHz
        // about 0.037 of the remaining distance at v = 0 and 0.00009 at v = 1.
        case attackParameter: attack = 1.0f - std::exp (-std::exp (7.5f - 6.0f * v) / sampleRate); break;
        case releaseParameter: release = 1.0f - std::exp (-std::exp (7.0f - 6.0f * v) / sampleRate); break;
        case stereoParameter:
            stereo = v > 0.5f;
            // The stereo flag is part of the cutoff law, so the target has to be worked out again
            // here.
            cutoffTarget = targetCutoff();
            break;
        default: break;
    }
}

float MorFX_Filter::runLadder (Ladder& s, float x, float offset, float typeShare) const noexcept
{
    // The curve t - t^3 / 12 is flat at t = 2, where it reaches 1.333. Past that point it would
    // bend back and reverse the feedback, so t is held at +-2, which makes a smooth saturation.
    float t = s.y4 + offset;
    if (std::fabs (t) >= 2.0f)
        t = t > 0.0f ? 2.0f : -2.0f;
    const float u = stage;
    const float x0 = x - (t - 0.083333f * t * t * t) * feedback * 1.0576f;
    // A trapezoidal one-pole: it adds the new and the old input of the stage and settles where
    // output equals input. The later stages read the old outputs of the stage before from `s`, so
    // the state may be written back only after y4 is known.
    const float y1 = s.y1 + u * (x0 + s.x0 - 2.0f * s.y1);
    const float y2 = s.y2 + u * (s.y1 + y1 - 2.0f * s.y2);
    const float y3 = s.y3 + u * (s.y2 + y2 - 2.0f * s.y3);
    const float y4 = s.y4 + u * (s.y3 + y3 - 2.0f * s.y4);
    s.x0 = x0;
    s.y1 = y1;
    s.y2 = y2;
    s.y3 = y3;
    s.y4 = y4;
    // On a steady input the four stages settle to the same value, so both differences vanish,
    // which gives the band-pass and high-pass taps.
    s.band = y4 - y2;
    s.high = y1 - x0;
    if (typeShare >= 1.0f)
        return tap (s, typeInUse);
    // A new type cross-fades from the old tap to the new one.
    const float before = tap (s, typeBefore);
    return before + (tap (s, typeInUse) - before) * typeShare;
}

float MorFX_Filter::tap (const Ladder& s, int tapType) noexcept
{
    // The case order must follow typeNames, since the same index picks the name and the tap.
    switch (tapType)
    {
        case 0: return s.y4;
        case 1: return s.y3;
        case 2: return s.y2;
        case 3: return s.y1;
        case 4: return s.band;
        default: return s.high;
    }
}

void MorFX_Filter::controlUpdate() noexcept
{
    cutoffSmoothed += (cutoffTarget - cutoffSmoothed) * 0.01f;
    envelopeDepthSmoothed += (envelopeDepth - envelopeDepthSmoothed) * 0.01f;
    resonanceSmoothed += (blockResonance - resonanceSmoothed) * 0.05f;
    // energy sums the squares of both channels, after the input gain of 4, since the last tick. A
    // constant 0.25 on both sides gives 32 over 16 frames and a level of ln 33 = 3.5; silence
    // gives 0.
    const float level = std::log (energy + 1.0f);
    float increment = lfoIncrement;
    // The envelope speeds the LFO up from its rate at the level 1 (in the LFO modes) and moves the cutoff (in
    // every mode but LFO Rate), each by a share that glides when the mode changes.
    if (const float rateShare = envelopeRateNow.next(); rateShare > 0.0f)
        increment *= std::exp (rateShare * (std::fabs (envelopeDepthSmoothed) * (envelope - 1.0f)));
    switch (envelopeMode)
    {
        case 1:
            // Attack-release: the envelope heads for 2 but turns to release on passing 1.5, even
            // with the key still down. Aiming above the turning point lets it get there in finite
            // time. A new attack needs the gate to go through 2 and back to 0 in render.
            if (gateState == 0)
            {
                envelope += (2.0f - envelope) * attack;
                if (envelope > 1.5f)
                    gateState = 1;
            }
            else
                envelope -= envelope * release;
            break;
        case 2:
            // Attack-sustain-release: the envelope stays near 2 while the gate is 0 and falls in
            // the other two states.
            if (gateState == 0)
                envelope += (2.0f - envelope) * attack;
            else
                envelope += (1.0e-8f - envelope) * release;
            break;
        default: envelope += (level - envelope) * (level > envelope ? attack : release); break;
    }
    energy = 0.0f;
    const float offset = envelope * envelopeDepthSmoothed * envelopeCutoffNow.next();
    lfoPhase += increment;
    if (lfoPhase > twoPi)
    {
        // A fast LFO sped up by the envelope can pass several cycles in one tick, so the remainder
        // is taken instead of subtracting one turn.
        lfoPhase = std::fmod (lfoPhase, twoPi);
        const float magnitude = randomUnipolar();
        // Successive held values alternate in sign, so each new step crosses zero whatever its
        // random size.
        sampleHold = sampleHold < 0.0f ? magnitude : -magnitude;
    }
    const float lfo = sampleAndHold ? sampleHold : std::sin (lfoPhase);
    // The sum is made in the log domain, so the LFO and the envelope multiply the cutoff. The
    // ceiling, 0.5 or 0.85, keeps `stage` below 1: 0.85 gives 0.85 + 0.102 = 0.952.
    const float b = std::min (std::exp (lfo * lfoDepth + cutoffSmoothed + offset), ceiling);
    stage = b + 0.8f * b * (1.0f - b);
    const float c = (b - 0.366f) * (b - 0.366f);
    // The resonance is scaled with the cutoff: at full resonance the factor is about 3.8 near b =
    // 0 and 1.32 at b = 0.5.
    feedback = ((20.0f * c + 7.0f) * c + 2.5f) * (1.0f - b) * resonanceSmoothed;
}

void MorFX_Filter::render (float* frames, int count, double, bool*)
{
    // With the input playing, full Reso reaches 0.988 + 0.012 = 1; in silence it falls back to
    // 0.988, so the feedback is slightly weaker while the filter rings out.
    blockResonance = inputSilent ? resonance : resonance + 0.012f;
    if (blockSettles)
    {
        mixNow.jumpTo (mix);
        cutoffSmoothed = cutoffTarget;
        envelopeDepthSmoothed = envelopeDepth;
        resonanceSmoothed = blockResonance;
        typeBefore = typeInUse = type;
        typeFade.jumpTo (1.0f);
        stereoInUse = stereo;
        stereoDip.reset();
        envelopeCutoffNow.jumpTo (envelopeCutoffShare());
        envelopeRateNow.jumpTo (envelopeRateShare());
    }
    else
    {
        mixNow.moveTo (mix);
        envelopeCutoffNow.moveTo (envelopeCutoffShare());
        envelopeRateNow.moveTo (envelopeRateShare());
        // A type chosen during a fade waits: it still differs from typeInUse at a later block and
        // is taken up once the fade has ended. Swapping the taps halfway would make a jump.
        if (type != typeInUse && ! typeFade.isGliding())
        {
            typeBefore = typeInUse;
            typeInUse = type;
            typeFade.jumpTo (0.0f);
            typeFade.moveTo (1.0f);
        }
    }

    if (const float* pitch = keyTrackPitch.load (std::memory_order_acquire))
    {
        // State 2 means no key is down, 0 attack and 1 release. An attack starts only from 2, so a
        // key that follows another with no empty block between them does not restart the envelope.
        if (*pitch < noKey)
            gateState = 2;
        else if (gateState == 2)
            gateState = 0;
    }
    ceiling = stereoInUse ? 0.85f : 0.5f;
    if (! stereoInUse)
        right.clear();

    // A ladder that a hostile input or setting has driven off (non-finite) starts again from rest.
    if (! std::isfinite (left.y4) || ! std::isfinite (right.y4))
    {
        left.clear();
        right.clear();
    }
    // The envelope feeds back into itself, so a non-finite value would never leave by itself and
    // would spoil the cutoff at each tick.
    if (! std::isfinite (envelope))
        envelope = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        // The counter runs on across blocks, so ticks stay 16 frames apart whatever the block
        // size.
        if (--controlCounter <= 0)
        {
            controlCounter = controlFrames;
            controlUpdate();
        }
        // A new stereo mode: the filtered signal fades out, the mode changes and the filtered signal fades in.
        bool switchNow = false;
        const float dip = stereoDip.next (stereo != stereoInUse, switchNow);
        if (switchNow)
        {
            stereoInUse = stereo;
            ceiling = stereoInUse ? 0.85f : 0.5f;
            // The right ladder stands idle in mono, so it enters stereo from rest.
            right.clear();
        }
        const float typeShare = typeFade.next();
        float* frame = frames + 2 * i;
        const float m = mixNow.next();
        // The factor 0.25 undoes the input gain of 4, which drives the ladder harder into its
        // saturation. The dip touches the filtered part only, so the dry part carries on through a
        // stereo switch.
        const float wet = 0.25f * m * dip, dry = 0.25f - 0.25f * m;
        const float xL = 4.0f * boundedInput (frame[0]);
        const float xR = 4.0f * boundedInput (frame[1]);
        energy += xL * xL + xR * xR;
        if (stereoInUse)
        {
            const float l = runLadder (left, xL, 1.0e-8f, typeShare);
            const float r = runLadder (right, xR, 1.0e-8f, typeShare);
            frame[0] = wet * l + dry * xL;
            frame[1] = wet * r + dry * xR;
        }
        else
        {
            // The first of two steps on the same input; its output is dropped because the step is
            // needed only to advance the ladder at twice the frame rate.
            runLadder (left, xL, 1.0e-8f, typeShare);
            const float l = runLadder (left, xL, 0.0f, typeShare);
            frame[0] = wet * l + dry * xL;
            frame[1] = wet * l + dry * xR;
        }
    }
    // Ends the long decay of the envelope before it reaches denormal values.
    if (envelope < 1.0e-8f)
        envelope = 0.0f;
}

void MorFX_Filter::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case cutoffParameter:
            // The two constants differ by about ln 1000, so both forms agree at the changeover: v
            // = 0.5 gives 969 Hz or 0.97 kHz.
            if (v < 0.5)
                writeText (text, capacity, "%.1f Hz", std::exp (6.9 * v + 3.426));
            else
                writeText (text, capacity, "%.2f kHz", std::exp (6.9 * v - 3.481));
            break;
        // These show the setting in force (the stored value), whatever value is passed.
        case typeParameter:
            copyText (text, capacity, typeNames[clampedTableIndex (storedValue (typeParameter), 5.9f, typeCount)]);
            break;
        case lfoRateParameter:
            writeText (text, capacity, "%.2f Hz", std::exp (8.29832 * storedValue (lfoRateParameter) - 3.0));
            break;
        case lfoDepthParameter:
            writeText (text, capacity, "%s %.0f%%", storedValue (lfoDepthParameter) < 0.5f ? "S&H" : "Sine",
                       std::fabs (200.0 * v - 100.0));
            break;
        case envDepthParameter: writeText (text, capacity, "%.0f %%", 200.0 * v - 100.0); break;
        case envModeParameter:
            copyText (text, capacity,
                      envelopeModeNames[clampedTableIndex (storedValue (envModeParameter), 4.9f, envelopeModeCount)]);
            break;
        case stereoParameter:
            copyText (text, capacity, storedValue (stereoParameter) > 0.5f ? "Stereo" : "Mono");
            break;
        default: writePercent (text, capacity, v); break;
    }
}
