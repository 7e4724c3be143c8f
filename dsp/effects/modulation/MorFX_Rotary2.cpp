/*
 * Drives the mono input through a soft clipper and low-pass, splits it, and plays the upper band
 * through a resonant filter and two moving taps while the lower band pulses in level. Settings are
 * cooked in applyParameter; render derives the levels from them, hands most values to ramps and
 * glides, and then runs the frame loop. Every 16 frames controlUpdate turns both rotors, looks up
 * the horn's directivity and aims gains and delays for the frames that follow. The line must be
 * prepared before render uses it, and tailEnded keeps the horn turning in silence.
 */
#include "dsp/effects/modulation/RotaryFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>

namespace
{
// The horn's directivity, indexed by its phase (16 units a revolution; the 17th entry repeats the first).
constexpr float directivity[17] = { 0.31f, 0.28f, 0.32f, 0.13f, 0.05f, 0.24f, 0.5f,  0.77f, 0.97f,
                                    0.67f, 0.33f, 0.28f, 0.21f, 0.28f, 0.16f, 0.38f, 0.31f };
constexpr const char* rotary2SpeedNames[] = { "Slow", "Slow", "Stop", "Fast", "Fast" };
constexpr float largestRotorCoefficient = 0.9f;

int rotary2SpeedOf (float v) noexcept
{
    // Five zones about 0.204 wide share three speeds, with Stop in the middle: 0.5 gives 2.45 and
    // thus index 2. The factor 4.9 keeps a setting of 1 at index 4.
    return std::clamp (static_cast<int> (4.9f * unitValue (v)), 0, 4);
}

float directivityAt (int index, float fraction) noexcept
{
    // The index may be at most 15, since the entry after it is read too. The repeated 17th entry
    // makes the curve close at the end of a revolution.
    return directivity[index] + (directivity[index + 1] - directivity[index]) * fraction;
}

inline float triangle (float x) noexcept
{
    // For phases from 0 to 1 this peaks at 0.5 in the middle and is 0 at both ends, so a wrapping
    // phase makes no jump.
    return x <= 0.5f ? x : 1.0f - x;
}
} // namespace

MorFX_Rotary2::MorFX_Rotary2()
    : MorFX (readingShownTexts ({ { kindMix, kindPercent, kindRate, kindDepth },
                                  { 0.5f, 0.0f, 0.5f, 0.5f },
                                  "Rotary Speaker 2",
                                  { "Mix", "", "Rate", "Drive", "Lo/Hi Mix", "Width", "Freq Mod", "Fast Spd",
                                    "Slow Spd", "Crossover", "Horn Reso", "Boost" } },
                                { 2, 7, 8, 9 }))
{
    applyStoredParameters();
    settleCounter = 2;
}

void MorFX_Rotary2::setKeyTrackSource (const float* keyPitch)
{
    // Only the pointer is kept, so the block has to stay valid while it is set here. With null,
    // afterChanges reports nothing.
    keyTrack = keyPitch;
}

float MorFX_Rotary2::modulationDepth() const noexcept
{
    // Rate picks Fast from 3 / 4.9, about 0.612, so the switch at 0.61 sits just below that point.
    // Under it the delay swings 15 % less.
    return storedValue (rateIndex) > 0.61f ? freqMod : 0.85f * freqMod;
}

void MorFX_Rotary2::prepare()
{
    const float rate = sampleRate;
    clock.restart();
    hornPhase = hornSpeed = drumPhase = drumSpeed = 0.0f;
    for (int k = 0; k < 2; ++k)
    {
        taps[k].reset();
        amp[k] = ampStep[k] = drumTargets[k] = drumGains[k] = 0.0f;
    }
    driveState = preBand = preLow = onePole = crossBand = crossLow = hornBand = hornLow = 0.0f;
    tailLength = static_cast<std::int32_t> (rate * 0.01f);
    hornAcceleration = 22000.0f / (rate * rate);
    drumAcceleration = 300.0f / (rate * rate);
    // About 18.6 frames at 44100 Hz. The second tap uses 1.25 times this, and even with full
    // modulation both stay far inside the 50 ms line.
    baseDelay = 1.0f + 0.0004f * rate;
    preCoefficient = std::min (20000.0f / rate, largestRotorCoefficient);
    onePoleCoefficient = std::min (1200.0f / rate, 1.0f);
    line.prepare (std::max (16, static_cast<int> (rate * 0.05f)));
    crossoverNow.setRate (10.0f * rate);
    dampingNow.setRate (10.0f * rate);
}

