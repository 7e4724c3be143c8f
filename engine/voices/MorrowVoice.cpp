/*
 * Prepares a voice for a note and keeps it in step with its part afterwards. start() runs a fixed
 * sequence in which later steps read what earlier ones stored: note and velocity feed pitch,
 * filter and pan offsets, and those offsets are added when the part's settings are finally taken.
 * Modulation slots hold raw pointers to cells inside the voice or the engine, so sources and
 * destinations are resolved once and then read directly. applySettings re-reads the part's
 * settings on top of the note's own offsets, while refreshModulationSlot rebinds slots when the
 * part's slot version changes.
 */
#include "engine/voices/MorrowVoice.h"

#include "dsp/common/Random.h"
#include "engine/ModulationTables.h"
#include "engine/ProgramType.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"

#include <algorithm>
#include <bit>
#include <cmath>

using namespace voice_dsp;
using F = PartFloat;
using I = PartInt;

namespace
{
// Ten times the natural logarithm of 2. Cutoff offsets are natural-log values, so one octave is
// about 0.6931 and this span is a factor of 1024.
constexpr float tenOctaves = 6.931472f;

// Stand-ins for engine values a context leaves out (tests drive voices without an engine).
const MorrowSharedState defaultShared {};
// Voices keep the address of this value, so it needs static storage and not a local.
const float zeroPitchOffset = 0.0f;

// Index 0 is the voice outside the unison spread: it keeps the full level even when the part has a
// unison count.
bool isUnisonVoice (const PartSettings& s, int unisonIndex)
{
    return s.get (I::unisonCount) > 0 && unisonIndex > 0;
}
} // namespace

// Gives the slots, insert hooks and outputs valid targets before any note has started, so that
// none of these pointers is left unset.
MorrowVoice::MorrowVoice()
{
    for (auto& slot : slots)
        slot.reset (&cells.scratch);
    static constexpr float detunes[6] = { -3.0f, 0.9f, 2.07f, -1.1f, 3.0f, -1.93f };
    for (int i = 0; i < 6; ++i)
    {
        // Scales the table entries, for example -3.0 to -0.2775. Both position rows start
        // staggered from 0.1 to 0.6, so the six oscillators do not begin in phase.
        kinds.analogDetune[i] = detunes[i] * 0.0925f;
        kinds.analogSawPosition[0][i] = kinds.analogSawPosition[1][i] = 0.1f * static_cast<float> (i + 1);
    }
    inserts.clipHook = inserts.eq1Hook = inserts.eq2Hook = &voice_detail::doNothing;
    outputLeft = outputRight = &cells.constantZero;
}

// Reserves the voice for a note before start() fills it in. The envelope level and the legato
// fields are provisional here: once content has been found, start() replaces them with the
// request's values and the real envelope start.
void MorrowVoice::claim (MorrowElement& owner, int velocityOfNote, int noteCounter, int noteStartSerial) noexcept
{
    releaseCountdown = 0;
    state = voice_state::sounding;
    bookkeeping.crossfadeFlag = 0;
    bookkeeping.legatoStartNote = -200.0f;
    bookkeeping.legatoFlag = false;
    repitchCountdown = -1;
    part = &owner;
    bookkeeping.midiVelocity = velocityOfNote;
    bookkeeping.noteStamp = noteCounter;
    envelopes.ampEnv.level = 1.0f;
    bookkeeping.serial = noteStartSerial;
}

// Returns false when the content cannot be used or the generator refuses the note. Nothing is
// rolled back then: the voice is already bound to the part, and after a refused generator the
// note's pitch, filter and envelope state has been overwritten as well.
bool MorrowVoice::start (MorrowElement& p, const VoiceStartContext& context, const VoiceStartRequest& request)
{
    bindToPart (p, context, request);
    // The part's content for the note; bad or missing content leaves the voice silent.
    voice_detail::SamplePlan plan;
    const int partKind = p.kind();
    if (! chooseContent (p, partKind, context, request, plan))
        return false;

    const PartSettings& s = p.settings();
    resetCommonState (p, context, request);
    startLfo3 (s);
    takeNoteValues (context, request);
    setNoteAndVelocity (context, request);
    bindUnisonAndPitchOffset (s, context, request);
    // Computed once, because pitch detune and pan must use the same position in the unison spread.
    const float unison = unisonPosition (s);
    setTargetPitch (s, request, unison);
    chooseGlideStart (p, context, request);
    transposeForModulation (context);
    startFilter (s);
    setCutoffAndResonanceOffsets (s);
    setPanOffset (p, unison);
    const float click = s.get (F::noteOnClick);
    const float attackTime = s.get (F::attack);
    startEnvelopes (s, request, click, attackTime);
    bindModulationSlots (p, context);
    if (! startGenerator (p, partKind, context, request, plan))
        return false;
    const float panSetting = s.get (F::pan);
    applyPanLaw (panSetting);
    startNoteOnClick (s, partKind, click, attackTime, panSetting);
    // Has to follow every step that sets an offset or the level factor, since the working level,
    // pan, cutoff and timbre are formed from them here.
    takeSettings (p);
    voice_detail::startProcessing (*this, p);
    if (links.crossfadeVariant && bookkeeping.legatoFlag)
        voice_detail::startCrossfade (*this, request);
    return true;
}

