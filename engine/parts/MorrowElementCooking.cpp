/*
 * Turns raw parameter values, which the formulas expect between 0 and 1, into the derived numbers
 * held in `cooked`, the range tables and the shared state. cook() looks up the row for a dispatch
 * id: plain conversions go through cookRow(), the others through cookSpecial(), which hands them
 * to the modulation slots, the common switch or the kind-specific switch. Many results depend on
 * other settings at the moment of cooking, so handlers store a setting first and then re-apply the
 * parameters that read it. Changes to the kind, the mute, the key range or the octave are also
 * announced outside the cooked values.
 */
#include "dsp/effects/MorFX.h"
#include "engine/ContentItemKey.h"
#include "engine/PartParameterId.h"
#include "dsp/common/Curves.h"
#include "dsp/common/SyncDivisions.h"
#include "engine/ProgramType.h"
#include "engine/parts/MonoMode.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/PartMath.h"
#include "engine/parts/PartParameterMap.h"
#include "engine/PitchUnits.h"

#include <algorithm>
#include <cmath>

namespace
{
using part_math::signedSquare;

using pitch_units::semitone;
// Ten octaves in natural-log units, 10 * ln 2, so exp() of it is a factor of 1024.
constexpr float tenOctaves = 6.931472f;

float slopeOf (float m)
{
    if (m >= 0.52f)
        return std::exp (15.0f - 20.0f * m);
    if (m > 0.48f)
        return 0.0f;
    return -std::exp (20.0f * m - 5.0f);
}

// Keeps the level above 0 and below 1; a blended value of 1 becomes 0.99.
float sustainOf (float x)
{
    return x < 1e-8f ? 1e-8f : std::min (x, 0.99f);
}

// With n at 0 or below the loop is skipped and the result is 1, so a power row then cooks to the
// constant a + b.
float powerOf (float m, int n)
{
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= m;
    return r;
}

} // namespace

// Merges the part's own value with a shared controller. With blending off, or a family outside the
// shared arrays, x comes back untouched and unclamped.
float MorrowElement::blend (int family, float x) const noexcept
{
    if (cooked.get (PartInt::controllerBlend) == 0 || family < 0 || family >= MorrowSharedState::blendFamilies)
        return x;
    const float a = shared->blendAmount[static_cast<std::size_t> (family)];
    const float o = shared->blendOffset[static_cast<std::size_t> (family)];
    const float w = std::clamp (x + o, 0.0f, 1.0f);
    // A positive amount pulls the value towards 1, a negative one towards 0, by the square of the
    // amount. With x = 0.4 and o = 0.1, w is 0.5: a = 0.5 gives 0.75 * 0.5 + 0.25 = 0.625, and a =
    // -0.5 gives 0.375.
    return (1.0f - a * a) * w + (a > 0.0f ? a * a : 0.0f);
}

// The result is tied to the current tickPeriod, so a cooked coefficient holds only for the period
// it was computed with.
float MorrowElement::timeCurve (float x) const noexcept
{
    return coefficientForTime (timeFromValue (x), tickPeriod);
}

void MorrowElement::cook (int dispatchId, int id, float m)
{
    const auto& row = partParameterRow (dispatchId);
    // Read before cooking, because the element type parameter can change the kind during this
    // call.
    const bool wasEffectPart = kind() == effectKind;
    if (row.cook == PartCook::special)
        cookSpecial (dispatchId, id, m);
    else
        cookRow (row, m);
    // Comes after the conversion, so the counter moves once the new value is in place.
    if ((row.marks & partMarkCounter) != 0)
        bumpSettingsVersion();
    if ((row.marks & partMarkRestart) != 0)
        shared->restartMarker = 1.0f;
    // Testing both the old and the new kind covers a part that has just become an effect part and
    // one that has just ceased to be one.
    if (wasEffectPart || kind() == effectKind)
        publishWalkChange();
}

