/*
 * Runs seven feedback delay lines in parallel, excites them with the mono sum of the input and
 * mixes their damped outputs back over the dry signal. A parameter change is turned at once into
 * periods in frames, log gains per frame and filter coefficients, which depend on the sample rate.
 * At the start of each block render combines these with the held key into a read position and a
 * loop gain for each line, then runs the sample loop. The lines share one writer that moves down,
 * so older samples lie above it. prepare has to size the lines before render can index them.
 */
#include "dsp/effects/resonant/MorFX_Resonators.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/NoteNames.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/ShownTextReading.h"
#include "dsp/effects/TailRule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// At 0.5 the product 3.45 truncates to 3, which gives 4 bands; the top setting gives 7.
int bandsOf (float v) noexcept
{
    return std::clamp (1 + static_cast<int> (6.9f * unitValue (v)), 1, 7);
}

int rootStepOf (float v) noexcept
{
    return std::clamp (static_cast<int> (std::floor (72.9f * unitValue (v))), 0, 72);
}

// In dB per second, falling as the value rises: about 992 at 0 and 0.1 at 1.
float decayRate (float v) noexcept
{
    return std::exp (6.9f - 9.2f * unitValue (v));
}

// The threshold sits just above the middle, so the centre setting of 0.5 counts as fixed.
bool tracksKeys (float v) noexcept
{
    return v > 0.505f;
}

// A key pitch at or below this means that no key is held.
constexpr float noKeyPitch = -9.0f;
} // namespace

MorFX_Resonators::MorFX_Resonators()
    : MorFX (readingShownTexts ({ { kindMix, kindPercent, kindRate, kindDepth, kindPercent, kindPercent, kindFeedback,
                                    kindPercent, kindHfDamp, kindPercent, kindPercent, kindPercent },
                                  { 0.5f, 0.0f, 0.5f, 0.5f } },
                                { 3, 5 }))
{
    applyStoredParameters();
}

// Only the pointer is kept and render reads through it each block, so the pitch must outlive its
// use here; null means there is no key source.
void MorFX_Resonators::setKeyTrackSource (const float* keyPitch)
{
    keyTrack = keyPitch;
}

void MorFX_Resonators::prepare()
{
    const float rate = sampleRate;
    writeIndex = 0;
    low = 0.0f;
    for (auto& d : damping)
        d = 0.0f;
    // 32 ms holds the lowest untracked period: root step 0 at the lowest detune is about 31.8 Hz,
    // or 31.5 ms.
    const int n = std::max (16, static_cast<int> (rate * 0.032f));
    for (auto& line : lines)
    {
        if (line.size() != static_cast<std::size_t> (n) + 2)
            line.assign (static_cast<std::size_t> (n) + 2, 0.0f);
        else
            std::fill (line.begin(), line.end(), 0.0f);
    }
    length = n;
}

// Fills all seven periods whatever the band count, because the octave folding in render tests the
// last one. They never grow with k, so the first is the longest and the last the shortest.
void MorFX_Resonators::tune() noexcept
{
    const float root = static_cast<float> (rootStepOf (storedValue (rootIndex)));
    const float detune = storedValue (detuneIndex);
    const float s = storedValue (spacingIndex);
    // Root step 0 with detune at its middle gives -45 semitones from 440 Hz, about 32.7 Hz.
    const float f0 = 440.0f * std::exp ((root + detune - 45.5f) * 0.057762265f);
    const float m = std::exp (-0.12836047f * s);
    const bool scale = s > 0.9f, major = s > 0.95f;
    period[0] = sampleRate / f0;
    for (int k = 1; k < resonatorCount; ++k)
    {
        period[k] = period[k - 1] * m;
        // Lengthening a period by this factor narrows that step by a semitone. Each period builds
        // on the one before, so the later notes move along with it.
        if (scale && ((major && k == 3) || (! major && (k == 2 || k == 5))))
            period[k] *= 1.059463f;
    }
}