// Clears the content pointers and counts of the previous note first, so a voice that changes kind,
// or whose content lookup then fails, holds no stale data.
void MorrowVoice::bindToPart (MorrowElement& p, const VoiceStartContext& context, const VoiceStartRequest& request)
{
    part = &p;
    startDelay = request.startDelay;
    renderKind = p.kind();
    reader.data = nullptr;
    reader.stepCount = 0;
    kinds.organ.data = nullptr;
    kinds.wavetable.table = nullptr;
    kinds.wavetable.count = 0;
    bookkeeping.contentKey = 0;
    // Falls back to the static default state, so links.shared is never null once a voice has been
    // bound.
    links.shared = context.shared != nullptr ? context.shared : &defaultShared;
    links.samplePeriod = context.samplePeriod;
    inserts.sampleRate = context.sampleRate;
    links.programType = context.programType;
    links.crossfadeVariant = links.programType == program_type::legato;
}

bool MorrowVoice::chooseContent (MorrowElement& p, int partKind, const VoiceStartContext& context,
                                 const VoiceStartRequest& request, voice_detail::SamplePlan& plan)
{
    if (partKind == MorrowElement::sampleKind)
    {
        // Only the zone lookup is limited to the 0..127 key range: key 120 with transpose 12 looks
        // up 127, while the pitch is later computed from the unclamped 132.
        const int keyNote = std::clamp (request.key + context.transpose, 0, 127);
        // The order matters: a successful selection determines the zone and item that planSample
        // receives, and the short circuit skips planning when no zone matched.
        return p.selectSampleZone (keyNote, request.midiVelocity)
               && voice_detail::planSample (p.currentZone(), p.currentItem(), plan);
    }
    if (partKind == MorrowElement::drawbarKind || partKind == MorrowElement::wavetableKind
        || partKind == MorrowElement::analogKind)
        return p.bindWaveSource();
    // The remaining kinds need no content to be looked up before the note starts.
    return true;
}

void MorrowVoice::resetCommonState (MorrowElement& p, const VoiceStartContext& context, const VoiceStartRequest& request)
{
    startPending = false;
    pitchCeiling = 1.0f;
    // Full width 1 gives 0 and width 0 gives 0.5.
    fade.narrowing = 0.5f - 0.5f * p.settings().get (F::stereoWidth);
    tone.rootPitch = p.basePitch();
    kinds.oscillator3Phase = 0.0f;
    // Full level with both rates at 0 means that no fade is running; a crossfade is set up only at
    // the end of start().
    fade.fadeLevel = 1.0f;
    notePitch.glideProgress = 1.0f;
    fade.fadeRate = 0.0f;
    fade.glideRate = 0.0f;
    lfos.globalLfoTable = context.globalLfo;
    lfos.globalLfoCursor = 0;
    bookkeeping.firstPart = context.firstPart;
    bookkeeping.legatoFlag = request.legato;
    bookkeeping.legatoVelocity = request.legatoVelocity;
    bookkeeping.legatoStartNote = request.legatoStartNote;
    offsets.tuningOffset = request.tuningOffset;
    bookkeeping.midiVelocity = request.midiVelocity;
}

void MorrowVoice::startLfo3 (const PartSettings& s)
{
    const int lfoMode = s.get (I::lfo3Mode);
    lfos.lfo.value = randomUnipolar();
    const float phaseSetting = s.get (F::lfo3Phase);
    // Settings up to 0.9 are stretched over almost the whole cycle, so 0.45 starts near 0.5 and
    // 0.9 just below 1. Anything above 0.9, and mode 0 at any setting, starts at a random phase.
    const float startPhase = (lfoMode != 0 && phaseSetting <= 0.9f) ? phaseSetting * 1.1111f : randomUnipolar();
    lfos.lfoOutput = lfos.lfo.start (startPhase, s.get (I::lfo3Wave));
    // applySettings repeats this choice, so both places must change together.
    lfos.lfoRate = lfoMode < 3 ? s.get (F::lfo3FreeRate) : links.shared->bpm * s.get (F::lfo3TempoFactor);
    lfos.lfoRateMultiplier = 1.0f;
}

