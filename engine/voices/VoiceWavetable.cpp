// Render kinds 32 and 33: up to nine detuned wavetable oscillators and a simple second oscillator.
#include "dsp/common/ControlRateMath.h"
#include "dsp/common/Random.h"
#include "engine/ContentItemKey.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/VoiceChain.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoiceNoise.h"
#include "engine/voices/VoiceWaveReader.h"
#include "engine/voices/VoiceWavetableTables.h"
#include "engine/voices/VoiceWavetableItem.h"

#include <algorithm>
#include <cmath>

using namespace voice_dsp;

namespace
{
using F = PartFloat;
using I = PartInt;
namespace tables = wavetable_tables;

// The osc2Wave setting is cast straight to these values, so their order is part of the stored
// setting. Values outside the list act as saw.
enum Osc2Mode : int
{
    saw = 0,
    square,
    tri,
    sawTri,
    noise,
    tableNoise,
    tableTri
};

// Per control tick: the increments and gains of the oscillators.
template <bool stacked>
void updateOscillators (MorrowVoice& v)
{
    VoiceWavetableState& w = v.kinds.wavetable;
    // v.pitch is in cycles per output sample and phaseScale turns it into phase units: 0.01 at the
    // full scale of 2^26 is about 671088 per sample. shape is a natural-log pitch offset.
    const float base = v.pitch * w.phaseScale * w.ratio * control_math::exponential (v.shape);
    if constexpr (! stacked)
    {
        VoiceWaveOscillator& o = w.oscillators[0];
        // The limit is half a cycle per sample, so the phase wraps at most once per step and the
        // sum in next stays within 32 bits.
        o.increment = std::clamp (truncate (base), 0, wave_reader::maximumIncrement);
        o.gainLeft = o.gainRight = 0.25f;
    }
    else
    {
        const int n = w.count;
        // Two oscillators get no detune, focus or spread; they run at the same rate and gain and
        // can differ just in start phase.
        const bool unison = n >= 3;
        const float detune = unison ? v.wavetableTargets.wavetableDetune : 0.0f;
        const float focus = unison ? v.wavetableTargets.wavetableFocus : 0.0f;
        const float spread = unison ? v.wavetableTargets.wavetableSpread : 0.0f;
        const int row = std::clamp (w.voicing, 0, tables::voicingRows - 1);
        for (int j = 0; j < n; ++j)
        {
            VoiceWaveOscillator& o = w.oscillators[j];
            const float c = unison ? tables::voicing[row][j] : 1.0f;
            o.increment = std::clamp (truncate (base * (tables::detune[j] * detune + 1.0f) * c), 0,
                                      wave_reader::maximumIncrement);
            // Focus favours oscillator 2: at 0.5 it has 0.2875 and the others 0.1875, at 1 it has
            // 0.325 and the others are silent.
            const float e = ! unison ? 0.25f : j == 2 ? 0.25f * (focus * 0.3f + 1.0f) : 0.25f * (1.0f - focus * focus);
            // Spread blends from equal sides at 0 to the table's left and right weights at 1.
            o.gainLeft = e * (1.0f - spread + spread * tables::leftWeight[j]);
            o.gainRight = e * (1.0f - spread + spread * tables::rightWeight[j]);
        }
    }
    voice_noise::tick (w.noise);
}

// The second oscillator's phase step; returns the correction l of a wrap (0 without one).
inline float stepSecond (VoiceWavetableState& w, float increment, float& g) noexcept
{
    g = w.phase2 + increment;
    float l = 0.0f;
    if (g > 0.5f)
    {
        const float oldSign = w.sign;
        // The sign flips at each wrap, so square and triangle need two wraps for one period;
        // startWavetable doubles their pitch to make up for it.
        w.sign = -w.sign;
        // The share of this step that lay before the wrap, taken before g is brought back. From
        // 0.47 with increment 0.05, g is 0.52 and frac is 0.6. The saw then outputs 0.48 - 0.6 =
        // -0.12, which is 0.6 of the old ramp's -0.52 plus 0.4 of the new ramp's 0.48, and this
        // softens the jump.
        const float frac = increment > 0.0f ? (0.5f - g) / increment + 1.0f : 0.0f;
        g -= 1.0f;
        l = w.mode2 == square ? 2.0f * oldSign * frac : frac;
    }
    // Keeps a bad pitch value from staying in the stored phase and spoiling all later samples.
    if (! std::isfinite (g))
        g = 0.0f;
    w.phase2 = g;
    return l;
}

template <bool stacked>
void renderLoop (MorrowVoice& v, float* bus, int n)
{
    VoiceWavetableState& w = v.kinds.wavetable;
    const int mask = v.kinds.sampleXorMask;
    // Without a table the count is 0: the table sum stays silent and the second oscillator plays
    // alone.
    const int oscillators = stacked ? w.count : std::min (w.count, 1);
    for (int i = 0; i < n; ++i)
    {
        if (--v.tickCountdown < 0)
        {
            // Comes first because updateOscillators reads the voice's pitch, shape and wavetable
            // targets.
            v.updateControl();
            updateOscillators<stacked> (v);
        }

        float c = 0.0f, d = 0.0f;
        for (int j = 0; j < oscillators; ++j)
        {
            VoiceWaveOscillator& o = w.oscillators[j];
            // Timbre takes effect when an oscillator wraps, because next picks its waves there; in
            // between, the two waves and their weights hold.
            const float x = wave_reader::next (o, w.table, v.timbre, w.step, mask);
            c += x * o.gainLeft;
            d += x * o.gainRight;
        }
        const float m = (c + d) * 0.5f;

        float g;
        const float l = stepSecond (w, v.pitch, g);
        float left = 0.0f, right = 0.0f;
        switch (w.mode2)
        {
            case saw: left = -l - g; break;
            case square: left = l + w.sign; break;
            // Needs no wrap correction: g jumps from 0.5 to -0.5 as the sign flips, so with a sign
            // of 1.5 the output is 0.75 on both sides.
            case tri: left = g * w.sign; break;
            case sawTri: left = g * w.sign + l + g; break;
            case noise:
            case tableNoise:
            {
                // Belongs to the noise start value set in startWavetable; table noise doubles
                // both, so change them together.
                const float offset = w.mode2 == noise ? 64.25f : 128.5f;
                if constexpr (stacked)
                {
                    float t = w.noise - offset;
                    voice_noise::advance (w.noise);
                    float u = w.noise - offset;
                    voice_noise::advance (w.noise);
                    if (w.mode2 == tableNoise)
                    {
                        t *= m;
                        u *= m;
                    }
                    // At spread 0 both sides get the mean of the two draws; at spread 1 the left
                    // is t and the right is u.
                    const float s = (t - u) * v.wavetableTargets.wavetableSpread;
                    left = (s + u + t) * 0.5f;
                    right = (u + t - s) * 0.5f;
                }
                else
                {
                    left = w.noise - offset;
                    voice_noise::advance (w.noise);
                    if (w.mode2 == tableNoise)
                        left *= m;
                }
                break;
            }
            case tableTri: left = g * m * w.sign; break;
            default: left = -l - g; break;
        }
        // The stacked noise branch has set its own right side. The single loop leaves right at 0
        // for noise, which does not matter because monoFrame takes just outLeft.
        if (w.mode2 != noise && w.mode2 != tableNoise)
            right = left;

        const float outLeft = (left - c) * w.mix + c;
        const float outRight = (right - d) * w.mix + d;
        v.lastSample = outLeft;
        if constexpr (stacked)
            voice_chain::stereoFrame (v, outLeft, outRight, bus + 2 * i);
        else
            voice_chain::monoFrame<true, true> (v, outLeft, bus + 2 * i);
    }
    // Publishes oscillator 0's phase as the voice's position, since these kinds have no sample
    // position.
    v.reader.position = w.oscillators[0].phase;
}
} // namespace

