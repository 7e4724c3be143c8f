/*
 * Holds a part's normalised parameters and turns them into the settings that voices and the mix
 * read. A set value is stored as given, bent by the knobs of this part and its linked parts, then
 * cooked under a dispatch id that depends on the part's kind. Because the stored value stays
 * unbent, it can be run through the same path again when the sample rate or a knob changes.
 * Content items and insert effects are swapped by publishing the replacement first and only then
 * handing the old one to the engine, since an audio block may still be using it.
 */
#include "engine/parts/MorrowElement.h"

#include "dsp/common/UnitValue.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/MorFXFactory.h"
#include "engine/MorrowContent.h"
#include "engine/ProgramType.h"
#include "engine/parts/KnobMode.h"
#include "engine/parts/PartParameterMap.h"
#include "engine/parts/QZH.h"

#include <cmath>
#include <memory>

namespace
{
constexpr float baseFrequency = 261.62558f; // note 60

// Ids whose default is not 0.
using P = PartParameterId;
// A kind-specific id 17-48 (its meaning depends on the part's kind).
constexpr PartParameterId kindId (int id)
{
    return static_cast<PartParameterId> (id);
}

struct Default
{
    float value;
    std::initializer_list<PartParameterId> ids;
};

// Ids missing from this table start at 0, as the stored array is zero-initialised. The modulation
// slots' defaults are set in the constructor, where their ids are computed per slot.
const Default defaults[] = {
    { 1.0f,
      { P::mute, P::receiveControllers, P::ecoMode, P::kindItem, kindId (27), kindId (29), P::analogWavetable,
        P::keyrangeHigh, P::velocityHigh, P::maxVoices, P::patchPitchBend, P::legatoRetrigger, P::monoReleaseRetrigger,
        P::modEnvLevel3, P::cutoff, P::sustain, P::receiveVelocity, P::receiveAftertouch, P::receiveModWheel } },
    { 0.67f, { P::knob1Mode, P::knob2Mode } },
    { 0.25f, { P::glideTime, P::modEnvTime2, P::filterSustain } },
    { 0.16f, { P::lfo3Wave, P::filterMode } },
    { 0.12f, { P::resonance } },
    { 0.75f, { P::lfo3Rate } },
    { 0.1f, { P::release } },
    { 0.875f, { P::velocityToLevel } },
    { 0.5f,
      { P::knob1Depth1,
        P::knob1Depth2,
        P::knob2Depth1,
        P::knob2Depth2,
        P::knob1,
        P::knob2,
        kindId (25),
        kindId (26),
        kindId (33),
        P::unisonDetune,
        P::unisonPan,
        P::velocityToDelay,
        P::velocityToStartPoint,
        P::octave,
        P::semitones,
        P::cents,
        P::pitchKeytrack,
        P::velocityToTime,
        P::attackBend,
        P::velocityToDepth,
        P::releaseBend,
        P::lfo3Sync,
        P::modEnvLevel1,
        P::modEnvLevel2,
        P::modEnvTime3,
        P::modEnvSustainLevel,
        P::modEnvReleaseTime,
        P::modEnvLevel5,
        P::keyToWave,
        P::velocityToWave,
        P::velocityToResonance,
        P::filterKeytrack,
        P::filterVelocity,
        P::filterEnvAmount,
        P::filterDecay,
        P::filterFade,
        P::filterRelease,
        P::filterVelocityToLevel,
        P::filterVelocityToAttack,
        P::filterVelocityToDecay,
        P::filterDecayKeytrack,
        P::decay,
        P::fade,
        P::velocityToAttack,
        P::velocityToDecay,
        P::decayKeytrack,
        P::releaseKeytrack,
        P::outputLevel,
        P::outputPan,
        P::panKeytrack,
        P::alternatingPan,
        P::priority } },
};

// A function with an address of its own: exchangeEffect compares makeEffect with it to tell
// whether the standard maker is still in place.
MorFX* createEffect (unsigned int id, char* nameOut, std::size_t nameCapacity, int tag)
{
    return createMorFX (id, nameOut, nameCapacity, tag);
}
} // namespace