// The meaning of row.arg depends on the conversion: an exponent for power, a controller family for
// blend, time and sustain. Likewise a and b are scale and offset in most rows but the two outcomes
// in a select row.
void MorrowElement::cookRow (const PartParameterRow& row, float m)
{
    const auto f = row.floatTarget();
    switch (row.cook)
    {
        case PartCook::stored:
        case PartCook::special: break;
        case PartCook::affine: cooked.set (f, row.a * m + row.b); break;
        case PartCook::power: cooked.set (f, row.a * powerOf (m, row.arg) + row.b); break;
        case PartCook::flag: cooked.set (row.intTarget(), m > 0.5f ? 1 : 0); break;
        // Truncates, so the scale has to stay just under the number of choices: with a = 3.9, m =
        // 1 gives 3 and not 4.
        case PartCook::choice: cooked.set (row.intTarget(), static_cast<int> (m * row.a)); break;
        case PartCook::select: cooked.set (f, m > 0.5f ? row.a : row.b); break;
        case PartCook::blend: cooked.set (f, row.a * blend (row.arg, m) + row.b); break;
        case PartCook::time: cooked.set (f, timeFromValue (blend (row.arg, m))); break;
        // The added 1 keeps the tick count at one or more even when the time is zero.
        case PartCook::ticks: cooked.set (f, timeFromValue (m) * tickRate + 1.0f); break;
        case PartCook::sustain: cooked.set (f, sustainOf (blend (row.arg, m))); break;
        case PartCook::slope: cooked.set (f, slopeOf (m)); break;
        case PartCook::exp: cooked.set (f, std::exp (row.a * m + row.b)); break;
        // The affine result is in decibels and becomes a linear gain: 0 gives 1, -20 gives 0.1.
        case PartCook::decibels: cooked.set (f, std::pow (10.0f, (row.a * m + row.b) / 20.0f)); break;
    }
}

void MorrowElement::cookLevel (float m)
{
    cooked.set (PartFloat::level, 2.0f * m * m);
    // Copies the last requested mute into the live switch, so setting the level discards any
    // different state the switch held.
    setCoverageSwitch (PartInt::muted, cooked.get (PartInt::muteRequest));
    // Includes the expression gain as it is now; a later gain change needs this value computed
    // again.
    cooked.set (PartFloat::workingLevel, shared->expressionGain * (2.0f * m * m));
}

// The slot range is tested first, so slot ids reach neither switch, whichever side of 256 they lie
// on. The kind-specific handler gets both ids: dispatchId selects the case, id finds the stored
// value.
void MorrowElement::cookSpecial (int dispatchId, int id, float m)
{
    if (dispatchId >= partModSlotFirstId && dispatchId <= partModSlotLastId)
        setModSlotParameter (dispatchId, m);
    else if (dispatchId < 256)
        cookCommonSpecial (dispatchId, m);
    else
        cookKindSpecial (dispatchId, id, m);
}

// Must run after a change to any of its three inputs. An octave of -12, 7 semitones and cents of
// 0.25 add up to -4.75 semitones before scaling.
void MorrowElement::updatePitchOffset()
{
    const int whole = cooked.get (PartInt::octaveSemitones) + cooked.get (PartInt::semitones);
    cooked.set (PartFloat::pitchOffset, (static_cast<float> (whole) + cooked.get (PartFloat::cents)) * semitone);
}

void MorrowElement::rebuildRangeTable (bool velocity)
{
    // Built locally first, so the live table goes from old entries to new ones without passing
    // through half-built contents.
    std::uint16_t table[128] {};
    auto& target = velocity ? velocityRange : keyRange;
    if (velocity)
        buildZoneTable (table, cooked.get (PartFloat::velocityLow), cooked.get (PartFloat::velocityHigh),
                        cooked.get (PartFloat::velocityFade));
    else
        buildZoneTable (table, cooked.get (PartFloat::keyLow), cooked.get (PartFloat::keyHigh),
                        cooked.get (PartFloat::keyFade));
    bool changed = false;
    for (std::size_t i = 0; i < 128; ++i)
    {
        // The comparison has to precede the store, which overwrites the old entry.
        changed = changed || target[i].load() != table[i];
        target[i] = table[i];
    }
    // A key range that rebuilds to the same table announces nothing, and neither does a velocity
    // range.
    if (changed && ! velocity)
        noteCoverageChange();
}

