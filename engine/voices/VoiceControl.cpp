// The control update of a voice (every 32 frames), release, re-pitch and countdowns.
#include "dsp/common/ControlRateMath.h"
#include "dsp/common/Curves.h"
#include "dsp/common/Random.h"
#include "dsp/common/RarePath.h"
#include "engine/ProgramType.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"

#include <algorithm>
#include <cmath>

using namespace voice_dsp;
using F = PartFloat;
using I = PartInt;

namespace
{

float clampedRateMultiplier (float m)
{
    return m > 0.0f ? std::min (m, 10.0f) : 0.0f; // NaN and negative values give 0
}

bool isFinite (float x)
{
    return std::isfinite (x);
}

// Only after bad input: out of line, so that the update that runs on every tick stays small.
[[gnu::cold, gnu::noinline]] void clearBadState (MorrowVoice& v)
{
    v.filter[0] = VoiceFilterChannel {};
    v.filter[1] = VoiceFilterChannel {};
    for (auto& band : v.inserts.eqFilter)
        for (auto& q : band)
            q.w1 = q.w2 = 0.0f;
    v.inserts.clipper.previous[0] = v.inserts.clipper.previous[1] = 0.0f;
    v.outputGains.gainLeft = v.outputGains.gainRight = 0.0f;
    v.resonanceEnergy = 0.0f;
    for (int c = 0; c < 2; ++c)
    {
        v.reader.value[c] = 0.0f;
        v.reader.slope[c] = 0.0f;
    }
}

// Filter, EQ and gain states that went non-finite (bad input) start again from silence. A NaN or an
// infinity in any state, or states so large that their sum leaves the float range, shows in the sum. The
// sum runs as four partial sums, so that the check waits on a short chain of additions, not on one per
// state. An EQ band that is off for the note is left out: nothing reads its states (a note that turns it
// on clears them), and the voice need not fetch them, nor the hooks, on every update (without any hook
// both bands are off).
template <bool withEqBands>
inline void checkStates (MorrowVoice& v)
{
    float sums[4] = { v.outputGains.gainLeft, v.outputGains.gainRight, v.resonanceEnergy, 0.0f };
    const auto addChannel = [&sums] (const VoiceFilterChannel& c)
    {
        sums[0] += c.low + c.band;
        sums[1] += c.high + c.previous;
        sums[2] += c.low2 + c.band2;
        sums[3] += c.high2;
    };
    addChannel (v.filter[0]); // written out for both channels: the loop's own steps cost as much as its sums
    addChannel (v.filter[1]);
    if constexpr (withEqBands)
    {
        const MorrowVoice::Hook bandHooks[2] = { v.inserts.eq1Hook, v.inserts.eq2Hook };
        for (int band = 0; band < 2; ++band)
            if (bandHooks[band] != &voice_detail::doNothing)
                for (const auto& q : v.inserts.eqFilter[band])
                {
                    sums[0] += q.w1;
                    sums[1] += q.w2;
                }
    }
    sums[2] += v.reader.value[0] + v.reader.value[1];
    sums[3] += v.reader.slope[0] + v.reader.slope[1];
    if (! isFinite ((sums[0] + sums[1]) + (sums[2] + sums[3])))
        clearBadState (v);
}

// The check of a voice with a clipper or EQ hook, out of line: most voices have none, and their update
// need not carry the band loop.
[[gnu::noinline]] void checkStatesWithInserts (MorrowVoice& v)
{
    checkStates<true> (v);
}

void recoverFromBadState (MorrowVoice& v)
{
    if (v.hooksActive)
    {
        rare_path::taken(); // a voice with a clipper or EQ: its check stays out of the update's lines
        checkStatesWithInserts (v);
    }
    else
        checkStates<false> (v);
}
} // namespace

float MorrowVoice::updateControl()
{
    const PartSettings& s = part->settings();
    readGlobalLfos();
    advanceLfo3();
    glideFilterSettings (s);
    stepEnvelopes();
    glidePitch (s);
    seedDestinations (s);
    voice_detail::runModulationSlots (*this);
    if (hooksActive)
    {
        rare_path::taken(); // a voice with a clipper or EQ: the smoothing stays out of the update's lines
        voice_detail::updateProcessing (*this, part->smoothingCoefficient());
    }
    const float modulatedPitch = takePhaseIncrement();
    recoverFromBadState (*this);
    float damping = 0.0f;
    const float cutoffValue = filterCutoffAndDamping (modulatedPitch, damping);
    limitFilterForStability (cutoffValue, damping);
    return setLevelAndPan();
}

