/*
 * Cooks the parameters whose meaning depends on the part's kind, and works out which wave or
 * sample content the part refers to. cookKindSpecial() passes effect parameters straight to the
 * loaded effect, converts drawbar levels through a slot map and handles the remaining ids in a
 * switch. Bank and item changes replace one byte of a packed reference, which then goes to
 * changeWaveReference() or changeSampleReference(). For samples the item may come from the shared
 * ensemble code, depending on the articulation set beforehand.
 */
#include "dsp/effects/MorFX.h"
#include "engine/ContentItemKey.h"
#include "dsp/common/Curves.h"
#include "engine/parts/ArticulationMode.h"
#include "engine/parts/MorrowElement.h"
#include "engine/PartDispatchId.h"
#include "engine/parts/PartMath.h"
#include "engine/parts/PartParameterMap.h"
#include "engine/PitchUnits.h"

#include <algorithm>
#include <cmath>

namespace
{
using part_math::signedSquare;

using pitch_units::semitone;

// Yields 0 to 128, one more than the 128 real items need, so m = 1 can select the "no item" value.
int byteOf (float m)
{
    return static_cast<int> (m * 128.9f);
}

// Maps the order of the drawbar ids to the order of the level settings. Each slot from 0 to 8 must
// appear once, or two drawbars would share a level.
constexpr int drawbarSlot[] = { 0, 5, 1, 2, 6, 3, 8, 7, 4 };

float pitchRatio (int semitones, float cents)
{
    return std::exp ((static_cast<float> (semitones) + cents) * semitone);
}

// Rounds to the nearest semitone within -24 to +24; m = 0.5 gives 0.
int semitonesOf (float m)
{
    return static_cast<int> (std::floor (48.0f * m + 0.5f)) - 24;
}
} // namespace