void MorFX_Resonators::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: mix = v; break;
        case bandsIndex: bands = bandsOf (v); break;
        case rootIndex:
        case detuneIndex:
        case spacingIndex: tune(); break;
        case decayIndex:
            // Converts dB per second into a natural log gain per frame, so that multiplying by a
            // period gives the loss of one pass.
            logGain = -0.05f * decayRate (v) * 2.3025851f / sampleRate;
            // A longer decay piles up more passes, so the input is fed in more softly: about 0.18
            // at 0, down to 0.02 at 1.
            inputGain = std::exp (-2.2f * v - 1.693f);
            break;
        case lowEqIndex: lowCoefficient = std::min (12000.0f * v * v / sampleRate, 1.0f); break;
        // Higher settings damp less: at 48 kHz the coefficient runs from about 0.19 to nearly 1,
        // where the filter passes the line almost unchanged.
        case hfDampIndex: hfCoefficient = 1.0f - std::exp (-(300000.0f * v * v * v + 10000.0f) / sampleRate); break;
        case widthIndex: width = v; break;
        case keyReleaseIndex:
        {
            tracking = tracksKeys (v);
            // The fourth power makes the release equal on both sides of the middle and zero at it,
            // so tracking and fixed modes share one range.
            const float o = v - 0.5f;
            release = 0.04f * o * o * o * o;
            break;
        }
        default: break;
    }
}

void MorFX_Resonators::render (float* frames, int count, double, bool* silent)
{
    const bool firstBlock = blockSettles;
    followTargets (blockSettles, count,
                   { { &mixNow, mix }, { &inputGainNow, inputGain }, { &lowNow, lowCoefficient }, { &widthNow, width } },
                   {});

    const bool keyHeld = keyTrack != nullptr && *keyTrack > noKeyPitch;
    // The extra release applies whenever a key source exists and no key is held, even with
    // tracking off.
    const float gainPerFrame = logGain - (keyTrack != nullptr && ! keyHeld ? release : 0.0f);
    // With tracking on but no key held, the last scale stays, so the ring dies away at the pitch
    // of the released note.
    if (! tracking)
        periodScale = 1.0f;
    else if (keyHeld && std::isfinite (*keyTrack))
    {
        // The held note's period scale, folded by octaves until the whole bank fits the lines.
        float g = 32.0f * std::exp (-std::clamp (*keyTrack, -9.0f, 12.0f));
        // Doubling or halving shifts the whole bank by octaves and keeps its intervals. With 1536
        // frames and a first period of 1000, a scale of 4 halves to 2 and then to 1. The step
        // limit ends the loops even if a period cannot be brought into range.
        for (int i = 0; i < 64 && g * period[resonatorCount - 1] < 2.0f; ++i)
            g *= 2.0f;
        for (int i = 0; i < 64 && g * period[0] > static_cast<float> (length); ++i)
            g *= 0.5f;
        periodScale = g;
    }
    for (int k = 0; k < resonatorCount; ++k)
    {
        const float scaled = period[k] * periodScale;
        // Held inside the line: at least one frame behind the writer, at most its length.
        const int delay = std::clamp (static_cast<int> (scaled + 0.5f), 1, length - 1);
        readIndex[k] = writeIndex + delay;
        if (readIndex[k] > length - 1)
            readIndex[k] -= length;
        // Scaling the loss by the period gives each resonator the same decay in time. At 60 dB/s
        // and 48 kHz, a 480-frame period loses 0.6 dB per pass, a gain of about 0.933.
        const float target = std::exp (gainPerFrame * scaled);
        if (firstBlock)
            loopGain[k] = target;
        loopGainStep[k] = (target - loopGain[k]) / static_cast<float> (count);
    }
    const int n = bands;

    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float inL = boundedInput (frame[0]);
        const float inR = boundedInput (frame[1]);
        // The tiny offset keeps the feedback loops from sinking into denormal numbers, which are
        // slow to compute, once the input stops.
        const float u = lowCutStep (low, inputGainNow.value * (inL + inR), lowNow.value, sampleTime) + 1.0e-8f;
        const float w = widthNow.value;
        // pan is the left share. Three bands at full width get 0, 0.5 and 1, so the lowest sits on
        // the right; a single band stays central and avoids dividing by zero.
        float pan = n >= 2 ? 0.5f - 0.5f * w : 0.5f;
        const float panStep = n >= 2 ? w / static_cast<float> (n - 1) : 0.0f;
        float leftSum = 0.0f, rightSum = 0.0f;
        for (int j = 0; j < n; ++j)
        {
            float* line = lines[j].data();
            // The damped sample is both the output and the feedback, so highs fade faster with
            // each pass and the fresh input is heard only after the delay.
            damping[j] += (line[readIndex[j]] - damping[j]) * hfCoefficient;
            line[writeIndex] = damping[j] * loopGain[j] + ((j & 1) == 0 ? u : -u);
            loopGain[j] += loopGainStep[j];
            // The reader steps down with the writer, which keeps the delay constant through the
            // block.
            if (--readIndex[j] < 0)
                readIndex[j] = length - 1;
            leftSum += damping[j] * pan;
            rightSum += damping[j] * (1.0f - pan);
            pan += panStep;
        }
        // Idle lines are fed silence and keep their readers in step, so old ringing is overwritten
        // before a band is switched back in.
        for (int j = n; j < resonatorCount; ++j)
        {
            lines[j][static_cast<std::size_t> (writeIndex)] = 0.0f;
            if (--readIndex[j] < 0)
                readIndex[j] = length - 1;
        }
        if (--writeIndex < 0)
            writeIndex = length - 1;
        frame[0] = inL + (leftSum - inL) * mixNow.value;
        frame[1] = inR + (rightSum - inR) * mixNow.value;
        mixNow.advance();
        inputGainNow.advance();
        lowNow.advance();
        widthNow.advance();
    }

    // At the slowest decay, 60 dB takes ten minutes, so the tail has to be extended while the bank
    // still sounds.
    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}