void MorrowVoice::takeNoteValues (const VoiceStartContext& context, const VoiceStartRequest& request)
{
    // Slots without a source and filter types without an output read constantZero by address, so
    // it has to hold 0 for the whole note.
    cells.constantZero = 0.0f;
    cells.constantOne = 1.0f;
    noteValues.random = randomBipolar();
    noteValues.sustain = context.sustain;
    noteValues.pressure = context.pressure;
    noteValues.softPedal = context.softPedal;
    bookkeeping.gain = request.gain;
}

void MorrowVoice::setNoteAndVelocity (const VoiceStartContext& context, const VoiceStartRequest& request)
{
    // The note counts semitones from key 60 with the cents as a fraction. Key 64, transpose -12
    // and 50 fine cents give (-8 * 100 + 50) * 0.01 = -7.5 when tuningCents is 0.
    notePitch.note = (static_cast<float> ((request.key + context.transpose - 60) * 100 + request.fineCents)
                      + request.tuningCents)
                     * 0.01f;
    notePitch.glideStartNote = notePitch.note;
    noteValues.keyPitch = notePitch.note * semitone;
    noteValues.velocity = request.velocity;
}

void MorrowVoice::bindUnisonAndPitchOffset (const PartSettings& s, const VoiceStartContext& context,
                                            const VoiceStartRequest& request)
{
    bookkeeping.unisonIndex = request.unisonIndex;
    // Keeps a pointer and not a copy, so later changes of the engine's offset reach the sounding
    // note. The pointed-to value must outlive the voice's use of it; a null pointer becomes the
    // constant zero.
    const float* offset = s.get (I::patchPitchBend) != 0 ? context.totalPitchOffset : context.basePitchOffset;
    enginePitchOffset = offset != nullptr ? offset : &zeroPitchOffset;
}

float MorrowVoice::unisonPosition (const PartSettings& s) const
{
    // Unison voices count from 1 and start at -0.5. With a spread of 0.25, indices 1, 3 and 5 land
    // on -0.5, 0 and 0.5; index 0 stays in the centre.
    return bookkeeping.unisonIndex > 0 ? static_cast<float> (bookkeeping.unisonIndex - 1) * s.get (F::unisonSpread) - 0.5f
                                       : 0.0f;
}

void MorrowVoice::setTargetPitch (const PartSettings& s, const VoiceStartRequest& request, float unison)
{
    // Two draws are subtracted, which centres the random pitch on zero.
    const float r1 = randomUnipolar();
    const float r2 = randomUnipolar();
    pitchGlide.targetPitch = noteValues.keyPitch * s.get (F::pitchKeytrack) + (r1 - r2) * s.get (F::randomPitch)
                             + unison * s.get (F::unisonDetune) * static_cast<float> (s.get (I::unisonCount));
    if (std::abs (request.fineCents) > 99 && s.get (I::patchPitchBend) != 0)
        pitchGlide.targetPitch += static_cast<float> (request.fineCents) * cent;
    // The note begins on its target, meaning without a glide, unless chooseGlideStart puts an
    // earlier pitch here.
    pitchGlide.glidedPitch = pitchGlide.targetPitch;
    pitchGlide.bendTarget = 0.0f;
}