void MorrowElement::cookCommonSpecial (int id, float m)
{
    using F = PartFloat;
    using I = PartInt;
    using P = PartParameterId;
    switch (static_cast<P> (id))
    {
        case P::mute:
            cooked.set (I::muteRequest, m > 0.5f ? 1 : 0);
            setCoverageSwitch (I::muted, m > 0.5f ? 1 : 0);
            break;
        case P::elementType: changeKind (m); break;
        case P::receiveControllers:
        {
            const int on = m > 0.5f ? 1 : 0;
            if (on == cooked.get (I::controllerBlend))
                break;
            // Has to be stored before the loop, since blend() and the mono mode case read it while
            // the parameters are cooked again.
            cooked.set (I::controllerBlend, on);
            for (P blended : { P::wave, P::cutoff, P::resonance, P::attack, P::decay, P::release, P::filterEnvAmount,
                               P::filterAttack, P::filterDecay, P::monoMode, P::ecoMode })
                reapply (toInt (blended));
            break;
        }
        case P::ecoMode: changeEco (m); break;
        case P::knob1Mode: cooked.set (I::knobMode1, static_cast<int> (m * 3.9f)); break;
        case P::knob2Mode: cooked.set (I::knobMode2, static_cast<int> (m * 3.9f)); break;
        case P::knob1Destination1:
        case P::knob1Destination2:
        case P::knob2Destination1:
        case P::knob2Destination2: setKnobDestination ((id - toInt (P::knob1Destination1)) / 2, m); break;
        case P::knob1Depth1:
        case P::knob1Depth2: reapplyKnobDestinations (0); break;
        case P::knob2Depth1:
        case P::knob2Depth2: reapplyKnobDestinations (2); break;
        case P::knob1:
            cooked.set (F::knobValue1, knobValue (cooked.get (I::knobMode1), m));
            // The knob value is stored before its destinations are re-applied. Index 0 stands for
            // the first knob's destinations and 2 for the second's.
            reapplyKnobDestinations (0);
            break;
        case P::knob2:
            cooked.set (F::knobValue2, knobValue (cooked.get (I::knobMode2), m));
            reapplyKnobDestinations (2);
            break;
        case P::keyrangeLow:
        case P::keyrangeHigh:
        case P::keyrangeFade:
            // The id's distance from the low id picks the setting, so the low, high and fade ids
            // must keep the same order as the matching settings. The velocity case relies on this
            // too.
            cooked.set (nthSetting (F::keyLow, id - toInt (P::keyrangeLow)), m);
            rebuildRangeTable (false);
            break;
        case P::velocityLow:
        case P::velocityHigh:
        case P::velocityFade:
            cooked.set (nthSetting (F::velocityLow, id - toInt (P::velocityLow)), m);
            rebuildRangeTable (true);
            break;
        case P::monoMode:
        {
            int mono = static_cast<int> (m * 4.9f);
            // The part's own choice is ignored here: the shared value selects last-note mode from
            // about 0.53 upwards (1 / 1.9) and poly below.
            if (cooked.get (I::controllerBlend) != 0) // the global mono switch decides
                mono = toInt (static_cast<int> (shared->globalMono * 1.9f) != 0 ? MonoMode::lastNote : MonoMode::poly);
            cooked.set (I::monoMode, mono);
            break;
        }
        case P::monoUnisonVoices:
        {
            const int n = static_cast<int> (m * 7.9f);
            cooked.set (I::unisonCount, n);
            // Zero voices would divide by zero, so the spread is set to 0; four voices give 0.25.
            cooked.set (F::unisonSpread, n == 0 ? 0.0f : 1.0f / static_cast<float> (n));
            break;
        }
        case P::octave:
        {
            // Adding 0.5 before truncation rounds to the nearest octave: m = 0 gives -48
            // semitones, 0.5 gives 0 and 1 gives +48.
            const int octave = 12 * (static_cast<int> (8.0f * m + 0.5f) - 4);
            const bool moved = octave != cooked.get (I::octaveSemitones);
            cooked.set (I::octaveSemitones, octave);
            updatePitchOffset();
            // Repeating the same octave does not announce a coverage change, and the semitone and
            // cents cases never do.
            if (moved)
                noteCoverageChange();
            break;
        }
        case P::semitones:
            cooked.set (I::semitones, static_cast<int> (24.0f * m + 0.5f) - 12);
            updatePitchOffset();
            break;
        case P::cents:
            cooked.set (F::cents, signedSquare (m));
            updatePitchOffset();
            break;
        case P::glide:
            cooked.set (I::glideMode, static_cast<int> (m * 2.9f));
            // Reads the stored parameter and not m, so the flag keeps following the setting if m
            // was altered on its way here.
            cooked.set (I::glideFlag, stored[toInt (P::glide)].load() > 0.5f ? 1 : 0);
            break;
        case P::glideType:
            cooked.set (I::glideType, m > 0.5f ? 1 : 0);
            // The same value also serves as a note number from 0 to 127; m = 0.5 gives 63.
            cooked.set (I::splitNote, static_cast<int> (static_cast<double> (m) * 127.9));
            break;
        case P::glideTime:
            // The crossfade uses half the value on the time curve, and the added 0.01 keeps its
            // length above zero.
            cooked.set (F::slowCrossfadeTime, timeFromValue (blend (11, m / 2.0f)) + 0.01f);
            cooked.set (F::glideAmount, timeCurve (blend (11, m)));
            break;
        case P::velocityToTime:
            cooked.set (I::noGlideVelocity, static_cast<int> (m * 128.9f));
            // Spans plus and minus five octaves in log units, a factor of 1/32 to 32, with no
            // effect at m = 0.5.
            cooked.set (F::velocityToTime, (m - 0.5f) * 6.931472f);
            break;
        case P::attackBend:
            cooked.set (F::fastCrossfadeTime, 0.2f * m + 0.01f);
            // A legato program gets no bend, while the crossfade time above is set in either case.
            // The type is read at cooking time, so the bend reflects the program type of that
            // moment. The scale is 6 * ln 2.
            cooked.set (F::attackBend, programType.load() == program_type::legato ? 0.0f : signedSquare (m) * 4.158883f);
            break;
        case P::velocityToDepth:
            cooked.set (I::fastLegatoVelocity, static_cast<int> (m * 127.9f));
            cooked.set (F::velocityToDepth, 2.0f * m - 1.0f);
            break;
        case P::releaseBend:
            cooked.set (F::slowCrossfadeGlideTime, timeFromValue (m / 2.0f) + 0.01f);
            cooked.set (F::releaseBend, programType.load() == program_type::legato ? 0.0f : signedSquare (m) * 4.158883f);
            break;
        case P::legatoRetrigger:
            cooked.set (I::legatoRetrigger, static_cast<int> (m * 4.9f));
            cooked.set (I::crossfadeGlide, m > 0.5f ? 1 : 0);
            break;
        case P::lfo3Rate:
        {
            const float x = shared->lfoBlendGate > 0.5f ? blend (1, m) : m;
            // Exponential from 1/15 at x = 0 to 60 at x = 1, before scaling to one tick. The
            // tempo-based factor is cooked alongside, so both are ready from one value.
            cooked.set (F::lfo3FreeRate, std::exp (6.8024f * x - 2.70805f) * tickPeriod);
            cooked.set (F::lfo3TempoFactor, syncDivisionFactor (x) * tickPeriod / 30.0f);
            break;
        }
        // A sample part takes the value unblended; family 0 acts on its formant setting instead.
        case P::wave: cooked.set (F::timbre, kind() == sampleKind ? m : blend (0, m)); break;
        case P::cutoff: cooked.set (F::cutoff, blend (2, m) * tenOctaves + pitchBase); break;
        case P::filterEnvAmount: cooked.set (F::filterEnvAmount, (2.0f * blend (4, m) - 1.0f) * tenOctaves); break;
        case P::filterVelocityToDecay:
            cooked.set (F::filterVelocityToDecay, 4.0f - 8.0f * m);
            // Goes through setParameter(), so it overwrites the release setting: m = 0, 0.5 and 1
            // store 0.25, 0.5 and 0.75. A separate release value must therefore be set after this
            // one. The keytrack case below works the same way in a narrower range.
            setParameter (toInt (P::filterReleaseVelocity), 0.5f * m + 0.25f);
            break;
        case P::filterDecayKeytrack:
            cooked.set (F::filterDecayKeytrack, 2.0f - 4.0f * m);
            setParameter (toInt (P::filterReleaseKeytrack), 0.3f * m + 0.35f);
            break;
        case P::velocityToDecay:
            cooked.set (F::velocityToDecay, 4.0f - 8.0f * m);
            cooked.set (F::releaseVelocity, 2.0f - 4.0f * m);
            break;
        case P::releaseKeytrack:
            // At 0.01 or below, the release follows the decay at 0.3 of its strength, using the
            // decay keytrack as cooked so far.
            cooked.set (F::releaseKeytrack, m > 0.01f ? 2.0f - 4.0f * m : 0.3f * cooked.get (F::decayKeytrack));
            break;
        case P::outputLevel: cookLevel (m); break;
        case P::priority:
        {
            static constexpr int priorities[] = { 0, 1, 6 };
            cooked.set (I::priority, priorities[static_cast<int> (m * 2.9f)]);
            break;
        }
        case P::undampedAbove:
        {
            const int n = static_cast<int> (m * 128.9f);
            // Zero maps to 128, one above the highest note number, the same limit that m = 1
            // gives.
            cooked.set (I::releaseNoteLimit, n == 0 ? 128 : n);
            break;
        }
        case P::bendTime:
            cooked.set (F::pitchSmoothing, timeCurve (m));
            cooked.set (F::fastCrossfadeGlideTime, timeFromValue (0.3f * m) + 0.01f);
            // Written to the shared state, so this reaches beyond the part; m = 0.375 is the zero
            // point.
            shared->dynamics = m - 0.375f;
            break;
        case P::glitchLength: cooked.set (F::spikeTime, timeFromValue (0.1f * m)); break;
        case P::glitchMode:
            cooked.set (I::glitchMode, m <= 0.5f ? 1 : 0);
            cooked.set (I::spikeMode, m > 0.5f ? 1 : 0);
            break;
        case P::clipMode: cooked.set (I::clipMode, static_cast<int> (static_cast<double> (m) * 3.9)); break;
        default: break;
    }
}