void MorrowElement::cookKindSpecial (int dispatchId, int id, float m)
{
    using F = PartFloat;
    using I = PartInt;
    if (isPartEffectParameter (dispatchId))
    {
        // Loaded once, so the null test and the call use the same effect. With no effect loaded
        // the value is dropped, and the return still keeps these ids out of the switch.
        if (MorFX* fx = effect.load (std::memory_order_seq_cst))
            fx->setParameter (dispatchId - toInt (PartDispatchId::effectParameterFirst), m);
        return;
    }
    using D = PartDispatchId;
    if (dispatchId >= toInt (D::drawbarFirst) && dispatchId <= toInt (D::drawbarLast))
    {
        const int n = static_cast<int> (m * 8.9f);
        const int slot = drawbarSlot[dispatchId - toInt (D::drawbarFirst)];
        // Step 0 is silent; the others follow a square law with an offset, from 232 at step 1 to
        // 2248 at step 8.
        cooked.set (nthSetting (I::drawbarLevel16, slot), n == 0 ? 0 : 32 * n * n + 200);
        return;
    }
    switch (static_cast<D> (dispatchId))
    {
        // Effect
        case D::effectChoice: exchangeEffect (m); break;
        case D::effectOutput:
            cooked.set (I::outputMode, static_cast<int> (m * 15.9f));
            publishOutputBit();
            // Capped at the part's own tag, however high the value is.
            cooked.set (I::outputOffset, std::min (static_cast<int> (m * 32.9f), tag));
            break;

        // Drawbar
        case D::drawbarBank: setWaveByte (contentKindDrawbar, true, m); break;
        case D::drawbarItem: setWaveByte (contentKindDrawbar, false, m); break;
        case D::percussionDecay:
        {
            const float x = m > 0.5f ? 6.16f : 5.16f;
            // A multiplier per sample period for an exponential decay. The upper half of the range
            // decays faster, at a rate of about 473 against 174.
            cooked.set (F::percussionDecay, std::exp (-std::exp (x) * period));
            break;
        }
        // Runs from 30 to 160 microseconds, cut to whole samples: 1 to 7 at a rate of 48000.
        case D::clickLength: cooked.set (I::clickLength, static_cast<int> ((0.00013f * m + 0.00003f) * rate)); break;

        // Sample
        case D::sampleBank: setSampleBankOrItem (true, m); break;
        case D::sampleWave: setSampleBankOrItem (false, m); break;
        case D::sampleFormant: cooked.set (I::formant, static_cast<int> (24.0f * blend (0, m) + 0.5f) - 12); break;
        case D::legatoMaxUp: cooked.set (F::legatoMaxUp, static_cast<float> (1 + static_cast<int> (35.1f * m))); break;
        case D::legatoMaxDown:
            cooked.set (F::legatoMaxDown, static_cast<float> (1 + static_cast<int> (35.1f * m)));
            break;
        // Zero offset lies at m = 0.25; the range is -64 to 192.
        case D::velocityOffset: cooked.set (I::velocityOffset, static_cast<int> (256.0f * m + 0.5f) - 64); break;
        case D::stereoWidth: cooked.set (F::stereoWidth, stored[static_cast<std::size_t> (id)].load()); break;

        // Wavetable (and the Analog ids that share its settings)
        case D::wavetableBank: setWaveByte (contentKindWavetable, true, m); break;
        case D::wavetableWave: setWaveByte (contentKindWavetable, false, m); break;
        case D::waveStep: cooked.set (I::waveStepFactor, 1 << static_cast<int> (7.5f * m)); break;
        case D::wavetableSemi:
        case D::analogSemi:
            cooked.set (I::waveSemitones, semitonesOf (m));
            // Semitones and cents each recompute the ratio from the other's last cooked value, so
            // they can arrive in either order.
            cooked.set (F::pitchRatio, pitchRatio (cooked.get (I::waveSemitones), cooked.get (F::waveCents)));
            break;
        case D::wavetableCent:
        case D::analogCent:
            cooked.set (F::waveCents, signedSquare (m));
            cooked.set (F::pitchRatio, pitchRatio (cooked.get (I::waveSemitones), cooked.get (F::waveCents)));
            break;
        case D::wavetableAliasing:
        case D::analogWavetableAliasing:
            // The square peaks at 16383, which fits the 16-bit type; m = 0.5 gives 4095.
            cooked.set (I::wavetableAliasing, static_cast<std::int16_t> (static_cast<int> (16383.0f * (m * m))));
            break;
        case D::oscillatorCount:
        {
            static constexpr int counts[] = { 1, 2, 3, 5, 7, 9 };
            cooked.set (I::oscCount, counts[static_cast<int> (m * 5.9f)]);
            break;
        }

        // FM
        case D::fmCoarse1: cooked.set (F::fmRatio1, ratioFromValue (m)); break;
        case D::fmCoarse2: cooked.set (F::fmRatio2, ratioFromValue (m)); break;
        // Rises quickly and then flattens: m = 0 gives -2, 0.5 gives 1 and 1 gives 2.
        case D::fmHighScale1: cooked.set (F::fmHighScale1, 4.0f * m * (2.0f - m) - 2.0f); break;
        case D::fmHighScale2: cooked.set (F::fmHighScale2, 4.0f * m * (2.0f - m) - 2.0f); break;
        case D::fmEnvRate: cooked.set (F::fmEnvRate, timeCurve (m)); break;
        // At 0.05 or below the result is -1, a value the fourth-power curve cannot produce.
        case D::fmLowCarrier: cooked.set (F::fmLowCarrier, m > 0.05f ? 100.0f * m * m * m * m : -1.0f); break;

        // Analog
        case D::osc1Phase: cooked.set (F::osc1Sign, m > 0.5f ? -1.0f : 1.0f); break;
        // Equals 1 - period * exp(3 + 7m). At a period of 1/48000 it falls from about 0.9996 to
        // about 0.54.
        case D::highpass: cooked.set (F::highpass, 1.0f - std::exp (std::log (period.load()) + 3.0f + 7.0f * m)); break;
        // The small constant keeps the mix from being zero, so the sign survives at m = 0. The
        // sign is the one cooked last by the phase parameter.
        case D::osc1Mix: cooked.set (F::osc1Mix, (m * m + 1e-8f) * cooked.get (F::osc1Sign)); break;
        case D::osc2Semi:
            cooked.set (I::osc2Semitones, semitonesOf (m));
            cooked.set (F::osc2Ratio, pitchRatio (cooked.get (I::osc2Semitones), cooked.get (F::osc2Cents)));
            break;
        case D::osc2Cent:
            cooked.set (F::osc2Cents, signedSquare (m));
            cooked.set (F::osc2Ratio, pitchRatio (cooked.get (I::osc2Semitones), cooked.get (F::osc2Cents)));
            break;
        case D::analogWavetable: setAnalogWavetable (m); break;
        default: break;
    }
}

