#include "engine/parts/MorrowElement.h"

#include "dsp/effects/MorFX.h"
#include "dsp/effects/MorFXFactory.h"
#include "engine/MorrowContent.h"
#include "engine/parts/PartParameterMap.h"
#include "engine/parts/QZH.h"

#include <cmath>
#include <memory>

namespace
{
constexpr float baseFrequency = 261.62558f; // note 60

// Ids whose default is not 0.
struct Default
{
    float value;
    std::initializer_list<int> ids;
};

const Default defaults[] = {
    { 1.0f, { 0, 2, 3, 19, 27, 29, 34, 50, 53, 58, 75, 83, 84, 93, 106, 128, 138, 147, 149 } },
    { 0.67f, { 4, 5 } },
    { 0.25f, { 78, 92, 113 } },
    { 0.16f, { 85, 103 } },
    { 0.12f, { 104 } },
    { 0.75f, { 87 } },
    { 0.1f, { 130 } },
    { 0.875f, { 132 } },
    { 0.5f, { 7,   9,   11,  13,  14,  15,  25,  26,  33,  61,  62,  65,  68,  70,  71,  72,  73,  79,
              80,  81,  82,  86,  89,  91,  94,  95,  96,  97,  99,  100, 105, 107, 108, 110, 112, 114,
              115, 117, 118, 119, 120, 127, 129, 133, 134, 135, 137, 139, 140, 141, 143, 144 } },
};

MorFX* createEffect (unsigned int id, char* nameOut, std::size_t nameCapacity, int tag)
{
    return createMorFX (id, nameOut, nameCapacity, tag);
}

// Engine parameter values outside 0..1 (and NaN) become 1 above 0.5, else 0.
float sanitise (float value)
{
    if (value >= 0.0f && value <= 1.0f)
        return value;
    return value > 0.5f ? 1.0f : 0.0f;
}
} // namespace

MorrowElement::MorrowElement (MorrowContent* contentManager, QZH* owner, MorrowSharedState* sharedState, int partTag)
    : content (contentManager), engine (owner), shared (sharedState), tag (partTag), makeEffect (&createEffect)
{
    cooked.set (PartFloat::workingLevel, 1.0f);
    for (const auto& d : defaults)
        for (int id : d.ids)
            stored[static_cast<std::size_t> (id)] = d.value;
    for (int s = 0; s < partModSlotCount; ++s)
    {
        stored[static_cast<std::size_t> (174 + 5 * s)] = 0.5f;
        stored[static_cast<std::size_t> (176 + 5 * s)] = 0.5f;
    }
    setRateBlock (44100.0f);
    for (int id = 0; id < parameterCount; ++id)
        setParameter (id, stored[static_cast<std::size_t> (id)]);
}

MorrowElement::~MorrowElement()
{
    // Item 128 means "none": this releases the part's content and exchanges a real effect for the neutral one.
    // Without an articulation mode, so that a Sample part's "Wave" really selects no item.
    cooked.set (PartInt::articulation, 0);
    setParameter (partItemId, 1.0f);
    setParameter (partAnalogWavetableId, 1.0f);
    delete effect.exchange (nullptr, std::memory_order_seq_cst);
}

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
    if (! (newRate > 0.0f) || ! std::isfinite (newRate))
        return;
    setRateBlock (newRate);
    for (int id = 0; id < parameterCount; ++id)
        reapply (id);
    if (MorFX* fx = effect.load (std::memory_order_seq_cst))
    {
        fx->setTempo (shared->bpm, shared->beatsPerSample);
        fx->setSampleRate (newRate);
    }
    smoothing = 100.0f / newRate;
}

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
    if (id >= 0 && id < parameterCount)
        part.reapply (id);
}

void MorrowElement::setParameter (int id, float value)
{
    id = foldPartParameterId (id);
    if (id < 0 || id >= parameterCount)
        return;
    value = sanitise (value);
    stored[static_cast<std::size_t> (id)] = value;

    float m = value;
    if (const int bits = knobMap[static_cast<std::size_t> (id)])
        m = applyKnobModulation (bits, m);
    for (MorrowElement* linked : { firstLinkedPart.load(), secondLinkedPart.load() })
        if (linked != nullptr)
            if (const int bits = linked->knobMap[static_cast<std::size_t> (id)])
                m = linked->applyKnobModulation (bits, m);

    if (id > 236)
        return;
    const int dispatchId = partDispatchId (id, kind());
    if (dispatchId > partLastCookedDispatchId)
        return;
    cook (dispatchId, id, m);
}

void MorrowElement::setLinks (MorrowElement* redirect, MorrowElement* firstLinked, MorrowElement* secondLinked) noexcept
{
    redirectPart = redirect;
    firstLinkedPart = firstLinked;
    secondLinkedPart = secondLinked;
}