MorrowElement::MorrowElement (MorrowContent* contentManager, QZH* owner, MorrowSharedState* sharedState, int partTag)
    : content (contentManager), engine (owner), shared (sharedState), tag (partTag), makeEffect (&createEffect)
{
    cooked.set (PartFloat::workingLevel, 1.0f);
    // Writes the defaults straight into the store, without cooking, so that the loop at the end
    // cooks each parameter with all the other defaults already in place.
    for (const auto& d : defaults)
        for (PartParameterId id : d.ids)
            stored[static_cast<std::size_t> (id)] = d.value;
    for (int s = 0; s < partModSlotCount; ++s)
    {
        stored[static_cast<std::size_t> (partModSlotId (s, PartModField::parameter))] = 0.5f;
        stored[static_cast<std::size_t> (partModSlotId (s, PartModField::depth))] = 0.5f;
    }
    // Needed before the cooking below, because pitchBase is 0 until this call fills it.
    setRateBlock (44100.0f);
    for (int id = 0; id < parameterCount; ++id)
        setParameter (id, stored[static_cast<std::size_t> (id)]);
}

MorrowElement::~MorrowElement()
{
    // Item 128 means "none": this releases the part's content and exchanges a real effect for the neutral one.
    // Without an articulation mode, so that a Sample part's "Wave" really selects no item.
    cooked.set (PartInt::articulation, 0);
    setParameter (toInt (PartParameterId::kindItem), 1.0f);
    setParameter (toInt (PartParameterId::analogWavetable), 1.0f);
    // Deleted at once instead of being retired through the engine, so no audio block may still be
    // using this part when it is destroyed.
    delete effect.exchange (nullptr, std::memory_order_seq_cst);
}

// Control ticks are 32 samples long: at 44100 Hz the tick rate is 1378.125 per second. pitchBase
// is the natural log of note 60's cycles per sample, about -5.127 at that rate, so a pitch offset
// in log units can be added to it.
void MorrowElement::setRateBlock (float newRate)
{
    rate = newRate;
    period = 1.0f / newRate;
    tickPeriod = 32.0f / newRate;
    tickRate = newRate / 32.0f;
    pitchBase = std::log (baseFrequency / newRate);
}

void MorrowElement::setSampleRate (float newRate)
{
    // The negated comparison also turns away NaN, which a plain test for zero or less would let
    // through; isfinite turns away infinity. The previous rate then stays in force.
    if (! (newRate > 0.0f) || ! std::isfinite (newRate))
        return;
    setRateBlock (newRate);
    for (int id = 0; id < parameterCount; ++id)
        reapply (id);
    // The live effect must be told here, because exchangeEffect returns early when the effect id
    // is unchanged.
    if (MorFX* fx = effect.load (std::memory_order_seq_cst))
    {
        fx->setTempo (shared->bpm, shared->beatsPerSample);
        fx->setSampleRate (newRate);
    }
    // Not part of setRateBlock: until the first call of this method the coefficient keeps its
    // initial 100 / 44100.
    smoothing = 100.0f / newRate;
}

// Returns the value as it was set, without the knobs' bend; an id outside the table after folding
// reads as 0.
float MorrowElement::getParameter (int id) const noexcept
{
    id = foldPartParameterId (id);
    if (id < 0 || id >= parameterCount)
        return 0.0f;
    return stored[static_cast<std::size_t> (id)];
}

void MorrowElement::reapply (int id)
{
    setParameter (id, stored[static_cast<std::size_t> (id)]);
}

void MorrowElement::reapplyOn (MorrowElement& part, int id)
{
    // Checked here because reapply indexes the store before setParameter gets a chance to refuse
    // the id.
    if (id >= 0 && id < parameterCount)
        part.reapply (id);
}

void MorrowElement::setParameter (int id, float value)
{
    id = foldPartParameterId (id);
    if (id < 0 || id >= parameterCount)
        return;
    assertUnitValue (value); // the engine's writers hand on cleaned values
    // The unbent value is kept. Storing the bent one would add the knobs' offset again at every
    // reapply.
    stored[static_cast<std::size_t> (id)] = value;

    const float m = bentByKnobs (id, value);
    // Ids above this one are stored and can be read back, but are not cooked here.
    if (id > toInt (PartParameterId::eq2MasterGain))
        return;
    // The same id can mean something else for another kind, so the kind is read at each call.
    const int dispatchId = partDispatchId (id, kind());
    if (dispatchId > partLastCookedDispatchId)
        return;
    cook (dispatchId, id, m);
}