void MorFX_Resonators::getParameterName (int index, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case effectNameIndex: copyText (text, capacity, "Tuned Resonators"); break;
        case bandsIndex: copyText (text, capacity, "Bands"); break;
        case rootIndex: copyText (text, capacity, "Root"); break;
        case detuneIndex: copyText (text, capacity, "Detune"); break;
        case spacingIndex: copyText (text, capacity, "Spacing"); break;
        case decayIndex: copyText (text, capacity, "Decay"); break;
        case lowEqIndex: copyText (text, capacity, "Low EQ"); break;
        case hfDampIndex: copyText (text, capacity, "HF Damp"); break;
        case widthIndex: copyText (text, capacity, "Width"); break;
        // Named only where keys can be tracked; without a key-track source the text is empty (never left as
        // the caller's buffer held it).
        case keyReleaseIndex: copyText (text, capacity, keyTrack != nullptr ? "Key/Rel" : ""); break;
        default: MorFX::getParameterName (index, text, capacity); break;
    }
}

void MorFX_Resonators::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    const double d = v;
    switch (index)
    {
        case bandsIndex: writeText (text, capacity, "%d", bandsOf (v)); break;
        case rootIndex: formatNoteName (text, capacity, 24 + rootStepOf (v), false); break;
        case detuneIndex: writeText (text, capacity, "%+.0f cent", shownNumber (100.0 * d - 50.0, 0)); break;
        case spacingIndex:
            if (v > 0.9f)
                copyText (text, capacity, v > 0.95f ? "Major" : "Minor");
            else
                writeText (text, capacity, "%.0f cent", 222.22 * d);
            break;
        case decayIndex:
            // Shows the stored setting and ignores the value passed in.
            writeText (text, capacity, "%.1f dB/s", static_cast<double> (decayRate (storedValue (decayIndex))));
            break;
        case keyReleaseIndex:
            writeText (text, capacity, "%.0f %s", 199.8 * std::fabs (d - 0.5),
                       tracksKeys (storedValue (keyReleaseIndex)) ? "Trk" : "Fix");
            break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

float MorFX_Resonators::parseParameterText (int index, const char* text) const
{
    float x = 0.0f;
    float result = 0.0f;
    switch (index)
    {
        case bandsIndex:
        case detuneIndex:
            if (! readTextNumber (text, x))
                return 0.0f;
            // The inverse of the display: "+25 cent" gives 0.75.
            result = index == bandsIndex ? (x - 1.0f) / 6.9f : (x + 50.0f) / 100.0f;
            return unitValue (result);
        // The decay shows the rate in force, exp (6.9 - 9.2 v) dB/s.
        case decayIndex:
            if (! readTextNumber (text, x))
                return storedValue (decayIndex);
            // A rate of zero or less has no logarithm and maps to the slowest decay; 60 dB/s gives
            // about 0.305.
            return x > 0.0f ? unitValue ((6.9f - std::log (x)) / 9.2f) : 1.0f;
        // 199.8 |v - 0.5|, tracking keys ("Trk") above 0.505, else fixed ("Fix", read below the middle).
        case keyReleaseIndex:
            if (! readTypedNumber (text, x))
                return storedValue (keyReleaseIndex);
            x = std::clamp (std::fabs (x) / 199.8f, 0.0f, 0.5f);
            // "50 Trk" gives about 0.75 and "50 Fix" about 0.25. The lower bound keeps "0 Trk"
            // just above the tracking threshold, where 0.5 would read as fixed.
            return typedTextHolds (text, "trk") ? std::max (0.5f + x, 0.50501f) : 0.5f - x;
        default: return MorFX::parseParameterText (index, text);
    }
}