namespace voice_detail
{
void startWavetable (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context,
                     const VoiceStartRequest& request)
{
    (void) context;
    (void) request;
    const PartSettings& s = part.settings();
    VoiceWavetableState& w = v.kinds.wavetable;

    v.tone.rootPitch = part.basePitch();
    const int count = std::clamp (static_cast<int> (s.get (I::oscCount)), 1, tables::oscillators);
    // Chosen from the requested count, so a stacked voice without a table keeps its stereo loop.
    v.renderKind = count == 1 ? voice_kind::wavetableSingle : voice_kind::wavetableStacked;

    // A null table is not a failure: the content key is left as it was and the second oscillator
    // still sounds.
    w.table = voice_wavetable_item::wavesOf (part.currentItem());
    if (w.table != nullptr)
    {
        v.bookkeeping.contentKey = part.selectedWaveReference() + voice_wavetable_item::keyBase;
        w.count = count;
    }
    else
        w.count = 0;

    const bool unison = w.count >= 2;
    w.voicing = unison ? static_cast<int> (s.get (I::voicing)) : 0;
    // Cleared for zero or one oscillator; the stacked noise also reads the spread, so without a
    // table it comes out the same on both sides.
    if (! unison)
        v.wavetableTargets.wavetableSpread = v.wavetableTargets.wavetableFocus = v.wavetableTargets.wavetableDetune = 0.0f;
    const float rp = unison ? s.get (F::randomPhase) : 0.0f;
    // Has to be set before the switch below, which halves it for square and triangle.
    w.phaseScale = static_cast<float> (wave_reader::cycle);
    for (int i = 0; i < tables::oscillators; ++i)
    {
        VoiceWaveOscillator& o = w.oscillators[i];
        o.increment = 0;
        o.level = 0;
        o.wave[0] = o.wave[1] = nullptr;
        o.weight[0] = 1.0f;
        o.weight[1] = 0.0f;
        // Start phases lie one cycle ahead. With rp 0.5 and a table entry of 1.5 the result is
        // 1.25 cycles, which wraps to a quarter; with rp 0 the oscillators begin together at the
        // cycle start.
        const float start = (rp * tables::startPhase[i] + 1.0f - rp) * static_cast<float> (wave_reader::cycle) + 0.001f;
        // The first sample wraps the phase into the cycle and chooses level and waves.
        o.phase = std::clamp (truncate (start), static_cast<int> (wave_reader::cycle), 2 * wave_reader::cycle - 1);
    }

    // At least 1, because chooseWaves divides by the step.
    w.step = std::clamp (static_cast<int> (s.get (I::waveStepFactor)), 1, wavetableWaveCount);
    w.ratio = s.get (F::pitchRatio);
    if (! std::isfinite (w.ratio) || w.ratio < 0.0f)
        w.ratio = 1.0f;
    const float start = randomBipolar() * s.get (F::randomStart) * 0.5f + s.get (F::startPoint)
                        - s.get (F::velocityToStart) * v.noteValues.velocity;
    // Moves the start point into the -0.5 to 0.5 range of stepSecond: 0 begins at -0.5 and 0.75 at
    // 0.25.
    w.phase2 = std::isfinite (start) ? std::fmod (start, 1.0f) - 0.5f : -0.5f;

    w.mode2 = static_cast<int> (s.get (I::osc2Wave));
    switch (w.mode2)
    {
        case square:
            w.sign = 0.3f;
            // Adding ln 2 doubles v.pitch for the two wraps per period; halving phaseScale cancels
            // that for the table oscillators, so both sources stay in tune.
            v.tone.rootPitch += voice_wavetable_item::ln2;
            w.phaseScale *= 0.5f;
            break;
        case tri:
            w.sign = 1.5f;
            v.tone.rootPitch += voice_wavetable_item::ln2;
            w.phaseScale *= 0.5f;
            break;
        case noise: w.noise = 64.0f + randomUnipolar() * 0.1f; break;
        case tableNoise: w.noise = 128.0f + randomUnipolar() * 0.2f; break;
        case tableTri: w.sign = 2.0f; break;
        default: w.sign = 0.5f; break;
    }
    w.mix = s.get (F::osc2Mix);
    // Lifts the level where the linear mix turns both sources down: 1.5 at an even mix, 1 at
    // either end.
    v.offsets.levelFactor *= (w.mix - w.mix * w.mix) * 2.0f + 1.0f;
}

void renderWavetable (MorrowVoice& v, float* bus, int n)
{
    if (v.renderKind == voice_kind::wavetableStacked)
        renderLoop<true> (v, bus, n);
    else
        renderLoop<false> (v, bus, n);
}
} // namespace voice_detail