// Decides whether the note slides in from the part's stored pitch. With controllerBlend set, the
// engine's portamento mode decides, and a mode outside its three named cases falls back to the
// part's own rule; otherwise the part's rule decides alone.
void MorrowVoice::chooseGlideStart (MorrowElement& p, const VoiceStartContext& context, const VoiceStartRequest& request)
{
    const PartSettings& s = p.settings();
    // The legato program ignores the part's glide mode, which makes partRule false for it.
    const int g = links.programType == program_type::legato ? 0 : s.get (I::glideMode);
    // Without an engine link it is unknown whether another key is held, and the answer is no
    // glide.
    auto legatoRule = [&] { return context.link != nullptr && context.link->otherWeightedKeyHeld (p, request.key); };
    // Mode 1 glides only while another key is held, mode 2 on each note, and other values do not
    // glide.
    auto partRule = [&] { return g == 1 ? legatoRule() : g == 2; };
    bool glide = false;
    if (s.get (I::controllerBlend) != 0)
    {
        switch (context.engineGlideMode)
        {
            case portamento_mode::off: glide = false; break;
            case portamento_mode::legato: glide = legatoRule(); break;
            case portamento_mode::on: glide = true; break;
            default: glide = partRule(); break;
        }
    }
    else
        glide = partRule();
    // The stored pitch must be read before this note's target replaces it on the part; the other
    // way round the glide would start on its own target.
    if (glide)
        pitchGlide.glidedPitch = p.glideStartPitch();
    p.setGlideStartPitch (pitchGlide.targetPitch);
    // One unit away from the glided pitch, so the two differ when the note begins.
    pitchGlide.lastPitch = pitchGlide.glidedPitch + 1.0f;
    const float depth = s.get (F::velocityToDepth);
    // Depth sets how much of the bend follows velocity. At velocity 0.4, depth 0.5 gives 0.5 + 0.2
    // = 0.7 of the bend, depth -0.5 gives 0.5 - 0.2 = 0.3, and depth 0 gives all of it.
    pitchGlide.bendOffset = (1.0f - std::fabs (depth) + depth * noteValues.velocity) * s.get (F::attackBend);
}

// Runs after the target pitch and glide start are fixed. The shift therefore leaves those alone
// and reaches what reads the key pitch later, such as key-to-timbre and pan keytracking.
void MorrowVoice::transposeForModulation (const VoiceStartContext& context)
{
    notePitch.note += static_cast<float> (context.transpose);
    noteValues.keyPitch += static_cast<float> (context.transpose) * semitone;
}

void MorrowVoice::startFilter (const PartSettings& s)
{
    // Clears the filter memory of the previous note. This has to come before
    // setCutoffAndResonanceOffsets, which may write a starting value into it.
    filter[0] = VoiceFilterChannel {};
    filter[1] = VoiceFilterChannel {};
    secondStageFactor = 0.63f;
    const auto& type = filterTypeRow (s.get (I::filterType));
    // Picks the filter stage that the voice outputs and returns its address, so rendering needs no
    // choice per sample. A type without a stage reads the constant zero cell.
    auto select = [&] (VoiceFilterChannel& c) -> const float*
    {
        switch (type.output)
        {
            case FilterTypeRow::low1: return &c.low;
            case FilterTypeRow::low2: return &c.low2;
            case FilterTypeRow::band1: return &c.band;
            case FilterTypeRow::band2: return &c.band2;
            case FilterTypeRow::high1: return &c.high;
            case FilterTypeRow::zero: break;
        }
        return &cells.constantZero;
    };
    outputLeft = select (filter[0]);
    outputRight = select (filter[1]);
    mirror = type.mirror ? 1 : 0;
    maximumDamping = type.maximumDamping;
    resonanceLimit = type.resonanceLimit ? 1 : 0;
    offsets.timbreOffset = s.get (F::velocityToTimbre) * noteValues.velocity
                           + s.get (F::keyToTimbre) * noteValues.keyPitch + s.get (F::randomTimbre) * randomBipolar();
}

void MorrowVoice::setCutoffAndResonanceOffsets (const PartSettings& s)
{
    const float r = randomBipolar();
    // Full velocity adds no cutoff offset. Velocity 0.5 with filterVelocity 0.4 and no random part
    // gives -0.5 * 0.4 * 6.931 = -1.386, two octaves down.
    offsets.cutoffOffset = ((noteValues.velocity - 1.0f) * s.get (F::filterVelocity) + r * s.get (F::randomCutoff))
                           * tenOctaves;
    offsets.resonanceOffset = noteValues.velocity * s.get (F::velocityToResonance);
    // At very high resonance the first channel's band stages start away from zero, so the filter
    // has energy to ring from at once.
    if (offsets.resonanceOffset + s.get (F::resonance) > 0.98f)
    {
        filter[0].band = 2.0f;
        filter[0].band2 = 2.0f;
    }
}

void MorrowVoice::setPanOffset (const MorrowElement& p, float unison)
{
    const PartSettings& s = p.settings();
    // The part's trigger count alternates between -0.5 on even and +0.5 on odd triggers, so an
    // alternatingPan of 0.4 moves successive triggers to -0.2 and +0.2.
    const float parity = static_cast<float> (p.triggerCount() & 1) - 0.5f;
    const float r = randomBipolar();
    offsets.panOffset = parity * s.get (F::alternatingPan) + noteValues.keyPitch * s.get (F::panKeytrack)
                        + r * s.get (F::randomPan) + unison * s.get (F::unisonPan);
}