void MorrowElement::changeKind (float m)
{
    const int newKind = static_cast<int> (m * 15.9f);
    // These resets come before the early return, so setting the same kind again still clears the
    // articulation and legato amounts.
    cooked.set (PartInt::articulation, 0);
    cooked.set (PartFloat::legatoToAttack, 0.0f);
    cooked.set (PartFloat::legatoToFilterAttack, 0.0f);
    const int oldKind = kind();
    if (newKind == oldKind)
        return;
    // Runs while the old kind is still stored, so setParameter() handles the item under that kind.
    if (oldKind == effectKind || oldKind == sampleKind || oldKind == wavetableKind)
        setParameter (toInt (PartParameterId::kindItem), 1.0f);
    else if ((oldKind == drawbarKind || oldKind == analogKind) && namesItem (waveRef))
    {
        // The wave reference is shared by the drawbar, wavetable and Analog kinds with different content
        // kinds: release it under the kind that loaded it before another kind reuses the reference.
        changeWaveReference (oldKind == drawbarKind ? contentKindDrawbar : contentKindWavetable, noItem);
    }
    // Must precede the loop: the kind-specific ids mean different things per kind, and their kept
    // values are cooked again under the new one.
    cooked.set (PartInt::kind, newKind);
    publishKindBit();
    noteCoverageChange();
    for (int id = toInt (PartParameterId::kindFirst); id <= toInt (PartParameterId::kindLast); ++id)
        reapply (id);
}

void MorrowElement::changeEco (float m)
{
    const int g = static_cast<int> (shared->globalEco * 2.9f);
    // The shared setting wins at its ends: 0 forces eco on and 2 forces it off. In the middle
    // position the part's own value decides, with 0.5 or less meaning on.
    const int eco = g == 0 ? 1 : g == 2 ? 0 : (m <= 0.5f ? 1 : 0);
    if (eco == cooked.get (PartInt::eco))
        return;
    cooked.set (PartInt::eco, eco);
    const int oldRef = sampleRef;
    // Bank and item fill the low 16 bits and the eco flag sits above them: 0x1234 with eco on
    // becomes 0x11234.
    const int newRef = oldRef % 65536 + eco * 65536;
    changeSampleReference (newRef);
}