// Each part's knobs clamp their result to 0-1 before the next part's are applied, so the order
// counts: 0.9 with +0.3 from this part and -0.2 from a linked one gives 1.0, then 0.8, not 1.0. A
// part without a bit for this id leaves the value untouched.
float MorrowElement::bentByKnobs (int id, float value) const noexcept
{
    float m = value;
    if (const int bits = knobMap[static_cast<std::size_t> (id)])
        m = applyKnobModulation (bits, m);
    for (MorrowElement* linked : { firstLinkedPart.load(), secondLinkedPart.load() })
        if (linked != nullptr)
            if (const int bits = linked->knobMap[static_cast<std::size_t> (id)])
                m = linked->applyKnobModulation (bits, m);
    return m;
}

void MorrowElement::followExpression()
{
    // What cook does for the level of a part that is not an Effect part: its special cooking, then the settings
    // version its row counts. An Effect part's level is its effect's, which expression leaves alone.
    constexpr int id = toInt (PartParameterId::outputLevel);
    // The shortcut below matches setParameter only while this id means the same for every kind and
    // lies in the cooked range.
    static_assert (! isKindSpecific (id) && id <= toInt (PartParameterId::eq2MasterGain));
    if (kind() == effectKind)
        return;
    cookLevel (bentByKnobs (id, stored[static_cast<std::size_t> (id)]));
    bumpSettingsVersion();
}

// Only stores the pointers, which this part does not own. Settings already cooked keep their
// former bend until their parameters are set or reapplied.
void MorrowElement::setLinks (MorrowElement* redirect, MorrowElement* firstLinked, MorrowElement* secondLinked) noexcept
{
    redirectPart = redirect;
    firstLinkedPart = firstLinked;
    secondLinkedPart = secondLinked;
}

void MorrowElement::attachEffectMask (EffectPartMask* mask, int index) noexcept
{
    effectMask = mask;
    effectMaskIndex = index;
    // All three bits are published now, because changes made before the mask was attached, such as
    // those in the constructor, could not reach it.
    publishKindBit();
    publishEffectBit();
    publishOutputBit();
}

void MorrowElement::publishKindBit() noexcept
{
    if (effectMask != nullptr)
        effectMask->effectKind.publish (effectMaskIndex, [this] { return kind() == effectKind; });
}

void MorrowElement::publishEffectBit() noexcept
{
    if (effectMask != nullptr)
        effectMask->holdsEffect.publish (effectMaskIndex, [this] { return effect.load() != nullptr; });
}

void MorrowElement::publishOutputBit() noexcept
{
    if (effectMask != nullptr)
        effectMask->sendsOutput.publish (effectMaskIndex, [this] { return cooked.get (PartInt::outputMode) != 0; });
}

void MorrowElement::reapplyMonoMode (int)
{
    reapply (toInt (PartParameterId::monoMode));
}

// Maps 0 to 1 voice, 0.5 to 24 (int(23.95) + 1) and 1 to 48. The store is not touched, so
// getParameter does not show this limit.
void MorrowElement::setVoiceLimit (float value)
{
    assertUnitValue (value);
    cooked.set (PartInt::voiceLimit, 1 + static_cast<int> (value * 47.9f));
}

// The result is a signed offset: -1 to 0 for negative, -0.5 to 0.5 for bipolar (-1 to 1 when
// layered). A toggle at exactly 0.5 is still off.
float MorrowElement::knobValue (int mode, float value) const noexcept
{
    switch (static_cast<KnobMode> (mode))
    {
        case KnobMode::negative: return value - 1.0f;
        case KnobMode::bipolar:
            return programType.load() == program_type::layered ? (value - 0.5f) * 2.0f : value - 0.5f;
        case KnobMode::toggle: return value > 0.5f ? 1.0f : 0.0f;
        default: return value; // positive
    }
}