void MorrowVoice::startEnvelopes (const PartSettings& s, const VoiceStartRequest& request, float click, float attackTime)
{
    envelopeStages.amplitudePeak = ampEnvelopePeak (bookkeeping.midiVelocity, s.get (F::velocityToLevel),
                                                    bookkeeping.gain);
    if (isUnisonVoice (s, bookkeeping.unisonIndex))
    {
        // Lowers the level of each stacked voice along a parabola with its minimum at seven: a
        // count of 2 gives 25 * 0.0067 + 0.6 = 0.7675, 7 gives 0.6, and 8 gives 0.6067.
        const float c = static_cast<float> (s.get (I::unisonCount) - 7);
        offsets.levelFactor = c * c * 0.0067f + 0.6f;
    }
    else
        offsets.levelFactor = 1.0f;
    // Each envelope's starting level is set before its stage is advanced.
    envelopes.modEnv.level = s.get (F::modEnvLevel0);
    advanceEnvelope (envelope_id::modulation, 0, false);
    envelopeStages.filterPeak = filterEnvelopePeak (noteValues.velocity, s.get (F::filterVelocityToLevel));
    envelopes.filterEnv.level = 0.0f;
    advanceEnvelope (envelope_id::filter, 0, false);
    if (click > 0.0f && s.get (I::spikeMode) != 0 && attackTime < 0.0005f)
    {
        // The spike starts the amplitude envelope above its peak and in stage 0: a click of 0.5
        // gives 0.25 * 20 = 5 times the peak. The output gains jump straight to it instead of
        // ramping up from silence.
        envelopes.ampEnv.level = click * click * envelopeStages.amplitudePeak * 20.0f;
        advanceEnvelope (envelope_id::amplitude, 0, false);
        outputGains.gainLeft = outputGains.gainRight = envelopes.ampEnv.level * s.get (F::workingLevel);
    }
    else
    {
        // The ordinary start rises from silence and skips stage 0.
        envelopes.ampEnv.level = 0.0f;
        outputGains.gainLeft = outputGains.gainRight = 0.0f;
        advanceEnvelope (envelope_id::amplitude, 1, request.fastAttack);
    }
    // No gain ramp is left over from the previous note.
    outputGains.gainLeftStep = outputGains.gainRightStep = 0.0f;
}

// Binds the part's slots for the new note. Outputs of all slots are cleared first, because a
// slot's output can be the source of another slot.
void MorrowVoice::bindModulationSlots (const MorrowElement& p, const VoiceStartContext& context)
{
    for (auto& slot : slots)
        slot.output = 0.0f;
    // Without the engine's cells nothing can be bound: the slots stay idle.
    const int definitions = context.link != nullptr ? std::clamp (p.modSlotCount(), 0, slotCapacity) : 0;
    for (int i = 0; i < definitions; ++i)
        bindModulationSlot (i, *context.link);
    slotCount = definitions;
    // Remembers which slot version was bound, so refreshModulationSlot does nothing until the part
    // reports another one.
    modSlotVersion = p.modSlotVersion();
}

bool MorrowVoice::startGenerator (MorrowElement& p, int partKind, const VoiceStartContext& context,
                                  const VoiceStartRequest& request, const voice_detail::SamplePlan& plan)
{
    // A tone-wheel table that this note would read outside of leaves the voice silent.
    if (partKind == MorrowElement::drawbarKind)
        return voice_detail::startOrgan (*this, p, context, request);
    // Among the kinds started here only the drawbar kind can refuse the note; the others had their
    // content settled by chooseContent.
    if (partKind == MorrowElement::sampleKind)
        voice_detail::startSample (*this, p, context, request, plan);
    else if (partKind == MorrowElement::fmKind)
        voice_detail::startPhaseModulation (*this, p, context, request);
    else if (partKind == MorrowElement::wavetableKind)
        voice_detail::startWavetable (*this, p, context, request);
    else if (partKind == MorrowElement::analogKind)
        voice_detail::startAnalog (*this, p, context, request);
    return true;
}