void MorFX_Rotary2::afterRate()
{
    // Takes the current depth at once, without the slow approach in controlUpdate.
    depthSmoothed = modulationDepth();
}

void MorFX_Rotary2::computeTargets() noexcept
{
    // Targets are phase per 16-frame step, and the factors already contain the division by the
    // sample rate. A horn revolution is 16 units, so 217.6 / 256 gives 0.85 turns a second at a
    // factor of 1. The drum's is 1 unit, so 22.72 / 16 gives 1.42 turns.
    switch (speedChoice)
    {
        case 0:
        case 1:
            hornTarget = 217.6f * slowFactor;
            drumTarget = 22.72f * slowFactor;
            break;
        case 2: hornTarget = drumTarget = 0.0f; break;
        default:
            hornTarget = 1669.12f * fastFactor;
            drumTarget = 92.32f * fastFactor;
            break;
    }
}

void MorFX_Rotary2::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: mix = v; break;
        case settleIndex: settleCounter = 2; break;
        case rateIndex:
            speedChoice = rotary2SpeedOf (v);
            computeTargets();
            break;
        case driveIndex:
            driveGain = 8.0f * v;
            driveBlend = (2.0f - v) * v;
            driveSmoothing = std::min ((5000.0f * v * v + 3160.0f) / sampleRate, 1.0f);
            break;
        case loHiIndex: loHi = 0.9f * v + 0.05f; break;
        // At 0.5 both sides become their average, at 0 (a setting near 0.77) they stay as they
        // are, and the lowest value, -0.15, pushes them further apart.
        case widthIndex: widthGain = 0.5f - 0.65f * v; break;
        case freqModIndex: freqMod = 0.00136f * sampleRate * v; break;
        case fastSpeedIndex:
            // The numerator runs from 0.25 to 1.75 and is 1 at the middle setting. It stays above
            // 0, so only Stop yields a target of exactly 0, which render tests for.
            fastFactor = (1.5f * v + 0.25f) / sampleRate;
            computeTargets();
            break;
        case slowSpeedIndex:
            slowFactor = (1.5f * v + 0.25f) / sampleRate;
            computeTargets();
            break;
        case crossoverIndex:
            // The coefficient grows fourfold over the range, as does the displayed frequency. The
            // cap takes hold at the top setting below a sample rate of about 26.7 kHz.
            crossover = std::min (std::exp (1.386f * v + 8.7f) / sampleRate, largestRotorCoefficient);
            break;
        case hornResoIndex: hornDamping = 0.6f - 0.35f * v; break;
        case boostIndex: boost = v; break;
        default: break;
    }
}