float MorrowElement::applyKnobModulation (int bits, float value) const noexcept
{
    for (int s = 0; s < 4; ++s)
        if ((bits & (1 << s)) != 0)
        {
            // A depth of 0.5 bends nothing, 0 subtracts the whole knob value and 1 adds it: depth
            // 0.75 with a knob value of 0.5 adds 0.25. Slots 0 and 1 follow the first knob, 2 and
            // 3 the second.
            const float depth = stored[static_cast<std::size_t> (knobDepthId (s))];
            const float knob = cooked.get (s < 2 ? PartFloat::knobValue1 : PartFloat::knobValue2);
            value += (2.0f * depth - 1.0f) * knob;
        }
    // Clamped once after all four slots, so opposite bends within one part can cancel out even
    // when the sum passes 1 on the way.
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

int MorrowElement::knobDestination (int slot) const noexcept
{
    return slot >= 0 && slot < 4 ? knobDestinations[static_cast<std::size_t> (slot)].load() : 0;
}

// The slot must be 0-3; it is not checked here. The bits stay in this part's own map even when its
// knobs bend another part, which finds them through its links in bentByKnobs.
void MorrowElement::setKnobDestination (int slot, float m)
{
    const auto s = static_cast<std::size_t> (slot);
    const int knobId = knobIdOfSlot (slot);
    auto& oldByte = knobMap[static_cast<std::size_t> (knobDestinations[s].load())];
    oldByte = static_cast<std::uint8_t> (oldByte & ~(1 << slot));
    // Cooks the knob while the slot still names the old destination, whose bit is already cleared,
    // so that this parameter can lose its bend. After the move below, the slot no longer leads to
    // it.
    reapply (knobId);
    // m = 0 gives the first destination, 0.5 the one 117 above it and 1 the one 235 above it.
    const int destination = firstKnobDestination + static_cast<int> (m * 235.9f);
    knobDestinations[s] = destination;
    auto& newByte = knobMap[static_cast<std::size_t> (destination)];
    newByte = static_cast<std::uint8_t> (newByte | (1 << slot));
    reapply (knobId);
}

// firstSlot is the first of a knob's two slots, 0 or 2, as the slot after it is read too. The
// redirect is loaded once so that both destinations are reapplied on the same part.
void MorrowElement::reapplyKnobDestinations (int firstSlot)
{
    MorrowElement* target = redirectPart.load();
    MorrowElement& part = target != nullptr ? *target : *this;
    reapplyOn (part, knobDestinations[static_cast<std::size_t> (firstSlot)]);
    reapplyOn (part, knobDestinations[static_cast<std::size_t> (firstSlot + 1)]);
}

// A key packs the item in bits 0-7, the bank in bits 8-15 and a flag above them: 773 is 3 x 256 +
// 5, bank 3 and item 5. The release word puts the content kind above the key, from bit 24 up.
ContentHandle* MorrowElement::changeContentItem (int contentKind, int newKey, int oldKey)
{
    ContentHandle* handle = nullptr;
    if (namesItem (newKey) && content != nullptr)
        handle = content->loadItem (contentKind, (newKey >> 8) & 0xFF, newKey & 0xFF, (newKey >> 16) != 0);
    if (namesItem (oldKey) && engine != nullptr)
        engine->queueContentRelease ((static_cast<std::uint32_t> (contentKind) << 24)
                                     + static_cast<std::uint32_t> (oldKey));
    return handle;
}

void MorrowElement::changeSampleReference (int newKey)
{
    const int oldKey = sampleRef.load();
    // An unchanged reference must neither load nor release, so each load stays paired with one
    // release.
    if (newKey == oldKey)
        return;
    ContentHandle* handle = nullptr;
    if (namesItem (newKey) && content != nullptr)
        handle = content->loadItem (contentKindSample, (newKey >> 8) & 0xFF, newKey & 0xFF, (newKey >> 16) != 0);
    // A key that names no item publishes a null handle here. The release store lets a reader that
    // acquires the handle see the loaded item behind it.
    sampleItem.store (handle, std::memory_order_release);
    sampleRef.store (newKey);
    if (namesItem (oldKey) && engine != nullptr)
        engine->queueContentRelease ((static_cast<std::uint32_t> (contentKindSample) << 24)
                                     + static_cast<std::uint32_t> (oldKey));
}

// The old item is released under the same contentKind the new one is loaded with, so before a part
// switches between drawbar and wavetable items, its old reference must be let go under the old
// kind.
void MorrowElement::changeWaveReference (int contentKind, int newKey)
{
    const int oldKey = waveRef.load();
    if (newKey == oldKey)
        return;
    ContentHandle* handle = nullptr;
    if (namesItem (newKey) && content != nullptr)
        handle = content->loadItem (contentKind, (newKey >> 8) & 0xFF, newKey & 0xFF, (newKey >> 16) != 0);
    waveItem.store (handle, std::memory_order_release);
    waveRef.store (newKey);
    if (namesItem (oldKey) && engine != nullptr)
        engine->queueContentRelease ((static_cast<std::uint32_t> (contentKind) << 24)
                                     + static_cast<std::uint32_t> (oldKey));
}

void MorrowElement::exchangeEffect (float m)
{
    // 0 gives id 0, 0.5 gives 64 and 1 gives 128.
    const int newId = static_cast<int> (m * 128.9f);
    if (newId == currentEffectId)
        return;
    // From here until the new effect is published, insertEffect returns null, so the mix never
    // runs a half-configured effect.
    MorFX* old = effect.exchange (nullptr, std::memory_order_seq_cst);
    currentEffectId = newId;

    // A patch load makes its effects ready before it closes the render gate; other changes create theirs.
    const float bpm = shared->bpm, beatsPerSample = shared->beatsPerSample, sampleRate = rate;
    MorFX* fx = nullptr;
    // With a replaced factory the prepared effects are passed over, so that the factory makes
    // every effect the part uses.
    if (makeEffect == &createEffect && engine != nullptr)
        fx = engine->takePreparedEffect (newId, bpm, beatsPerSample, sampleRate);
    const bool prepared = fx != nullptr;
    if (prepared)
        fx->setTag (programType);
    else
        fx = makeEffect (static_cast<unsigned int> (newId), nullptr, 0, programType);
    if (fx != nullptr)
    {
        if (! prepared)
            fx->setTempo (bpm, beatsPerSample);
        // The effect keeps a pointer into the shared state, which must therefore outlive it.
        if (shared->keyTrackingGate < 0.5f)
            fx->setKeyTrackSource (&shared->keyPitch);
        // A prepared effect was requested with this tempo and rate. When the engine does not size
        // new effects, the rate is left to a later setSampleRate.
        if (! prepared && (engine == nullptr || engine->sizesNewEffects()))
            fx->setSampleRate (sampleRate);
        // A tail below hearing must not keep the engine from idling (nor re-arm the effects after this one).
        fx->setTailEndsWhenInaudible (true);
        // The stored effect parameters are copied before the pointer is published, so the first
        // block that sees the effect already runs it with the part's settings.
        for (int i = 0; i < MorFX::numParameters; ++i)
            fx->setParameter (i,
                              stored[static_cast<std::size_t> (storedIdOf (PartDispatchId::effectParameterFirst) + i)]);
    }
    // Another thread changing the effect meanwhile may have published one of its own: retire it too.
    MorFX* displaced = effect.exchange (fx, std::memory_order_seq_cst);
    publishEffectBit();
    publishWalkChange();

    for (MorFX* replaced : { old, displaced })
    {
        if (replaced == nullptr)
            continue;
        // The engine takes ownership, because a block that loaded the pointer before the exchange
        // may still be running the effect.
        if (engine != nullptr)
            engine->retireEffect (std::unique_ptr<MorFX> (replaced));
        else
            delete replaced; // no engine, no audio thread
    }
}

// A key outside 0-127 gets gain 0, the same as a key the part does not play.
std::uint16_t MorrowElement::keyRangeGain (int key) const noexcept
{
    return key >= 0 && key < 128 ? keyRange[static_cast<std::size_t> (key)].load() : 0;
}

std::uint16_t MorrowElement::velocityRangeGain (int velocity) const noexcept
{
    return velocity >= 0 && velocity < 128 ? velocityRange[static_cast<std::size_t> (velocity)].load() : 0;
}

CoveredNotes MorrowElement::coveredNotes() const noexcept
{
    CoveredNotes notes;
    // A muted part or an Effect part covers no notes, whatever its key-range table holds.
    if (cooked.get (PartInt::muted) != 0 || kind() == effectKind)
        return notes;
    for (int n = 0; n < 64; ++n)
    {
        // One pass fills both words: note 100 becomes bit 36 of the high word. Any gain other than
        // 0 counts as covered, however small.
        notes.low |= std::uint64_t { keyRange[static_cast<std::size_t> (n)].load() != 0 } << n;
        notes.high |= std::uint64_t { keyRange[static_cast<std::size_t> (n + 64)].load() != 0 } << n;
    }
    return notes;
}