void MorrowVoice::applyPanLaw (float panSetting)
{
    // Keeps the centre at full level and lowers the sides: pan 0.5 gives 1, 0.75 gives about 0.854
    // and either end gives 0.707, about -3 dB. The limit of 0.5 stops offsets beyond the ends from
    // lowering it further. It multiplies the factor that startEnvelopes set, so it may run only
    // once per note.
    offsets.levelFactor *= 1.0f - std::min (0.5f, std::fabs (panSetting + offsets.panOffset - 0.5f)) * 0.5858f;
}

void MorrowVoice::startNoteOnClick (const PartSettings& s, int partKind, float click, float attackTime, float panSetting)
{
    // The click needs a nearly immediate attack, an audible amount and the part's switch;
    // otherwise the gains from startEnvelopes stand.
    if (! (attackTime < 0.0005f && click > 0.01f && s.get (I::glitchMode) != 0))
        return;
    // Runs the modulation slots, which is why they must be bound before this point.
    float a = evaluateModulationAmplitude();
    advanceEnvelope (envelope_id::amplitude, 1, false);
    // The click fades out as the attack approaches the threshold: 8000 * (0.0005 - attack) is 4 at
    // attack 0, 2 at 0.00025 and reaches 0 at 0.0005.
    a *= s.get (F::workingLevel) * envelopeStages.amplitudePeak * click * 8000.0f * (0.0005f - attackTime);
    outputGains.gainRight = a * (panSetting + offsets.panOffset);
    // The split is linear, so left and right always add up to the full click.
    outputGains.gainLeft = a - outputGains.gainRight;
    if (partKind == MorrowElement::analogKind)
        for (float* state : { &filter[0].low, &filter[0].band, &filter[0].low2, &filter[0].band2 })
            *state += a;
}

// Takes the settings for a new note. applySettings comes first because the lines after it replace
// some of its results: a new note starts directly on its cutoff and filter envelope amount,
// without the smoothing meant for a held one.
void MorrowVoice::takeSettings (const MorrowElement& p)
{
    const PartSettings& s = p.settings();
    applySettings();
    settingsVersion = p.settingsVersion();
    pitchGlide.smoothingCountdown = 0;
    tone.cutoffSetting = s.get (F::cutoff) + offsets.cutoffOffset;
    tone.filterEnvAmount = s.get (F::filterEnvAmount);
    tickCountdown = 0;
    // Velocity scales the glide coefficient exponentially, limited to 1. With velocityToTime 1 and
    // glideAmount 0.5, velocity 0.5 gives about 0.824, while velocity 1 would give 1.359 and is
    // held at 1.
    pitchGlide.glideCoefficient = std::min (1.0f, std::exp (s.get (F::velocityToTime) * noteValues.velocity)
                                                      * s.get (F::glideAmount));
}

// Adds the offsets drawn at the note's start to the part's current settings, so a held note
// follows an edit yet keeps its own velocity, key and random deviations. Without a part it changes
// nothing.
void MorrowVoice::applySettings()
{
    if (part == nullptr)
        return;
    const PartSettings& s = part->settings();
    tone.pitchOffset = s.get (F::pitchOffset);
    tone.timbreBase = s.get (F::timbre) + offsets.timbreOffset;
    tone.resonanceSetting = s.get (F::resonance) + offsets.resonanceOffset;
    tone.filterKeyTracking = s.get (F::filterKeytrack);
    tone.level = s.get (F::workingLevel) * offsets.levelFactor;
    tone.panBase = s.get (F::pan) + offsets.panOffset;
    pitchGlide.glideCoefficient = s.get (F::glideAmount);
    const int k = part->kind();
    // The wavetable kinds read the shape value as a pitch factor exp (shape) on top of their own ratio.
    if (renderKind == voice_kind::drawbar)
        voice_detail::applyDrawbars (*this);
    tone.shapeBase = k == MorrowElement::wavetableKind ? 0.0f : s.get (F::timbre2);
    // Narrowed to 16 bits, so only the low half of the setting reaches the mask.
    kinds.sampleXorMask = static_cast<std::int16_t> (s.get (I::wavetableAliasing));
    // These three cells are also modulation destinations, so reading the settings puts them back
    // to their unmodulated values.
    wavetableTargets.wavetableSpread = s.get (F::unisonOscSpread);
    wavetableTargets.wavetableFocus = s.get (F::unisonOscFocus);
    wavetableTargets.wavetableDetune = s.get (F::unisonOscDetune);
    inserts.clipper.driveSetting = s.get (F::clipDrive);
    inserts.eq[0].gainSetting = s.get (F::eq1Gain);
    inserts.eq[0].q = s.get (F::eq1Q);
    inserts.eq[0].outputGain = s.get (F::eq1MasterGain);
    inserts.eq[0].frequencySetting = s.get (F::eq1Freq);
    inserts.eq[1].gainSetting = s.get (F::eq2Gain);
    inserts.eq[1].q = s.get (F::eq2Q);
    inserts.eq[1].outputGain = s.get (F::eq2MasterGain);
    inserts.eq[1].frequencySetting = s.get (F::eq2Freq);
    // Without shared state the tempo counts as 120.
    const float bpm = links.shared != nullptr ? links.shared->bpm.load() : 120.0f;
    lfos.lfoRate = s.get (I::lfo3Mode) < 3 ? s.get (F::lfo3FreeRate) : bpm * s.get (F::lfo3TempoFactor);
    // The cutoff and the filter envelope's amount glide to new settings for a while (glideTowardSettings).
    // Settings that leave both where they stand (expression moves the level alone) start no glide: each of its
    // steps would add nothing to either. A distance that is not 0, infinite or NaN, starts it as before.
    if (s.get (F::cutoff) + offsets.cutoffOffset - tone.cutoffSetting != 0.0f
        || s.get (F::filterEnvAmount) - tone.filterEnvAmount != 0.0f)
        pitchGlide.smoothingCountdown = 100;
}