void MorFX_Rotary2::controlUpdate() noexcept
{
    // One hundredth per step is a time constant of about 1600 frames, so a change of depth does
    // not jerk the taps.
    depthSmoothed += (modulationDepth() - depthSmoothed) * 0.01f;

    accelerateRotor (hornSpeed, hornTarget, hornAcceleration);
    hornPhase = wrapPhase (hornPhase + hornSpeed, 16.0f);
    // Should the phase ever equal 16, the clamp gives index 15 with a fraction of 1, which reads
    // the repeated entry and not past the table.
    const int i = std::clamp (static_cast<int> (hornPhase), 0, 15);
    const float t = hornPhase - static_cast<float> (i);
    const float a1 = directivityAt (i, t);
    // The second side looks 3 of 16 units ahead, 67.5 degrees. At phase 7.5 the first side reads
    // 0.87 and the second 0.305, so the first is louder and its delay is lengthened more.
    const float a2 = directivityAt ((i + 3) % 16, t);
    const float gainTargets[2] = { (1.5f * a1 + 0.2f) * hornLevelNow.value, (1.5f * a2 + 0.2f) * hornLevelNow.value };
    const float delayTargets[2] = { a1 * depthSmoothed + baseDelay, a2 * depthSmoothed + 1.25f * baseDelay };
    for (int k = 0; k < 2; ++k)
    {
        ampStep[k] = (gainTargets[k] - amp[k]) / static_cast<float> (controlStep);
        line.aim (taps[k], delayTargets[k], controlStep);
    }

    accelerateRotor (drumSpeed, drumTarget, drumAcceleration);
    drumPhase = wrapPhase (drumPhase + drumSpeed, 1.0f);
    // The left side runs a third of a turn ahead of the right. Wrapping at 0.67 keeps the sum
    // between 0 and 1, as triangle needs.
    const float shifted = drumPhase + (drumPhase > 0.67f ? -0.67f : 0.33f);
    drumTargets[1] = 0.7f * drumLevel * triangle (drumPhase) + 0.05f;
    drumTargets[0] = 0.7f * drumLevel * triangle (shifted) + 0.05f;
}

// The value passes through its range twice per revolution: phases 3 and 11 both report 5.
void MorFX_Rotary2::afterChanges()
{
    // The engine's key-track block is its own writable pair of floats; the second one carries the horn's
    // position for whoever shows it.
    if (keyTrack != nullptr)
        const_cast<float*> (keyTrack)[1] = std::fmod (16.0f - hornPhase, 8.0f);
}

void MorFX_Rotary2::tailEnded (int count)
{
    // Silent and past the tail: the horn keeps turning, so that its reported position keeps moving.
    const float share = std::min (0.1f, static_cast<float> (count) / sampleRate);
    hornSpeed += share * (hornTarget - hornSpeed);
    // A long block can turn the horn more than once: at the top Fast speed and 44100 Hz, 4096
    // frames add almost 17 units. The fmod takes out whole revolutions first.
    hornPhase = wrapPhase (std::fmod (hornPhase + static_cast<float> (count) / controlStep * hornSpeed, 16.0f), 16.0f);
}

