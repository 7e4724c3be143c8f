/*
 * Sums the input to mono, splits it into a low band under slowly pulsing gains and a phase-swept
 * upper band, and mixes both back over the dry signal. applyParameter cooks the settings into
 * coefficients, speed factors and rotor targets, and render ramps or glides most of them toward
 * those values. Every 32 frames controlUpdate turns both rotors and derives per-frame increments,
 * which the frame loop only has to add. prepare must size the Doppler line before render can use
 * it. Once the tail has ended, tailEnded keeps the horn turning.
 */
#include "dsp/effects/modulation/RotaryFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"
#include "dsp/effects/modulation/PhaserFamily.h"
#include "dsp/effects/EffectConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.1415927f;
constexpr const char* speedNames[] = { "Stop", "Slow", "Fast" };

int speedOf (float v) noexcept
{
    // With 2.9 instead of 3 a setting of 1 still lands on index 2 before the clamp. The steps lie
    // near 0.345 and 0.69, so 0.5 gives 1.45 and thus "Slow".
    return std::clamp (static_cast<int> (2.9f * unitValue (v)), 0, 2);
}

// The two-integrator filters' coefficient, held at 1 where they stay stable (low rates, top settings).
float filterCoefficient (float v, float rate) noexcept
{
    // The corner runs from 200 to 2600 Hz along a square law. At 44100 Hz a setting of 0.5 means
    // 800 Hz and a coefficient of about 0.114; the cap only acts at sample rates below about 16.3
    // kHz.
    return std::min (twoPi * (2400.0f * v * v + 200.0f) / rate, 1.0f);
}
} // namespace

MorFX_Rotary::MorFX_Rotary()
    : MorFX (readingShownTexts (
        { { kindMix, kindPercent, kindRate, kindDepth },
          { 0.5f, 0.0f, 0.5f, 0.5f },
          "Rotary",
          { "Mix", "", "Rate", "Dirt", "Lo/Hi", "Width", "Hi Spd", "Lo Spd", "Hi Acc", "Lo Acc", "Tone", "" } },
        { 2, 4, 5, 6, 7, 8, 10 }))
{
    applyStoredParameters();
    settleCounter = 2;
}

void MorFX_Rotary::setKeyTrackSource (const float* keyPitch)
{
    keyTrack = keyPitch;
}

void MorFX_Rotary::prepare()
{
    const float rate = sampleRate;
    clock.restart();
    horn.phase = horn.speed = drum.phase = drum.speed = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
    {
        coefficient[ch] = increment[ch] = drumGainStep[ch] = 0.0f;
        for (auto& s : stages[ch])
            s = 0.0f;
    }
    crossBand = crossLow = toneBand = toneLow = 0.0f;
    tailLength = static_cast<std::int32_t> (rate * 0.01f);
    // These two map the squared horn phase to an all-pass coefficient. At 44100 Hz it runs from
    // about -0.85 at phase 0 to 0.10 at phase 1 or -1.
    centre = 6600.0f / rate - 1.0f;
    span = 42000.0f / rate;
    // The delay swings between one and three of these units, 0.3 to 0.9 ms, which fits the line of
    // 1 ms sized below.
    dopplerUnit = 0.0003f * rate;
    // A line that keeps its size keeps its writer and tap: only what it holds is cleared.
    if (doppler.prepare (std::max (8, static_cast<int> (rate * 0.001f)), 2, true))
        dopplerTap.reset();
    // The filters glide over 50 ms (ten times the usual 5 ms): their corners move the split between the swept
    // horn and the modulated drum, which would otherwise jump.
    crossoverNow.setRate (10.0f * rate);
    toneNow.setRate (10.0f * rate);
}

void MorFX_Rotary::computeTargets() noexcept
{
    // A target is the phase added per control step. A horn revolution spans 2 units, so 64 is 32
    // frames times 2 and 0.85 means 0.85 turns a second. The drum's spans 4 units, so its 1.42
    // means 0.71 turns. Changing controlStep requires changing the 64 as well.
    const float perStep = 64.0f / sampleRate;
    switch (speedChoice)
    {
        case 0: horn.target = drum.target = 0.0f; break;
        case 1:
            horn.target = 0.85f * perStep * hornFactor;
            drum.target = 1.42f * perStep * drumFactor;
            break;
        default:
            horn.target = 7.5f * perStep * hornFactor;
            drum.target = 6.63f * perStep * drumFactor;
            break;
    }
}