// Builds a slot from the part's compiled data without touching the voice's own slots, so that
// refreshModulationSlot can compare before it replaces anything. The part must not be null; both
// callers check this.
MorrowModulationSlot MorrowVoice::boundSlot (int index, VoiceEngineLink& link)
{
    const PartModSlotCompiled compiled = part->modSlotCompiled (index);
    const PartModSlotSettings settings = part->modSlotSettings (index);
    MorrowModulationSlot slot;
    slot.source = link.sourceCell (compiled.source, *this);
    slot.secondSource = link.sourceCell (settings.modifier, *this);
    slot.destination = link.destinationCell (settings.destination, *this);
    if (slot.source == nullptr)
        slot.source = &cells.constantZero;
    if (slot.secondSource == nullptr)
        slot.secondSource = &cells.constantZero;
    if (slot.destination == nullptr)
        slot.destination = &cells.scratch;
    slot.amount = compiled.amount;
    slot.depth = compiled.depthFactor;
    slot.state = compiled.initialState;
    slot.kind = compiled.kind;
    slot.output = 0.0f;
    return slot;
}

// Replaces the slot as a whole, which also restarts its state and clears its output. An index out
// of range is ignored.
void MorrowVoice::bindModulationSlot (int index, VoiceEngineLink& link)
{
    if (part == nullptr || index < 0 || index >= slotCapacity)
        return;
    slots[index] = boundSlot (index, link);
    // Recomputed over all slots, because the replaced one may have been the last reader of the LFO
    // output while another slot may still use it.
    lfoOutputRead = false;
    for (const auto& s : slots)
        lfoOutputRead = lfoOutputRead || s.source == &lfos.lfoOutput || s.secondSource == &lfos.lfoOutput;
}

// Returns true when the part's slot version had changed and bindings were brought up to date, and
// false when there was nothing to do.
bool MorrowVoice::refreshModulationSlot (VoiceEngineLink& link)
{
    if (part == nullptr)
        return false;
    const std::int32_t version = part->modSlotVersion();
    if (version == modSlotVersion)
        return false;
    // Stored before the binding work, so an edit that arrives meanwhile changes the version again
    // and is picked up by the next call.
    modSlotVersion = version;
    // The low byte of the version carries the slot index: 0x0305 names slot 5.
    const int named = version & 0xFF;
    bindModulationSlot (named, link);
    // One edit may compile more than one slot (a knob whose two destinations are parameters of two slots),
    // and the version names only the last: the voice's other slots whose binding moved are bound afresh, so
    // that a held note follows every slot the edit changed. A slot the edit left alone keeps its state.
    const int running = std::min (slotCount, slotCapacity);
    for (int s = 0; s < running; ++s)
    {
        if (s == named)
            continue;
        const MorrowModulationSlot fresh = boundSlot (s, link);
        const MorrowModulationSlot& bound = slots[s];
        // Amount and depth are compared by their bits. An ordinary comparison would find a NaN
        // unequal to itself and restart the slot's state on each refresh.
        if (fresh.source != bound.source || fresh.secondSource != bound.secondSource
            || fresh.destination != bound.destination || fresh.kind != bound.kind
            || std::bit_cast<std::uint32_t> (fresh.amount) != std::bit_cast<std::uint32_t> (bound.amount)
            || std::bit_cast<std::uint32_t> (fresh.depth) != std::bit_cast<std::uint32_t> (bound.depth))
            bindModulationSlot (s, link);
    }
    return true;
}