void MorrowElement::setWaveByte (int contentKind, bool bank, float m)
{
    const int oldRef = waveRef;
    // The bank is the high byte and the item the low byte. From 0x0305, a bank value of 0.5 gives
    // 0x4005 and an item value of 1 gives 0x0380.
    const int newRef = bank ? (byteOf (m) << 8) | (oldRef & 0xFF) : (oldRef & ~0xFF) | byteOf (m);
    changeWaveReference (contentKind, newRef);
}

void MorrowElement::setAnalogWavetable (float m)
{
    // The whole reference is replaced, so the bank becomes 0 whatever it was before.
    changeWaveReference (contentKindWavetable, byteOf (m));
}

void MorrowElement::setSampleBankOrItem (bool bank, float m)
{
    const int oldRef = sampleRef;
    int newRef = oldRef;
    if (bank)
    {
        const int b = byteOf (m);
        // Banks 0 to 9 set the drum flag, which means values of m below about 0.078.
        cooked.set (PartInt::drumFlag, b < 10 ? 1 : 0);
        // Only the bank byte is cleared, so the item and the eco flag above bit 15 are kept.
        newRef = (oldRef & ~0xFF00) | (b << 8);
    }
    else
        newRef = (oldRef & ~0xFF) | selectSampleWave (m);
    changeSampleReference (newRef);
}

// The sample item of the "Wave" id: the value's item, or, with an articulation mode, the item that the
// shared ensemble code picks (128: this part sounds no sample in that ensemble position).
int MorrowElement::selectSampleWave (float m) const noexcept
{
    const int w = byteOf (m);
    const int a = cooked.get (PartInt::articulation);
    if (a == toInt (ArticulationMode::none))
        return w;
    // The code packs size and position as 6 * g + r: 14 splits into g = 2 and r = 2.
    const int e = static_cast<int> (shared->ensembleCode);
    const int g = e / 6;
    const int r = e - 6 * g;
    static constexpr int candidates[3][4] = { { 8, 10, 12, 14 }, { 7, 9, 11, 13 }, { 0, 1, 2, 3 } };
    const int* c = candidates[g == 0 ? 0 : g == 1 ? 1 : 2];
    // g: the ensemble's "Size" (ECO, MID, XXL); r: 0-2 "Model 1", 3-5 "Model 2", each with "Hold" "Off",
    // "Sustain" and "Always".
    constexpr int model2 = 3;
    constexpr int sustainHold = 1;
    constexpr int alwaysHold = 2;
    using A = ArticulationMode;
    // Columns 0 and 2 serve the first model, 1 and 3 the second. With a code of 14,
    // model1AlwaysHold picks item 2 and model1Layers item 0, while the model 2 modes give no item.
    // The loud modes keep the part's own item.
    switch (static_cast<A> (a))
    {
        case A::model1Layers: return r < model2 ? c[0] : noItem;
        case A::model1SustainHold: return r == sustainHold ? c[2] : noItem;
        case A::model1Loud: return r < model2 ? w : noItem;
        case A::model1AlwaysHold: return r == alwaysHold ? c[2] : noItem;
        case A::model2Layers: return r >= model2 ? c[1] : noItem;
        case A::model2SustainHold: return r == model2 + sustainHold ? c[3] : noItem;
        case A::model2Loud: return r < model2 ? noItem : w;
        case A::model2AlwaysHold: return r == model2 + alwaysHold ? c[3] : noItem;
        default: return w;
    }
}