void MorFX_Rotary::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: mixHalf = 0.5f * v; break;
        case settleIndex: settleCounter = 2; break;
        case rateIndex:
            speedChoice = speedOf (v);
            computeTargets();
            break;
        case dirtIndex: dirt = v; break;
        case crossoverIndex: crossover = filterCoefficient (v, sampleRate); break;
        case widthIndex: width = v; break;
        case hornSpeedIndex:
            // The factor is 1 at the middle setting and runs from about 0.37 to 2.72. The targets
            // contain it, so they are worked out again at once.
            hornFactor = std::exp (2.0f * (v - 0.5f));
            computeTargets();
            break;
        case drumSpeedIndex:
            drumFactor = std::exp (2.0f * (v - 0.5f));
            computeTargets();
            break;
        case hornAccelerationIndex:
            // The exponential spans about a tenth to ten times the middle value. Speeds are phase
            // per step, so a change of speed per step scales with the inverse square of the sample
            // rate.
            horn.acceleration = std::exp (4.6f * (v - 0.5f)) * 14000.0f / (sampleRate * sampleRate);
            break;
        case drumAccelerationIndex:
            drum.acceleration = std::exp (4.6f * (v - 0.5f)) * 7000.0f / (sampleRate * sampleRate);
            break;
        case toneIndex: tone = filterCoefficient (v, sampleRate); break;
        default: break;
    }
}

void MorFX_Rotary::controlUpdate() noexcept
{
    accelerateRotor (horn.speed, horn.target, horn.acceleration);
    horn.phase = wrapPhaseFrom (horn.phase + horn.speed, -1.0f, 2.0f);
    const float p = horn.phase;
    // Width turns the second side ahead by up to 1 unit, half a horn revolution. It is not
    // negative, so the sum can only leave the range at the top.
    float q = width + p;
    if (q > 1.0f)
        q -= 2.0f;
    // Squaring gives phases -1 and 1 the same coefficient, so the wrap causes no jump in the
    // sweep.
    const float targets[2] = { stableCoefficient (p * p * span + centre), stableCoefficient (q * q * span + centre) };
    for (int ch = 0; ch < 2; ++ch)
        increment[ch] = (targets[ch] - coefficient[ch]) / static_cast<float> (controlStep);

    // The Doppler delay glides to its new value over the step (the shared gliding tap), rather than holding and
    // then stepping by up to half a frame, which would click on a bright signal.
    const float d = (std::cos ((0.5f * width + p) * pi) + 2.0f) * dopplerUnit;
    // After a settling block the tap starts right at the new delay instead of gliding there from a
    // stale one.
    if (placeTap)
    {
        placeTap = false;
        doppler.place (dopplerTap, d);
    }
    doppler.aim (dopplerTap, d, controlStep);

    accelerateRotor (drum.speed, drum.target, drum.acceleration);
    drum.phase = wrapPhaseFrom (drum.phase + drum.speed, -2.0f, 4.0f);
    // The same Width is only a quarter turn here, as the drum's phase spans 4 units. The gains
    // below rise from 0.7 with the distance from phase 0 and stay at 2 from a distance of 1.3 on.
    float r = width + drum.phase;
    if (r > 2.0f)
        r -= 4.0f;
    // The drum gains glide over the step, so that a jump of Width does not click.
    const float gains[2] = { std::min (std::fabs (drum.phase) + 0.7f, 2.0f), std::min (std::fabs (r) + 0.7f, 2.0f) };
    for (int ch = 0; ch < 2; ++ch)
        drumGainStep[ch] = (gains[ch] - drumGain[ch]) / static_cast<float> (controlStep);
}

// The reported value runs through its range twice per revolution: phases 0.75 and -0.25 both give
// 2.
void MorFX_Rotary::afterChanges()
{
    // The engine's key-track block is its own writable pair of floats; the second one carries the horn's
    // position (0 to below 8, falling as the horn turns) for whoever shows it.
    if (keyTrack != nullptr)
        const_cast<float*> (keyTrack)[1] = std::fmod (8.0f - 8.0f * horn.phase, 8.0f);
}