void MorrowVoice::readGlobalLfos() noexcept
{
    if (lfos.globalLfoTable == nullptr || lfos.globalLfoTable->values == nullptr)
        return;
    const int size = lfos.globalLfoTable->size;
    // The cursor rests inside the table (it stops at the last pair): read the pair it names and move on.
    const int cursor = lfos.globalLfoCursor;
    if (cursor >= 0 && cursor <= size - 2)
    {
        lfos.globalLfo[0] = lfos.globalLfoTable->values[cursor];
        lfos.globalLfo[1] = lfos.globalLfoTable->values[cursor + 1];
        lfos.globalLfoCursor = cursor + 2 <= size - 2 ? cursor + 2 : cursor;
        return;
    }
    readGlobalLfosOutsideTable();
}

void MorrowVoice::readGlobalLfosOutsideTable() noexcept
{
    const int size = lfos.globalLfoTable->size;
    const int at = std::clamp (lfos.globalLfoCursor, 0, std::max (0, size - 2));
    if (size >= 2)
    {
        lfos.globalLfo[0] = lfos.globalLfoTable->values[at];
        lfos.globalLfo[1] = lfos.globalLfoTable->values[at + 1];
    }
    if (lfos.globalLfoCursor + 2 <= size - 2)
        lfos.globalLfoCursor += 2;
}

void MorrowVoice::advanceLfo3() noexcept
{
    lfos.lfoRateMultiplier = clampedRateMultiplier (lfos.lfoRateMultiplier);
    if (! lfoOutputRead && lfos.lfo.shape == MorrowLfo::sine) [[likely]]
        lfos.lfo.moveSinePhase (lfos.lfoRate * lfos.lfoRateMultiplier);
    else
        lfos.lfoOutput = lfos.lfo.advance (lfos.lfoRate * lfos.lfoRateMultiplier);
}

void MorrowVoice::glideFilterSettings (const PartSettings& s) noexcept
{
    // Cutoff and filter-envelope amount glide for a while after a settings change.
    if (pitchGlide.smoothingCountdown > 0)
        glideTowardSettings (s);
}

void MorrowVoice::glideTowardSettings (const PartSettings& s) noexcept
{
    --pitchGlide.smoothingCountdown;
    tone.cutoffSetting += (s.get (F::cutoff) + offsets.cutoffOffset - tone.cutoffSetting) * 0.03f;
    tone.filterEnvAmount += (s.get (F::filterEnvAmount) - tone.filterEnvAmount) * 0.03f;
}

void MorrowVoice::stepEnvelopes()
{
    // "Mod Env" runs at the speed the last update's modulation left (none while the amplitude is negative).
    const float speed = amplitude < 0.0f ? 0.0f : std::min (10.0f, envelopes.modEnv.speed);
    envelopes.modEnv.level += envelopes.modEnv.slope * speed;
    envelopes.modEnv.time += speed;
    // A stage ends a few times in a note: the stage set-ups stay out of the update's lines.
    if (envelopes.modEnv.time > envelopes.modEnv.length)
    {
        rare_path::taken();
        advanceEnvelope (envelope_id::modulation, envelopeStages.modulation, false);
    }

    // "Filt Env" and "Amp Env"
    envelopes.filterEnv.level += (envelopes.filterEnv.target - envelopes.filterEnv.level)
                                 * envelopes.filterEnv.coefficient;
    if (envelopes.filterEnv.level > envelopes.filterEnv.upper || envelopes.filterEnv.level < envelopes.filterEnv.lower)
    {
        rare_path::taken();
        advanceEnvelope (envelope_id::filter, envelopeStages.filter, false);
    }
    envelopes.ampEnv.level += (envelopes.ampEnv.target - envelopes.ampEnv.level) * envelopes.ampEnv.coefficient;
    if (envelopes.ampEnv.level > envelopes.ampEnv.upper || envelopes.ampEnv.level < envelopes.ampEnv.lower)
    {
        rare_path::taken();
        advanceEnvelope (envelope_id::amplitude, envelopeStages.amplitude, false);
    }
}

void MorrowVoice::glidePitch (const PartSettings& s) noexcept
{
    pitchGlide.bendOffset += (pitchGlide.bendTarget - pitchGlide.bendOffset) * s.get (F::pitchSmoothing);
    pitchGlide.glidedPitch += (pitchGlide.targetPitch - pitchGlide.glidedPitch) * pitchGlide.glideCoefficient;
}

