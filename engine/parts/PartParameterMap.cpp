/*
 * Builds, at compile time, one table with a row for each dispatch id from 0 to 464, telling how a
 * parameter value m between 0 and 1 is turned into a float or int setting. The sparse list of rows
 * is written with small builder functions, one for each way of cooking, and a second list adds
 * whole runs of neighbouring ids. buildDenseTable spreads both over the table and stops the build
 * if an id is placed twice. At run time partParameterRow does a plain index into the result; the
 * arithmetic itself is left to whoever reads the row.
 */
#include "engine/parts/PartParameterMap.h"
#include "engine/PitchUnits.h"

#include <array>

namespace
{
using F = PartFloat;
using I = PartInt;

using pitch_units::semitone;
// The marks are separate bits, 1 and 2, so one uint8_t can carry either or both of them.
constexpr uint8_t counter = partMarkCounter;
constexpr uint8_t restart = partMarkRestart;
using P = PartParameterId;
using D = PartDispatchId;

// The id of a row: a common id or a kind's dispatch id.
struct RowId
{
    // Sixteen bits are needed because kind-specific ids run past 255, up to 464.
    uint16_t value;
    // Both constructors are implicit on purpose: a table entry can then name a P or a D enumerator
    // directly and the builders need no overloads. The two enums share one number space, so the
    // number alone identifies the row.
    constexpr RowId (P id) : value (static_cast<uint16_t> (id)) {}
    constexpr RowId (D id) : value (static_cast<uint16_t> (id)) {}
};

// The zero target is a filler, not a link to the first PartFloat. Code that reads a row has to
// look at cook before it calls floatTarget or intTarget, because writesInt is false here as well.
constexpr PartParameterRow special (RowId id, uint8_t marks = 0)
{
    return { id.value, PartCook::special, 0, 0.0f, 0.0f, -1, marks };
}
// Maps m linearly from b at 0 to a + b at 1. With a = 4 and b = -1, as for the filter keytrack,
// the range is -1 to 3 and m = 0.25 gives 0. An offset of 1e-8, as in the oscillator mixes, keeps
// the result just above zero when m is 0.
constexpr PartParameterRow affine (RowId id, F t, float a, float b, uint8_t marks = 0)
{
    return { id.value, PartCook::affine, static_cast<uint16_t> (t), a, b, -1, marks };
}
// The exponent n travels in the row's arg field. Since b stands before marks in the parameter
// list, a row that needs a mark has to spell out b even when it is 0. The effect sends use a = 4
// and n = 2, so m = 0.5 gives a gain of 1 and m = 1 a gain of 4.
constexpr PartParameterRow power (RowId id, F t, float a, int n, float b = 0.0f, uint8_t marks = 0)
{
    return { id.value, PartCook::power, static_cast<uint16_t> (t), a, b, static_cast<int8_t> (n), marks };
}
constexpr PartParameterRow flag (RowId id, I t, uint8_t marks = 0)
{
    return { id.value, PartCook::flag, static_cast<uint16_t> (t), 0.0f, 0.0f, -1, marks };
}
// The scale ends just short of a whole number so that m = 1 stays on the last index. With 7.9 the
// indices are 0 to 7, while 8.0 would yield an extra index 8 at m = 1. Texts shown for the same id
// need the same scale, or the display and the setting disagree.
constexpr PartParameterRow choice (RowId id, I t, float scale, uint8_t marks = 0)
{
    return { id.value, PartCook::choice, static_cast<uint16_t> (t), scale, 0.0f, -1, marks };
}
// Picks one of two fixed levels: a holds the value for m above 0.5 and b the value for the rest,
// including exactly 0.5.
constexpr PartParameterRow select (RowId id, F t, float above, float otherwise)
{
    return { id.value, PartCook::select, static_cast<uint16_t> (t), above, otherwise, -1, 0 };
}
// The factor 1 and offset 0 make the result the blend curve itself; family goes into arg and
// selects the curve.
constexpr PartParameterRow blend (RowId id, F t, int family, uint8_t marks = 0)
{
    return { id.value, PartCook::blend, static_cast<uint16_t> (t), 1.0f, 0.0f, static_cast<int8_t> (family), marks };
}
// a and b stay 0 because the time formula does not read them. The family in arg reshapes m before
// it is turned into seconds, which is why attack and decay can differ although both use this
// builder.
constexpr PartParameterRow time (RowId id, F t, int family)
{
    return { id.value, PartCook::time, static_cast<uint16_t> (t), 0.0f, 0.0f, static_cast<int8_t> (family), 0 };
}
// arg stays -1 since m is converted to a time directly, without a blend curve. The result counts
// control ticks instead of seconds, so these targets cannot be mixed with those of the time
// builder.
constexpr PartParameterRow ticks (RowId id, F t)
{
    return { id.value, PartCook::ticks, static_cast<uint16_t> (t), 0.0f, 0.0f, -1, 0 };
}
// The cooked level is held between 1e-8 and 0.99, so neither an exact 0 nor a full 1 reaches the
// target, whatever the blend curve returns.
constexpr PartParameterRow sustain (RowId id, F t, int family)
{
    return { id.value, PartCook::sustain, static_cast<uint16_t> (t), 0.0f, 0.0f, static_cast<int8_t> (family), 0 };
}
// The sign of the result gives the direction, and m between 0.48 and 0.52 yields 0. The size is
// largest next to that gap, about 99.5 at m = 0.52 from exp(4.6), and falls to about 0.0067 at
// either end, from exp(-5).
constexpr PartParameterRow slope (RowId id, F t)
{
    return { id.value, PartCook::slope, static_cast<uint16_t> (t), 0.0f, 0.0f, -1, 0 };
}
// Suits settings that should change by equal ratios. With a = 9 and b = -7 the result runs from
// about 0.0009 to about 7.4 and passes 1 at m = 7/9.
constexpr PartParameterRow exponential (RowId id, F t, float a, float b)
{
    return { id.value, PartCook::exp, static_cast<uint16_t> (t), a, b, -1, 0 };
}
// Unlike the other builders this one sets the counter mark itself, so a gain row cannot leave it
// out. With a = 96 and b = -48, m = 0.5 means 0 dB and a factor of 1, and m = 1 means +48 dB, a
// factor of about 251.
constexpr PartParameterRow decibels (RowId id, F t, float a, float b)
{
    return { id.value, PartCook::decibels, static_cast<uint16_t> (t), a, b, -1, counter };
}

// Every id that cooks something. Ids that are stored only have no row.
constexpr PartParameterRow rows[] = {
    // Common ids 0-16: mute, kind, blend, ECO and the knobs
    special (P::mute),
    special (P::elementType),
    special (P::receiveControllers),
    special (P::ecoMode),
    special (P::knob1Mode),
    special (P::knob2Mode),
    special (P::knob1Destination1),
    special (P::knob1Depth1),
    special (P::knob1Destination2),
    special (P::knob1Depth2),
    special (P::knob2Destination1),
    special (P::knob2Depth1),
    special (P::knob2Destination2),
    special (P::knob2Depth2),
    special (P::knob1),
    special (P::knob2),

    // Key and velocity ranges, triggering, voices, delays
    special (P::keyrangeLow),
    special (P::keyrangeHigh),
    special (P::keyrangeFade),
    special (P::velocityLow),
    special (P::velocityHigh),
    special (P::velocityFade),
    choice (P::triggerCondition, I::triggerCondition, 15.9f),
    choice (P::muteCondition, I::muteCondition, 15.9f),
    special (P::monoMode),
    flag (P::envelopeMode, I::envelopeMode),
    special (P::monoUnisonVoices),
    power (P::unisonDetune, F::unisonDetune, semitone, 3),
    affine (P::unisonPan, F::unisonPan, 2.0f, 0.0f),
    choice (P::noteDelay, I::delayMode, 7.9f),
    affine (P::delayTime, F::delayTime, 1.0f, 0.0f),
    affine (P::velocityToDelay, F::velocityToDelay, 3.0f, -1.5f),
    affine (P::randomDelay, F::randomDelay, 1.0f, 0.0f),
    blend (P::startPoint, F::startPoint, 10),
    affine (P::velocityToStartPoint, F::velocityToStart, 2.0f, -1.0f),
    affine (P::randomStartPoint, F::randomStart, 1.0f, 0.0f),

    // Pitch, glide, legato
    special (P::octave, counter),
    special (P::semitones, counter),
    special (P::cents, counter),
    affine (P::pitchKeytrack, F::pitchKeytrack, 4.0f, -1.0f),
    power (P::randomPitch, F::randomPitch, 0.6931471f, 4),
    flag (P::patchPitchBend, I::patchPitchBend),
    special (P::glide),
    special (P::glideType),
    special (P::glideTime, counter),
    special (P::velocityToTime),
    special (P::attackBend),
    special (P::velocityToDepth),
    special (P::releaseBend),
    special (P::legatoRetrigger),
    choice (P::monoReleaseRetrigger, I::monoReleaseRetrigger, 4.9f),

    // LFO 3 and the modulation envelope
    choice (P::lfo3Wave, I::lfo3Wave, 15.9f),
    choice (P::lfo3Sync, I::lfo3Mode, 4.9f),
    special (P::lfo3Rate, counter),
    affine (P::lfo3Phase, F::lfo3Phase, 1.0f, 0.0f),
    affine (P::modEnvLevel1, F::modEnvLevel0, 2.0f, -1.0f),
    ticks (P::modEnvTime1, F::modEnvTime0),
    affine (P::modEnvLevel2, F::modEnvLevel1, 2.0f, -1.0f),
    ticks (P::modEnvTime2, F::modEnvTime1),
    affine (P::modEnvLevel3, F::modEnvLevel2, 2.0f, -1.0f),
    ticks (P::modEnvTime3, F::modEnvTime2),
    affine (P::modEnvSustainLevel, F::modEnvLevel3, 2.0f, -1.0f),
    ticks (P::modEnvReleaseTime, F::modEnvTime3),
    affine (P::modEnvLevel5, F::modEnvLevel4, 2.0f, -1.0f),

    // Oscillator, filter, filter envelope
    special (P::wave, counter),
    affine (P::keyToWave, F::keyToTimbre, 2.0f, -1.0f),
    affine (P::velocityToWave, F::velocityToTimbre, 3.0f, -1.5f),
    affine (P::randomWave, F::randomTimbre, 1.0f, 0.0f),
    affine (P::osc2Wave, F::timbre2, 1.0f, 0.0f, counter),
    { 103, PartCook::choice, static_cast<uint16_t> (I::filterType), 15.9f, 0.0f, -1, restart },
    blend (P::resonance, F::resonance, 3, counter),
    affine (P::velocityToResonance, F::velocityToResonance, 2.0f, -1.0f),
    special (P::cutoff, counter),
    affine (P::filterKeytrack, F::filterKeytrack, 4.0f, -1.0f, counter),
    affine (P::filterVelocity, F::filterVelocity, 1.0f, -0.5f),
    power (P::randomCutoff, F::randomCutoff, 0.5f, 2),
    special (P::filterEnvAmount, counter),
    time (P::filterAttack, F::filterAttack, 5),
    time (P::filterDecay, F::filterDecay, 6),
    sustain (P::filterSustain, F::filterSustain, 13),
    slope (P::filterFade, F::filterSlope),
    time (P::filterRelease, F::filterRelease, 6),
    exponential (P::filterDecayCurve, F::filterDecayCurve, 9.0f, -7.0f),
    affine (P::filterVelocityToLevel, F::filterVelocityToLevel, 4.0f, -2.0f),
    affine (P::filterVelocityToAttack, F::filterVelocityToAttack, -8.0f, 4.0f),
    special (P::filterVelocityToDecay),
    special (P::filterDecayKeytrack),
    affine (P::filterReleaseVelocity, F::filterReleaseVelocity, -8.0f, 4.0f),
    affine (P::filterReleaseKeytrack, F::filterReleaseKeytrack, -4.0f, 2.0f),

    // Amplitude envelope, output, pan, sources
    affine (P::tempoToEnvRates, F::tempoToEnvRates, 1.0f, 0.0f),
    power (P::voiceMuteFadeout, F::voiceMuteFadeout, 1.0f, 2),
    affine (P::noteOnClick, F::noteOnClick, 1.0f, 0.0f),
    time (P::attack, F::attack, 7),
    time (P::decay, F::decay, 8),
    sustain (P::sustain, F::sustain, 13),
    slope (P::fade, F::slope),
    time (P::release, F::release, 9),
    exponential (P::decayCurve, F::decayCurve, 9.0f, -7.0f),
    affine (P::velocityToLevel, F::velocityToLevel, 4.0f, -2.0f),
    affine (P::velocityToAttack, F::velocityToAttack, -8.0f, 4.0f),
    special (P::velocityToDecay),
    affine (P::decayKeytrack, F::decayKeytrack, -4.0f, 2.0f),
    special (P::releaseKeytrack),
    flag (P::receiveVelocity, I::receiveVelocity),
    special (P::outputLevel, counter),
    affine (P::outputPan, F::pan, 1.0f, 0.0f, counter),
    affine (P::panKeytrack, F::panKeytrack, 2.0f, -1.0f),
    affine (P::randomPan, F::randomPan, 0.5f, 0.0f),
    affine (P::alternatingPan, F::alternatingPan, 2.0f, -1.0f),
    special (P::priority),
    choice (P::assignSourceA, I::source1, 7.9f),
    choice (P::assignSourceB, I::source2, 7.9f),
    flag (P::receiveAftertouch, I::receiveAftertouch),
    special (P::undampedAbove),
    flag (P::receiveModWheel, I::receiveModWheel),
    special (P::bendTime, counter),
    affine (P::attackCurve, F::attackCurve, 2.37f, 0.0f),
    special (P::glitchLength),
    special (P::glitchMode),

    // Voice clipper and equalisers
    flag (P::clipOn, I::clipOn),
    affine (P::clipDrive, F::clipDrive, 1.0f, 0.0f, counter),
    affine (P::clipSymmetry, F::clipSymmetry, 1.0f, 0.0f),
    affine (P::clipKnee, F::clipKnee, 1.0f, 0.0f),
    special (P::clipMode),
    flag (P::eq1On, I::eq1On),
    affine (P::eq1Frequency, F::eq1Freq, 1.0f, 0.0f, counter),
    decibels (P::eq1Gain, F::eq1Gain, 96.0f, -48.0f),
    affine (P::eq1Q, F::eq1Q, 9.8f, 0.2f, counter),
    decibels (P::eq1MasterGain, F::eq1MasterGain, 48.0f, -24.0f),
    flag (P::eq2On, I::eq2On),
    affine (P::eq2Frequency, F::eq2Freq, 1.0f, 0.0f, counter),
    decibels (P::eq2Gain, F::eq2Gain, 96.0f, -48.0f),
    affine (P::eq2Q, F::eq2Q, 9.8f, 0.2f, counter),
    decibels (P::eq2MasterGain, F::eq2MasterGain, 48.0f, -24.0f),

    // Kind 0, Effect
    special (D::effectChoice),
    special (D::effectOutput),
    power (D::effectSend1, F::sendGain1, 4.0f, 2),
    power (D::effectSend2, F::sendGain2, 4.0f, 2),
    power (D::effectSend3, F::sendGain3, 4.0f, 2),
    power (D::effectSend4, F::sendGain4, 4.0f, 2),

    // Kind 1, Drawbar
    special (D::drawbarBank),
    special (D::drawbarItem, restart),
    choice (D::percussionTrigger, I::percussionTrigger, 3.9f),
    flag (D::percussion, I::percussion),
    select (D::percussionLevel, F::percussionLevel, 12000.0f, 4000.0f),
    special (D::percussionDecay),
    select (D::percussionHarmonic, F::percussionHarmonic, 1.0f, 0.0f),
    power (D::keyClick, F::keyClick, 6.0f, 2),
    special (D::clickLength),
    affine (D::offClick, F::offClick, 1.0f, 0.0f),

    // Kind 2, Sample
    choice (D::sampleArticulation, I::articulation, 15.9f),
    special (D::sampleBank),
    special (D::sampleWave, restart),
    flag (D::forceMono, I::forceMono),
    flag (D::waveToFormant, I::waveToFormant),
    special (D::sampleFormant),
    affine (D::sampleVelocity, F::formantVelocity, 0.381f, -0.1905f),
    affine (D::sampleRandom, F::formantRandom, 12.0f, 0.0f),
    special (D::legatoMaxUp),
    special (D::legatoMaxDown),
    affine (D::legatoToStart, F::legatoToStart, 1.0f, 0.0f),
    power (D::legatoToAttack, F::legatoToAttack, 0.25f, 2),
    power (D::legatoToFilterAttack, F::legatoToFilterAttack, 0.25f, 2),
    special (D::velocityOffset),
    affine (D::velocityScale, F::velocityScale, 4.0f, -1.0f),
    affine (D::velocityRandom, F::velocityRandom, 64.0f, 0.0f),
    special (D::stereoWidth),

    // Kind 3, Wavetable
    special (D::wavetableBank),
    special (D::wavetableWave, restart),
    special (D::waveStep),
    flag (D::wavetableSync, I::oscSync, counter),
    special (D::wavetableSemi, counter),
    special (D::wavetableCent, counter),
    special (D::wavetableAliasing, counter),
    choice (D::wavetableOsc2Wave, I::osc2Wave, 7.9f),
    affine (D::wavetableOsc2Mix, F::osc2Mix, 1.0f, 1e-8f, counter),
    special (D::oscillatorCount),
    affine (D::spread, F::unisonOscSpread, 1.0f, 0.0f, counter),
    affine (D::detune, F::unisonOscDetune, 1.0f, 0.0f, counter),
    affine (D::focus, F::unisonOscFocus, 1.0f, 0.0f, counter),
    choice (D::voicing, I::voicing, 6.9f),
    affine (D::randomPhase, F::randomPhase, 1.0f, 0.0f),

    // Kind 4, FM: two modulators
    special (D::fmCoarse1),
    power (D::fmFine1, F::fmFine1, 0.5f, 2),
    affine (D::fmThruMix, F::fmThruMix, 3.0f, 0.0f),
    power (D::fmDepth1, F::fmDepth1, 3.0f, 2),
    affine (D::fmVelocitySensitivity1, F::fmVelocitySense1, 1.0f, 0.0f),
    affine (D::fmLowScale1, F::fmLowScale1, -4.0f, 3.0f),
    affine (D::fmBreakpoint1, F::fmBreakpoint1, 127.9f, 0.0f),
    special (D::fmHighScale1),
    special (D::fmCoarse2),
    power (D::fmFine2, F::fmFine2, 0.5f, 2),
    affine (D::fmKeytrack2, F::fmKeytrack2, -1.0f, 1.0f),
    power (D::fmDepth2, F::fmDepth2, 3.0f, 2),
    affine (D::fmVelocitySensitivity2, F::fmVelocitySense2, 1.0f, 0.0f),
    affine (D::fmLowScale2, F::fmLowScale2, -4.0f, 3.0f),
    affine (D::fmBreakpoint2, F::fmBreakpoint2, 127.9f, 0.0f),
    special (D::fmHighScale2),
    special (D::fmEnvRate),
    affine (D::fmEnvLevel, F::fmEnvLevel, 2.0f, 0.0f),
    special (D::fmLowCarrier),

    // Kind 5, Analog
    flag (D::analogFilter, I::analogFilter),
    special (D::osc1Phase),
    choice (D::analogWave, I::analogWave, 7.9f),
    special (D::highpass),
    special (D::osc1Mix, counter),
    special (D::analogSemi, counter),
    special (D::analogCent, counter),
    affine (D::minimumPulseWidth, F::minimumPulseWidth, 0.1f, 0.001f),
    special (D::osc2Semi, counter),
    special (D::osc2Cent, counter),
    choice (D::osc2Wave, I::analogOsc2Wave, 7.9f),
    choice (D::osc3Wave, I::osc2Wave, 7.9f),
    affine (D::osc3Mix, F::osc2Mix, 1.0f, 1e-8f, counter),
    power (D::subOsc, F::subOsc, 0.7079458f, 2, 1e-8f, counter),
    power (D::noise, F::noise, 1.0f, 2, 0.0f, counter),
    power (D::osc3FilterMod, F::osc3FilterMod, 0.68f, 2, 0.0f, counter),
    affine (D::osc2Mix, F::analogOsc2Mix, 1.0f, 1e-8f, counter),
    special (D::analogWavetable, restart),
    special (D::analogWavetableAliasing, counter),
};

// Runs of ids cooked alike: the modulation slots, the insert effect's parameters and the drawbars.
struct SpecialRun
{
    // Both ends belong to the run; buildDenseTable loops up to and including last.
    RowId first, last;
    // Given to each row of the run, so ids that need different marks cannot share one.
    uint8_t marks;
};
// An id covered here must not have a row of its own in the list above, nor lie in two runs, since
// either would stop the build as a duplicate.
constexpr SpecialRun specialRuns[] = {
    { P::modSlotFirst, P::modSlotLast, 0 },
    { D::effectParameterFirst, D::effectParameterLast, 0 },
    { D::drawbarFirst, D::drawbarLast, counter },
};

// Works in three steps: number the slots, place the single rows, then expand the runs. The order
// of the last two does not matter, because an overlap is an error and not an override. An id
// beyond the table also fails, as indexing outside the array is not allowed in a constant
// expression.
constexpr std::array<PartParameterRow, partDispatchIdCount> buildDenseTable()
{
    // The empty braces give each slot the member defaults, above all cook = stored. The duplicate
    // test below relies on this, taking stored to mean that the slot is still free.
    std::array<PartParameterRow, partDispatchIdCount> dense {};
    // Slots that never receive a row still learn their own id here. Without this step they would
    // all claim id 0.
    for (int id = 0; id < partDispatchIdCount; ++id)
        dense[static_cast<std::size_t> (id)].id = static_cast<uint16_t> (id);
    auto place = [&dense] (const PartParameterRow& row)
    {
        auto& slot = dense[row.id];
        // This can only notice rows whose cook differs from stored, which holds for what the
        // builders produce. The check is on ids, not on targets: two kinds may write the same
        // setting, as the wavetable and analog rows do with F::osc2Mix.
        if (slot.cook != PartCook::stored)
            throw "duplicate row"; // a constant-evaluation error
        // Replaces the whole slot, its id included. That id equals the slot's index, so the
        // numbering done before remains true.
        slot = row;
    };
    for (const auto& row : rows)
        place (row);
    // Each id of a run becomes a special row that differs from its neighbours only in id. The loop
    // counts in int and narrows the id again when it builds the row.
    for (const auto& run : specialRuns)
        for (int id = run.first.value; id <= run.last.value; ++id)
            place ({ static_cast<uint16_t> (id), PartCook::special, 0, 0.0f, 0.0f, -1, run.marks });
    return dense;
}

// The constexpr is what turns the throw into a build error and leaves no work for program start.
// The table has static storage, so references into it stay valid for the whole run.
constexpr auto denseRows = buildDenseTable();

// The answer for ids outside the table. Its cook is stored, so nothing gets cooked, but its id is
// 0 and not the number that was asked for.
constexpr PartParameterRow storedRow {};
} // namespace

// Constant-time lookup that cannot fail, so callers need no range check before they read cook.
// They pass the dispatch id, not the folded one: id 18 on a part of kind 3 has to arrive as 256 +
// 96 + 18 = 370.
const PartParameterRow& partParameterRow (int dispatchId) noexcept
{
    // The test is made on the signed value, because a negative id would turn into a huge index in
    // the cast below.
    if (dispatchId < 0 || dispatchId >= partDispatchIdCount)
        return storedRow;
    return denseRows[static_cast<std::size_t> (dispatchId)];
}