void MorFX_Rotary::tailEnded (int count)
{
    // Silent and past the tail: the horn keeps turning, so that its reported position keeps moving.
    const float share = std::min (0.1f, static_cast<float> (count) / sampleRate);
    // No control updates run here, so the speed closes in on its target by a share of the elapsed
    // time instead, with a time constant of about one second. The drum stays where it is.
    horn.speed += share * (horn.target - horn.speed);
    horn.phase = wrapPhaseFrom (horn.phase + static_cast<float> (count) / controlStep * horn.speed, -1.0f, 2.0f);
}

void MorFX_Rotary::render (float* frames, int count, double, bool*)
{
    // Half of Mix enters squared: a Mix of 0.5 leaves the dry gain at 0.875, and full Mix still
    // leaves 0.5.
    const float dryTarget = 1.0f - 2.0f * mixHalf * mixHalf;
    const float wetTarget = (0.7f - 0.3f * dirt) * mixHalf;
    followTargets (blockSettles, count, { { &dry, dryTarget }, { &wet, wetTarget }, { &dirtNow, dirt } },
                   { { &crossoverNow, crossover }, { &toneNow, tone } });
    if (blockSettles)
    {
        placeTap = true;
    }
    // For two calls after a settle request the rotors take their target speeds at once, without
    // run-up or braking. Stopped ones are also parked at a fixed phase, so that the resting sound
    // is repeatable.
    if (settleCounter > 0)
    {
        --settleCounter;
        horn.speed = horn.target;
        drum.speed = drum.target;
        if (horn.target == 0.0f)
            horn.phase = drum.phase = 0.5f * width;
    }

    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            const float x = inL + inR;

            const float kc = crossoverNow.next();
            // Adding the states and subtracting in the band update makes both states carry
            // inverted signals: for a constant input crossLow settles at minus x.
            const float high = x + crossBand + crossLow;
            crossBand -= kc * high;
            crossLow += kc * crossBand;
            const float dirtAmount = dirtNow.value;
            // At a dirt of 0.5 the band is amplified 5 times and clips at 0.5, reached from a band
            // level of 0.1. At 0 both limits meet and nothing is added.
            const float clip = std::clamp (10.0f * dirtAmount * crossBand, -dirtAmount, dirtAmount);

            // The line takes the full mono sum, not the crossover's upper part. The tone filter
            // picks its band from the delayed sum, which then joins the undelayed upper part.
            doppler.write (x);
            const float y = doppler.read (dopplerTap);
            doppler.advance (dopplerTap);

            const float kt = toneNow.next();
            const float toneHigh = y - dirtAmount * clip + toneBand + toneLow;
            toneBand -= kt * toneHigh;
            toneLow += kt * toneBand;
            const float u = high + toneBand;

            float out[2];
            for (int ch = 0; ch < 2; ++ch)
            {
                float s = u;
                for (auto& state : stages[ch])
                    s = allPassStage (s, coefficient[ch], state);
                // crossLow is already inverted, so subtracting the swept signal gives both bands
                // the same polarity.
                out[ch] = drumGain[ch] * crossLow - s;
                // The increments were divided by controlStep, so 32 additions land on the target.
                coefficient[ch] += increment[ch];
                drumGain[ch] += drumGainStep[ch];
            }
            frame[0] = out[0] * wet.value + inL * dry.value;
            frame[1] = out[1] * wet.value + inR * dry.value;
            wet.advance();
            dry.advance();
            dirtNow.advance();
        });
}

void MorFX_Rotary::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    const double d = v;
    switch (index)
    {
        case rateIndex: copyText (text, capacity, speedNames[speedOf (v)]); break;
        case crossoverIndex:
        case toneIndex: writeText (text, capacity, "%.0f Hz", 2400.0 * d * d + 200.0); break;
        case widthIndex: writeText (text, capacity, "%.0f deg", 180.0 * d); break;
        // The percentage is the knob's position around its middle, not the factor: +100 % stands
        // for about 2.72 times the speed.
        case hornSpeedIndex:
        case drumSpeedIndex:
        case hornAccelerationIndex: writeText (text, capacity, "%+.0f %%", 200.0 * d - 100.0); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}