void MorrowVoice::seedDestinations (const PartSettings& s) noexcept
{
    // The crossfade glide term is zero while the glide progress rests at 1, where the curve is exactly 1.
    float glideShape = 1.0f;
    if (! (notePitch.glideProgress >= 1.0f))
    {
        rare_path::taken(); // only while a legato crossfade glides
        glideShape = crossfadeGlide (notePitch.glideProgress);
    }
    const float glideTerm = (1.0f - glideShape) * semitone * (notePitch.glideStartNote - notePitch.note);

    pitchGlide.lastPitch = glideTerm + pitchGlide.glidedPitch + pitchGlide.bendOffset;
    pitch = pitchGlide.lastPitch + tone.pitchOffset + (enginePitchOffset != nullptr ? *enginePitchOffset : 0.0f);
    timbre = tone.timbreBase;
    shape = tone.shapeBase;
    cutoff = tone.filterEnvAmount * envelopes.filterEnv.level + tone.cutoffSetting;
    resonance = tone.resonanceSetting;
    pan = tone.panBase;
    // Only the wavetable kinds read their unison destinations: other voices leave them and their line alone.
    if (voice_kind::isWavetable (renderKind))
    {
        rare_path::taken(); // out of the lines of the other kinds' updates
        seedUnisonTargets (s);
    }
    amplitude = 1.0f;
    envelopes.modEnv.speed = 1.0f;
    lfos.lfoRateMultiplier = 1.0f;
    // Without a clipper or EQ hook nothing reads these destinations (see updateProcessing), and a note that
    // starts with a hook sets the values of those that run afresh: the voice then leaves their lines alone.
    if (hooksActive)
    {
        rare_path::taken();
        seedInsertTargets();
    }
}

void MorrowVoice::seedUnisonTargets (const PartSettings& s) noexcept
{
    wavetableTargets.wavetableSpread = s.get (F::unisonOscSpread);
    wavetableTargets.wavetableFocus = s.get (F::unisonOscFocus);
    wavetableTargets.wavetableDetune = s.get (F::unisonOscDetune);
}

void MorrowVoice::seedInsertTargets() noexcept
{
    inserts.clipper.driveTarget = inserts.clipper.driveSetting;
    for (auto& band : inserts.eq)
    {
        band.gainTarget = band.gainSetting;
        band.frequencyTarget = band.frequencySetting;
    }
}

float MorrowVoice::takePhaseIncrement() noexcept
{
    notePitch.currentPitch = pitch;
    // The pitch and the cutoff (filterCutoffAndDamping, from the same pitch and what the update left in cutoff)
    // mostly move together, as a bend does: then both exponentials are taken side by side here.
    control_math::RepeatingExponential::takeBothWhenBothMoved (pitchRatio, pitch + tone.rootPitch, cutoffRatio,
                                                               pitch * tone.filterKeyTracking + cutoff);
    float increment = pitchRatio (pitch + tone.rootPitch);
    if (! (increment <= pitchCeiling))
    {
        rare_path::taken();
        increment = increment != increment ? 0.0f : pitchCeiling;
    }
    const float modulatedPitch = pitch;
    pitch = increment;
    return modulatedPitch;
}

float MorrowVoice::filterCutoffAndDamping (float modulatedPitch, float& damping) noexcept
{
    float x = cutoffRatio (modulatedPitch * tone.filterKeyTracking + cutoff);
    if (! (x >= 0.0f))
        x = 0.0f;
    else if (x > 1.0e6f)
        x = 1.0e6f;
    f3 = std::min (1.0f, secondStageFactor * x);
    for (auto& c : filter)
    {
        c.band += 1e-8f;
        c.band2 += 1e-8f;
    }
    float d = 0.95f - resonance;
    if (d < 0.15f)
        d = dampingNearResonance (x, d);
    d = std::min (d, 1.0f);
    if (d != d)
        d = 1.0f;
    damping = d;
    return x;
}

float MorrowVoice::dampingNearResonance (float x, float d) noexcept
{
    // Near self-oscillation the filter's own energy adds damping, which keeps the resonance in bounds.
    const float floor = x > 1.0f ? 0.0f : (x - 1.0f) * 0.05f;
    float energy = 0.005f * (filter[0].band * filter[0].band + filter[0].low * filter[0].low);
    if (renderKind >= voice_kind::compressedStereo4Pole) // the stereo sample kinds and the wavetable kinds
        energy = std::max (energy, 0.005f * (filter[1].band * filter[1].band + filter[1].low * filter[1].low));
    resonanceEnergy += (energy - resonanceEnergy) * 0.05f;
    return resonanceEnergy + std::max (d, floor);
}