void MorrowElement::reapplyMonoMode (int)
{
    reapply (57);
}

void MorrowElement::setVoiceLimit (float value)
{
    cooked.set (PartInt::voiceLimit, 1 + static_cast<int> (sanitise (value) * 47.9f));
}

float MorrowElement::knobValue (int mode, float value) const noexcept
{
    switch (mode)
    {
        case 1: return value - 1.0f;
        case 2: return programType.load() == 16 ? (value - 0.5f) * 2.0f : value - 0.5f;
        case 3: return value > 0.5f ? 1.0f : 0.0f;
        default: return value;
    }
}

float MorrowElement::applyKnobModulation (int bits, float value) const noexcept
{
    static constexpr int depthIds[] = { 7, 9, 11, 13 };
    for (int s = 0; s < 4; ++s)
        if ((bits & (1 << s)) != 0)
        {
            const float depth = stored[static_cast<std::size_t> (depthIds[s])];
            const float knob = cooked.get (s < 2 ? PartFloat::knobValue1 : PartFloat::knobValue2);
            value += (2.0f * depth - 1.0f) * knob;
        }
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

int MorrowElement::knobDestination (int slot) const noexcept
{
    return slot >= 0 && slot < 4 ? knobDestinations[static_cast<std::size_t> (slot)].load() : 0;
}

void MorrowElement::setKnobDestination (int slot, float m)
{
    const auto s = static_cast<std::size_t> (slot);
    const int knobId = slot < 2 ? 14 : 15;
    auto& oldByte = knobMap[static_cast<std::size_t> (knobDestinations[s].load())];
    oldByte = static_cast<std::uint8_t> (oldByte & ~(1 << slot));
    reapply (knobId);
    const int destination = 16 + static_cast<int> (m * 235.9f);
    knobDestinations[s] = destination;
    auto& newByte = knobMap[static_cast<std::size_t> (destination)];
    newByte = static_cast<std::uint8_t> (newByte | (1 << slot));
    reapply (knobId);
}

void MorrowElement::reapplyKnobDestinations (int firstSlot)
{
    MorrowElement* target = redirectPart.load();
    MorrowElement& part = target != nullptr ? *target : *this;
    reapplyOn (part, knobDestinations[static_cast<std::size_t> (firstSlot)]);
    reapplyOn (part, knobDestinations[static_cast<std::size_t> (firstSlot + 1)]);
}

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
    if (newKey == oldKey)
        return;
    ContentHandle* handle = nullptr;
    if (namesItem (newKey) && content != nullptr)
        handle = content->loadItem (contentKindSample, (newKey >> 8) & 0xFF, newKey & 0xFF, (newKey >> 16) != 0);
    sampleItem.store (handle, std::memory_order_release);
    sampleRef.store (newKey);
    if (namesItem (oldKey) && engine != nullptr)
        engine->queueContentRelease ((static_cast<std::uint32_t> (contentKindSample) << 24)
                                     + static_cast<std::uint32_t> (oldKey));
}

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
    const int newId = static_cast<int> (m * 128.9f);
    if (newId == currentEffectId)
        return;
    MorFX* old = effect.exchange (nullptr, std::memory_order_seq_cst);
    currentEffectId = newId;

    // A patch load makes its effects ready before it closes the render gate; other changes create theirs.
    const float bpm = shared->bpm, beatsPerSample = shared->beatsPerSample, sampleRate = rate;
    MorFX* fx = nullptr;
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
        if (shared->keyTrackingGate < 0.5f)
            fx->setKeyTrackSource (&shared->keyPitch);
        if (! prepared)
            fx->setSampleRate (sampleRate);
        // A tail below hearing must not keep the engine from idling (nor re-arm the effects after this one).
        fx->setTailEndsWhenInaudible (true);
        for (int i = 0; i < MorFX::numParameters; ++i)
            fx->setParameter (i, stored[static_cast<std::size_t> (25 + i)]);
    }
    // Another thread changing the effect meanwhile may have published one of its own: retire it too.
    MorFX* displaced = effect.exchange (fx, std::memory_order_seq_cst);

    for (MorFX* replaced : { old, displaced })
    {
        if (replaced == nullptr)
            continue;
        if (engine != nullptr)
            engine->retireEffect (std::unique_ptr<MorFX> (replaced));
        else
            delete replaced; // no engine, no audio thread
    }
}

std::uint16_t MorrowElement::keyRangeGain (int key) const noexcept
{
    return key >= 0 && key < 128 ? keyRange[static_cast<std::size_t> (key)].load() : 0;
}

std::uint16_t MorrowElement::velocityRangeGain (int velocity) const noexcept
{
    return velocity >= 0 && velocity < 128 ? velocityRange[static_cast<std::size_t> (velocity)].load() : 0;
}
