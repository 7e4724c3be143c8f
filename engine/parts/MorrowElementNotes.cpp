// Note preparation and sample-zone choice of a part (audio thread).
#include "dsp/common/Random.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"
#include "engine/ZoneRecord.h"
#include "engine/parts/ArticulationMode.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/TriggerCondition.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int fullGain = 10000;

// Velocity-layer thresholds per dynamics row, for the two sample sets.
constexpr std::int16_t layerThresholds[2][4][4] = {
    { { 52, 73, 106, 128 }, { 46, 69, 92, 116 }, { 26, 49, 76, 100 }, { 0, 0, 37, 91 } },
    { { 80, 125, 128, 128 }, { 72, 102, 115, 121 }, { 43, 78, 101, 120 }, { 0, 0, 64, 103 } },
};

// Any condition value without its own case passes, so an unknown setting never silences a part.
// The wheel and sustain pairs test one flag bit in both senses. The part pair tests the lowest bit
// of the counter: 1 passes oddPartTrigger, 2 passes evenPartTrigger.
bool passesTriggerCondition (int condition, int flags, int counter)
{
    using namespace note_trigger_flag;
    switch (condition)
    {
        case trigger_condition::modWheelUp: return (flags & modWheelUp) != 0;
        case trigger_condition::modWheelDown: return (flags & modWheelUp) == 0;
        case trigger_condition::sustainUp: return (flags & sustainDown) == 0;
        case trigger_condition::sustainDown: return (flags & sustainDown) != 0;
        case trigger_condition::oddNoteCount: return (flags & oddNoteCount) != 0;
        case trigger_condition::evenNoteCount: return (flags & oddNoteCount) == 0;
        case trigger_condition::oddPartTrigger: return (counter & 1) != 0;
        case trigger_condition::evenPartTrigger: return (counter & 1) == 0;
        default: return true;
    }
}

int truncated (float x)
{
    // int() of a float that may be out of range or NaN: saturate instead of invoking undefined behaviour.
    if (! (x > -1.0e9f))
        return x != x ? 0 : -1000000000;
    if (x > 1.0e9f)
        return 1000000000;
    return static_cast<int> (x);
}
} // namespace

// Returns the velocity gain times the key gain, or 0 when the part must not start. On success the
// sound source is already stored in the members, so the binding below has to finish before a
// nonzero result is returned.
int MorrowElement::prepareTrigger (int note, int velocity, int flags, int fullVelocity, std::uint8_t)
{
    if (cooked.get (PartInt::muted) != 0 || kind() == effectKind)
        return 0;
    const int n = std::clamp (note, 0, 127);
    const int keyGain = keyRangeGain (n);
    if (keyGain == 0)
        return 0;
    // Counted before the condition is tested, so rejected notes advance it too. If only passing
    // notes counted, evenPartTrigger would reject the note at count 1 and stay stuck; this way the
    // next note reaches 2 and passes.
    ++triggerCounter;
    if (! passesTriggerCondition (cooked.get (PartInt::triggerCondition), flags, triggerCounter))
        return 0;

    // Kinds outside these two branches bind nothing here and go straight to the gain.
    const int k = kind();
    if (k == drawbarKind || k == wavetableKind || k == analogKind)
    {
        if (! bindWaveSource())
            return 0;
    }
    else if (k == sampleKind)
    {
        if (! selectSampleZone (n, velocity))
            return 0;
    }

    const int velocityGain = fullVelocity != 0 ? fullGain : velocityRangeGain (std::clamp (velocity, 0, 127));
    return velocityGain * keyGain;
}