void MorrowVoice::limitFilterForStability (float x, float d) noexcept
{
    float f2Final = x;
    if (renderKind != voice_kind::analogLadder && renderKind != voice_kind::analogDualLadder)
    {
        float limit = 1.92f - 0.85f * d;
        f1 = limit;
        if (x > limit)
        {
            d += std::min (1.0f, x - limit) * (maximumDamping - d);
            limit = 1.92f - 0.85f * d;
            f1 = limit;
            if (x > limit)
                f2Final = limit;
        }
        else if (resonanceLimit != 0)
            f1 = x;
    }
    else
    {
        f1 = 3.25f;
        f2Final = std::min (x, 3.25f);
    }
    cutoff = f2Final;
    resonance = d;
}

float MorrowVoice::setLevelAndPan() noexcept
{
    const float amp = tone.level * envelopes.ampEnv.level * std::max (0.0f, amplitude);
    amplitude = amp;
    const float p = std::clamp (pan, 0.0f, 1.0f);
    const float rightTarget = amp * p;
    const float leftTarget = amp - amp * p;
    outputGains.gainRightStep = (rightTarget - outputGains.gainRight) * 0.03125f;
    outputGains.gainLeftStep = (leftTarget - outputGains.gainLeft) * 0.03125f;
    tickCountdown = ticksPerUpdate - 1;
    return outputGains.gainLeftStep;
}

void MorrowVoice::release()
{
    if (part == nullptr)
        return;
    const PartSettings& s = part->settings();

    if (bookkeeping.crossfadeFlag != 0 && links.programType == program_type::legato && bookkeeping.firstPart != nullptr)
    {
        const PartSettings& p0 = bookkeeping.firstPart->settings();
        const bool fast = bookkeeping.takeoverVelocity > p0.get (I::fastLegatoVelocity);
        auto shaped = [] (float t)
        {
            t = std::max (t, 0.18f);
            return t > 0.4f ? 0.4f + (t - 0.4f) * 0.5f : t;
        };
        const float slow = shaped (2.0f * p0.get (F::slowCrossfadeTime));
        const float quick = shaped (2.0f * p0.get (F::fastCrossfadeTime));
        if (fade.glideRate == 0.0f && bookkeeping.takeoverGlideStart > -200.0f && p0.get (I::crossfadeGlide) != 0)
        {
            notePitch.glideStartNote = bookkeeping.takeoverGlideStart;
            notePitch.glideProgress = 1.0f;
            const float time = fast ? p0.get (F::fastCrossfadeGlideTime) : p0.get (F::slowCrossfadeGlideTime);
            fade.glideRate = -(1.0f / time) * links.samplePeriod;
        }
        else
        {
            notePitch.glideStartNote = notePitch.note;
            fade.glideRate = 0.0f;
        }
        if (fade.fadeRate > 0.0f)
            fade.fadeLevel = crossfadeFadeOutInverse (0.3f + 0.7f * fade.fadeLevel);
        else if (fade.fadeRate == 0.0f)
            fade.fadeLevel = 1.0f;
        fade.fadeRate = -0.2f * links.samplePeriod / std::min (0.5f, fast ? quick : slow);
        tickCountdown = 0;
        return;
    }

    if (s.get (I::glideType) != 0)
    {
        pitchGlide.targetPitch = pitchGlide.glidedPitch;
        part->setGlideStartPitch (pitchGlide.targetPitch);
    }
    if (s.get (I::glideMode) > 0)
        pitchGlide.targetPitch += s.get (F::releaseBend);
    releaseEnvelopes (bookkeeping.releasedKey);
}

void MorrowVoice::releaseEnvelopes (int key)
{
    if (part == nullptr)
        return;
    const PartSettings& s = part->settings();
    advanceEnvelope (envelope_id::modulation, 4, false);
    advanceEnvelope (envelope_id::filter, 3, false);
    const float slope = s.get (F::slope);
    const float sustainLevel = s.get (F::sustain);
    if (key < s.get (I::releaseNoteLimit) || slope > 0.0f || (sustainLevel > 1e-8f && slope == 0.0f))
        advanceEnvelope (envelope_id::amplitude, 4, false);
    if (renderKind == voice_kind::drawbar)
        voice_detail::releaseOrgan (*this);
}

void MorrowVoice::kill()
{
    advanceEnvelope (envelope_id::amplitude, 5, false);
}