// Starts from the neutral factor 1 and lets the slots change it. The same run may also write the
// other destinations that slots are bound to, so this is more than a query.
float MorrowVoice::evaluateModulationAmplitude()
{
    amplitude = 1.0f;
    voice_detail::runModulationSlots (*this);
    return amplitude;
}

// As for the amplitude, but the caller supplies the value that modulation starts from.
float MorrowVoice::evaluateModulationTimbre (float startValue)
{
    timbre = startValue;
    voice_detail::runModulationSlots (*this);
    return timbre;
}

// Returns the address of the voice's own cell for a source id, so a slot follows the value as it
// changes. A null result means that the value does not belong to the voice.
const float* MorrowVoice::voiceSourceCell (int id) noexcept
{
    const ModSource source = modSourceFor (id);
    switch (source.kind)
    {
        case ModSourceKind::zero: return &cells.constantZero;
        case ModSourceKind::one: return &cells.constantOne;
        case ModSourceKind::random: return &noteValues.random;
        case ModSourceKind::velocity: return &noteValues.velocity;
        case ModSourceKind::keyPitch: return &noteValues.keyPitch;
        case ModSourceKind::pitch: return &notePitch.currentPitch;
        case ModSourceKind::sustainPedal: return &noteValues.sustain;
        case ModSourceKind::softPedal: return &noteValues.softPedal;
        case ModSourceKind::tuningOffset: return &offsets.tuningOffset;
        case ModSourceKind::globalLfo1: return &lfos.globalLfo[0];
        case ModSourceKind::globalLfo2: return &lfos.globalLfo[1];
        case ModSourceKind::voiceLfo: return &lfos.lfoOutput;
        case ModSourceKind::modEnvelope: return &envelopes.modEnv.level;
        case ModSourceKind::filterEnvelope: return &envelopes.filterEnv.level;
        case ModSourceKind::ampEnvelope: return &envelopes.ampEnv.level;
        case ModSourceKind::slotOutput:
            // A slot may read another slot's output. An index outside the array reads as zero and
            // does not form a bad address.
            return source.index >= 0 && source.index < slotCapacity ? &slots[source.index].output : &cells.constantZero;
        case ModSourceKind::lastSample: return &lastSample;
        default: return nullptr; // an engine value
    }
}

// Unlike the source lookup this never returns null: a destination without a cell of its own gets
// the scratch cell, where writes have no audible target.
float* MorrowVoice::destinationCell (int id) noexcept
{
    switch (modDestinationFor (id))
    {
        case ModDestination::pitch: return &pitch;
        case ModDestination::wave: return &timbre;
        case ModDestination::cutoff: return &cutoff;
        case ModDestination::resonance: return &resonance;
        case ModDestination::amp: return &amplitude;
        case ModDestination::pan: return &pan;
        case ModDestination::lfo3Rate: return &lfos.lfoRateMultiplier;
        case ModDestination::modEnvelopeSpeed: return &envelopes.modEnv.speed;
        case ModDestination::shape: return &shape;
        case ModDestination::wavetableSpread: return &wavetableTargets.wavetableSpread;
        case ModDestination::wavetableFocus: return &wavetableTargets.wavetableFocus;
        case ModDestination::wavetableDetune: return &wavetableTargets.wavetableDetune;
        case ModDestination::voiceClip: return &inserts.clipper.driveTarget;
        case ModDestination::eq1Frequency: return &inserts.eq[0].frequencyTarget;
        case ModDestination::eq2Frequency: return &inserts.eq[1].frequencyTarget;
        case ModDestination::scratch: break;
    }
    return &cells.scratch;
}

float MorrowVoice::fadeOutLevelForGain (float gainValue) noexcept
{
    return crossfadeFadeOutInverse (gainValue);
}

namespace voice_detail
{
float envelopeTimeScale (const MorrowVoice& v) noexcept
{
    const float ratio = v.links.shared != nullptr ? v.links.shared->beatRatio.load() : 1.0f;
    const float tempoToRates = v.part != nullptr ? v.part->settings().get (F::tempoToEnvRates) : 0.0f;
    return (ratio - 1.0f) * tempoToRates + 1.0f;
}
} // namespace voice_detail