bool MorrowElement::selectSampleZone (int note, int velocity)
{
    // Cleared first so that an early return cannot leave the previous note's zone or sample in
    // place.
    zone = nullptr;
    item = nullptr;

    // Velocity is centred on 64, so 100 becomes 36; a part that ignores velocity uses a fixed 8.
    int vx = cooked.get (PartInt::receiveVelocity) != 0 ? velocity - 64 : 8;

    // The reference is read once and the zone list, its samples and the voice's content key all follow
    // from it: a writer may change it at any moment.
    const int reference = sampleRef.load();
    selectedSampleRef = reference;
    const ContentHandle* handle = namesItem (reference) && content != nullptr
                                      ? content->itemHandle (contentKindSample, (reference >> 8) & 0xFF,
                                                             reference & 0xFF, (reference >> 16) != 0)
                                      : nullptr;
    zoneSet = handle != nullptr ? handle->load (std::memory_order_acquire) : nullptr;
    std::int32_t listFlags = 0;
    if (zoneSet != nullptr && ! zoneSet->readAt (4, listFlags))
        zoneSet = nullptr; // not even one record: no zones
    if (zoneSet != nullptr)
    {
        // Written only when a list was loaded. Without one the old value stays, which is why the
        // key choice below tests zoneSet as well.
        drum = (listFlags & zoneFlagFormant) != 0 ? 1 : 0;
        if ((listFlags & zoneFlagVelocityFromController) != 0)
            vx = 8 * truncated (shared->controller130) - 60;
    }

    // With waveToFormant set, timbre shifts the formant around its setting: 0.5 gives 12 - 12, no
    // change, and 0.75 gives 18 - 12, or 6 up, before the limit of 12 either way.
    int f = cooked.get (PartInt::formant);
    if (cooked.get (PartInt::waveToFormant) != 0)
        f = std::clamp (f - 12 + truncated (24.0f * cooked.get (PartFloat::timbre) + 0.5f), -12, 12);

    const int o = truncated (static_cast<float> (vx) * cooked.get (PartFloat::formantVelocity)
                             + randomBipolar() * cooked.get (PartFloat::formantRandom))
                  + f;

    int key = 0;
    // For drum lists f selects a fixed key: without velocity or random shift, f = 0 gives 48 and f
    // = -12 gives 36. At f = 12 the key follows the note, because the 12 inside o cancels the 12
    // subtracted here.
    if (drum != 0 && zoneSet != nullptr)
        key = o + (f == 12 ? note - 12 : 48);
    else
        key = truncated (static_cast<float> (cooked.get (PartInt::octaveSemitones)) + 60.5f
                         + static_cast<float> (cooked.get (PartInt::semitones))
                         + static_cast<float> (note - 60) * cooked.get (PartFloat::pitchKeytrack))
              - o;
    key = std::clamp (key, 0, 127);

    const auto articulation = static_cast<ArticulationMode> (cooked.get (PartInt::articulation));
    if ((articulation == ArticulationMode::model1Loud || articulation == ArticulationMode::model2Loud)
        && shared->dynamics < 0.285f)
        return false;

    // The layered articulations use the raw velocity; the others scale the centred one, add
    // randomness and the offset, and never go below 1.
    int zoneVelocity = 0;
    if (articulation == ArticulationMode::model1Layers || articulation == ArticulationMode::model2Layers)
        zoneVelocity = velocityLayer (velocity);
    else
        zoneVelocity = std::clamp (truncated (static_cast<float> (vx) * cooked.get (PartFloat::velocityScale)
                                              + randomBipolar() * cooked.get (PartFloat::velocityRandom))
                                       + cooked.get (PartInt::velocityOffset),
                                   1, 127);

    if (zoneSet == nullptr || content == nullptr)
        return false;
    const int bank = (reference >> 8) & 0xFF;
    const int sampleItem = reference & 0xFF;
    zone = content->findZone (bank, sampleItem, key, zoneVelocity, zoneSet);
    if (zone == nullptr)
        return false;
    item = content->getSampleData (contentKindSample, bank, zone->sampleIndex);
    return item != nullptr;
}

// Interpolates the threshold table by dynamics, counts the thresholds the velocity reaches and
// returns the matching entry of row 1. The table set depends on the seventh character of the item
// name.
int MorrowElement::velocityLayer (int velocity) const
{
    char name[64] = {};
    const int reference = sampleRef;
    if (content != nullptr)
        content->getItemName (contentKindSample, (reference >> 8) & 0xFF, reference & 0xFF, name);
    const int set = name[6] == '2' ? 1 : 0;

    // Dynamics of 0.375 give d = 640, hence row 2 with weight 128. In the first set the thresholds
    // become 13, 24, 56 and 95; velocity 60 reaches three of them and yields 92. The upper limit
    // of 768 lands on row 3 with weight 0.
    const int d = std::clamp (256 + truncated (1024.0f * shared->dynamics), 0, 768);
    const int row = d / 256;
    const int weight = d % 256;
    const auto& rows = layerThresholds[set];

    int thresholds[5] = {};
    for (int i = 0; i < 4; ++i)
    {
        const int here = rows[row][i];
        const int next = row + 1 < 4 ? rows[row + 1][i] : here;
        // floor((next - here) * w / 256), rounding toward minus infinity for falling thresholds.
        const int delta = (next - here) * weight;
        thresholds[i] = here + (delta >= 0 ? delta / 256 : -((-delta + 255) / 256));
    }
    thresholds[4] = 999;

    if (velocity < thresholds[0])
        return 1;
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (thresholds[i] <= velocity)
            ++count;
    // The result comes from row 1 whatever the dynamics are; they move only the velocities at
    // which the layers change.
    return rows[1][std::clamp (count, 1, 4) - 1];
}

bool MorrowElement::bindWaveSource()
{
    // The reference is read once and the item and the voice's content key both follow from it: a writer
    // may change it at any moment, and the old item's release is held back only for voices that name it.
    const int reference = waveRef.load();
    selectedWaveRef = reference;
    const int contentKind = kind() == drawbarKind ? contentKindDrawbar : contentKindWavetable;
    const ContentHandle* handle = namesItem (reference) && content != nullptr ? content->itemHandle (
                                      contentKind, (reference >> 8) & 0xFF, reference & 0xFF, (reference >> 16) != 0)
                                                                              : nullptr;
    item = handle != nullptr ? handle->load (std::memory_order_acquire) : nullptr;
    zone = nullptr;
    // Only a drawbar part fails without an item; the other kinds go on with a null item.
    return ! (kind() == drawbarKind && item == nullptr);
}