void MorrowVoice::repitch (float noteNumber, int cents, int newVelocity, int mode)
{
    if (part == nullptr)
        return;
    MorrowElement& p = *part;
    const PartSettings& s = p.settings();

    // 1. New note and target pitch
    notePitch.note = (noteNumber * 100.0f + static_cast<float> (cents) - 6000.0f) * 0.01f;
    noteValues.keyPitch = notePitch.note * semitone;
    const float u = bookkeeping.unisonIndex > 0
                        ? static_cast<float> (bookkeeping.unisonIndex - 1) * s.get (F::unisonSpread) - 0.5f
                        : 0.0f;
    const float r1 = randomUnipolar();
    const float r2 = randomUnipolar();
    pitchGlide.targetPitch = noteValues.keyPitch * s.get (F::pitchKeytrack) + (r1 - r2) * s.get (F::randomPitch)
                             + u * s.get (F::unisonDetune) * static_cast<float> (s.get (I::unisonCount));
    if (std::abs (cents) > 99 && s.get (I::patchPitchBend) != 0)
        pitchGlide.targetPitch += static_cast<float> (cents) * cent;

    // 2. Jump or glide
    const int glide = s.get (I::glideMode);
    auto partRule = [&] { return glide == 2 ? false : glide == 1 ? mode == 0 : true; };
    bool jump = true;
    if (s.get (I::controllerBlend) != 0)
    {
        switch (pending.engineGlideMode)
        {
            case portamento_mode::off: jump = true; break;
            case portamento_mode::legato: jump = mode == 0; break;
            case portamento_mode::on: jump = false; break;
            default: jump = partRule(); break;
        }
    }
    else
        jump = partRule();
    if (jump)
        pitchGlide.glidedPitch = pitchGlide.targetPitch;
    p.setGlideStartPitch (pitchGlide.targetPitch);

    // The new note's velocity, normalised as at note start.
    const int vel = std::clamp (newVelocity, 1, 127);
    const float normalised = s.get (I::receiveVelocity) != 0 ? static_cast<float> (vel - 1) * velocityScale - 1.0f : 0.0f;

    // 3. Mode 0: pedals, note stamp and peaks
    if (mode == 0)
    {
        noteValues.sustain = static_cast<float> (pending.sustain);
        noteValues.pressure = pending.pressure;
        noteValues.softPedal = pending.softPedal;
        bookkeeping.noteStamp = pending.noteCounter;
        envelopeStages.amplitudePeak = ampEnvelopePeak (vel, s.get (F::velocityToLevel), bookkeeping.gain);
        envelopeStages.filterPeak = filterEnvelopePeak (normalised, s.get (F::filterVelocityToLevel));
    }

    // 4. Glide coefficient
    if (glide != 0)
        pitchGlide.glideCoefficient = std::min (1.0f, std::exp (s.get (F::velocityToTime) * normalised)
                                                          * s.get (F::glideAmount));

    // 5. Restarts
    if (mode == 0 || mode == 1)
    {
        if (s.get (I::lfo3Mode) == 2)
        {
            lfos.lfo.value = randomUnipolar();
            const float phaseSetting = s.get (F::lfo3Phase);
            const float startPhase = phaseSetting <= 0.9f ? phaseSetting * 1.1111f : randomUnipolar();
            lfos.lfoOutput = lfos.lfo.start (startPhase, s.get (I::lfo3Wave));
        }
        envelopes.modEnv.level = s.get (F::modEnvLevel0);
        advanceEnvelope (envelope_id::modulation, 0, false);
    }
    if (mode >= 0 && mode <= 2)
    {
        advanceEnvelope (envelope_id::amplitude, -1, false);
        const float attackTime = s.get (F::attack);
        const float click = s.get (F::noteOnClick);
        if (mode == 0 && p.kind() == MorrowElement::analogKind && attackTime < 0.0005f && click > 0.01f
            && s.get (I::glitchMode) != 0)
        {
            advanceEnvelope (envelope_id::amplitude, 1, false);
            const float add = s.get (F::workingLevel) * envelopeStages.amplitudePeak * click * 8000.0f
                              * (0.0005f - attackTime);
            filter[0].low += add;
            filter[0].band += add;
            filter[0].low2 += add;
            filter[0].band2 += add;
        }
    }
    if (mode >= 0 && mode <= 3)
        advanceEnvelope (envelope_id::filter, -1, false);
}

void MorrowVoice::runCountdowns()
{
    if (repitchCountdown == 0)
        repitch (pending.note, pending.cents, pending.velocity, pending.mode);
    if (repitchCountdown >= 0)
        --repitchCountdown;
    if (releaseCountdown > 0 && --releaseCountdown == 0)
        release();
}