void MorFX_Rotary2::render (float* frames, int count, double, bool*)
{
    const float share = std::min (0.1f, static_cast<float> (count) / sampleRate);

    // With Mix at 0.5 and no boost the level is 1.125. The horn and drum shares follow loHi in
    // opposite directions; drumLevel needs no ramp, because drumGains approach their targets
    // slowly.
    const float level = (2.5f * boost + 1.5f) * (2.0f - mix) * mix;
    hornLevel = 0.333f * loHi * level;
    drumLevel = level * (1.0f - loHi);
    followTargets (blockSettles, count,
                   { { &dry, 1.0f - mix },
                     { &hornLevelNow, hornLevel },
                     { &driveGainNow, driveGain },
                     { &driveBlendNow, driveBlend },
                     { &widthNow, widthGain },
                     { &boostNow, boost } },
                   { { &crossoverNow, crossover }, { &dampingNow, hornDamping } });
    if (blockSettles)
    {
        depthSmoothed = modulationDepth();
    }
    if (settleCounter > 0)
    {
        --settleCounter;
        hornSpeed = hornTarget;
        drumSpeed = drumTarget;
        if (hornTarget == 0.0f)
        {
            // At these rest phases the two sides have nearly equal gains: the table reads about
            // 0.28 and 0.29, the drum's triangles 0.33 and 0.34.
            hornPhase = 2.2f;
            drumPhase = 0.33f;
        }
    }
    // Beyond 2.3 the horn heads forward for 16.1, not 16, because this approach by shares would
    // not get past 16 itself. Once wrapped near 0 it goes on to 2.2. The drift adds to whatever
    // speed is left from braking.
    if (hornTarget == 0.0f)
    {
        // Stopped rotors drift to their rest positions.
        hornPhase = wrapPhase (hornPhase + ((hornPhase > 2.3f ? 16.1f : 2.2f) - hornPhase) * share, 16.0f);
        drumPhase = wrapPhase (drumPhase + (0.33f - drumPhase) * share, 1.0f);
    }

    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            for (int k = 0; k < 2; ++k)
                drumGains[k] += (drumTargets[k] - drumGains[k]) * 0.001f;

            const float kx = crossoverNow.next();
            const float kc = 0.33f * kx;
            const float boostValue = boostNow.value;
            const float e = 2.0f * (inL + inR);
            float f = driveGainNow.value * e;
            // The cubic below has zero slope at 2 and reaches 1.333 there, so limiting its input
            // at 2 joins the curve without a corner.
            if (std::fabs (f) >= 2.0f)
                f = f > 0.0f ? 2.0f : -2.0f;
            // The state follows the difference between the shaped and the plain signal. A blend of
            // 0 therefore leaves x equal to e, and without boost a blend of 1 gives the shaped
            // signal, smoothed.
            driveState += ((f - f * f * f / 12.0f) - e - boostValue * e - driveState) * driveSmoothing;
            const float x = (driveState - boostValue * e) * driveBlendNow.value + e;

            const float preHigh = x + preBand + preLow;
            preBand -= preCoefficient * preHigh;
            preLow += preCoefficient * preBand;
            const float y = preLow;
            onePole += (y - onePole) * onePoleCoefficient;

            // The slow copy adds to the signal itself, so content well below about 190 Hz arrives
            // doubled and the rest nearly unchanged. Both are inverted, as preLow settles at minus
            // x.
            const float crossIn = onePole + y;
            const float high = crossIn - crossBand - crossLow;
            crossBand += kc * high;
            crossLow += kc * crossBand;

            // The horn filter's corner coefficient is about three times the crossover's and moves
            // with it. Less damping feeds back less of the band and makes the resonance stronger.
            const float hornIn = high + hornLow + dampingNow.next() * hornBand;
            hornBand -= kx * hornIn;
            hornLow += kx * hornBand;
            const float horn = hornBand;

            line.write (horn);
            const float t1 = line.read (taps[0]);
            const float t2 = line.read (taps[1]);
            line.advance (taps[0]);
            line.advance (taps[1]);

            // Each side also gets 0.4 of the other side's tap at the horn level, without the
            // directivity gain, so it does not fall silent while the horn points away.
            const float leak = 0.4f * hornLevelNow.value;
            const float sumL = (horn + t1) * amp[0] + crossLow * drumGains[0] + t2 * leak;
            const float sumR = (horn + t2) * amp[1] + crossLow * drumGains[1] + t1 * leak;
            const float spread = (sumR - sumL) * widthNow.value;
            frame[0] = inL * dry.value + sumL + spread;
            frame[1] = inR * dry.value + sumR - spread;
            dry.advance();
            // These ramps and dry must step once per frame to reach their targets over the block;
            // a ramp newly handed to followTargets belongs here too.
            for (auto* ramp : { &hornLevelNow, &driveGainNow, &driveBlendNow, &widthNow, &boostNow })
                ramp->advance();
            amp[0] += ampStep[0];
            amp[1] += ampStep[1];
        });
}

void MorFX_Rotary2::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    const double d = v;
    switch (index)
    {
        case rateIndex: copyText (text, capacity, rotary2SpeedNames[rotary2SpeedOf (v)]); break;
        case freqModIndex: writeText (text, capacity, "%+.0f %%", 100.0 * d); break;
        case fastSpeedIndex:
        // The text runs from -50 % to +50 % while the speed factor spans 0.25 to 1.75, so it shows
        // the knob's offset and not the change in speed.
        case slowSpeedIndex: writeText (text, capacity, "%+.0f %%", 100.0 * (d - 0.5)); break;
        case crossoverIndex: writeText (text, capacity, "%.0f Hz", std::exp (1.386 * d + 5.992)); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}
