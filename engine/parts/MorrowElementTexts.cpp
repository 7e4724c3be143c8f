/*
 * Produces the display names and value texts of a part's parameters, and estimates how long its
 * effect and its release keep sounding. Names and texts share one path: the id is folded, then
 * translated to a dispatch id that depends on the part kind, and that id decides whether a slot,
 * the insert effect, the content or the general formatter supplies the words. A knob destination's
 * text first computes a trial value through the linked parts and then takes the same path. The
 * effect pointer is atomic and may be null, so it is loaded into a local before use.
 */
#include "dsp/common/Curves.h"
#include "dsp/effects/MorFX.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"
#include "dsp/common/StoredValueText.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "engine/PitchUnits.h"
#include "engine/ProgramType.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/NoteDelayMode.h"
#include "engine/parts/PartParameterMap.h"
#include "engine/parts/PartParameterNames.h"
#include "engine/parts/PartParameterTexts.h"

#include <algorithm>
#include <cmath>

namespace
{

// Maps a unit value to an item number: 0.5 gives 64 and 1 gives 128. The extra 0.9 lets values
// slightly below 1 still reach 128.
int itemOf (float v)
{
    return static_cast<int> (128.9f * unitValue (v));
}
} // namespace

void MorrowElement::getParameterName (int id, char* buffer, std::size_t capacity) const
{
    writeName (foldPartParameterId (id), buffer, capacity);
}

// Expects an id that is already folded. The knob destination texts use it as well, to show a
// parameter's name as their value.
void MorrowElement::writeName (int id, char* buffer, std::size_t capacity) const
{
    if (id < 0 || id > toInt (PartParameterId::eq2MasterGain))
        return; // the buffer is left as it was
    if (id >= partModSlotFirstId && id <= partModSlotLastId)
    {
        static constexpr const char* fields[] = { " %d Src", " %d Mod", " %d Param", " %d Dest", " %d Depth" };
        // Subtracting 167, one slot less than the first id of 172, makes the shown slot number
        // start at 1. Id 179 gives 12, so field 2 of slot 2: " 2 Param".
        writeText (buffer, capacity, fields[(id - 167) % 5], (id - 167) / 5);
        return;
    }
    const int k = kind();
    const int dispatchId = partDispatchId (id, k);
    if (isPartEffectParameter (dispatchId))
    {
        // With no effect loaded the buffer is left untouched.
        if (MorFX* fx = effect.load (std::memory_order_seq_cst))
            fx->getParameterName (dispatchId - toInt (PartDispatchId::effectParameterFirst), buffer, capacity);
        return;
    }
    const char* name = partParameterName (dispatchId);
    // The first match wins, so the note-off delay's "Fade Time" takes precedence over the analog
    // and legato names.
    if (id == toInt (PartParameterId::delayTime) && cooked.get (PartInt::delayMode) == toInt (NoteDelayMode::noteOff))
        name = "Fade Time";
    else if (k == analogKind && analogPartParameterName (id) != nullptr)
        name = analogPartParameterName (id);
    else if (programType.load() == program_type::legato && legatoProgramParameterName (id) != nullptr)
        name = legatoProgramParameterName (id);
    else if (dispatchId == toInt (PartDispatchId::sampleFormant) && cooked.get (PartInt::drumFlag) != 0)
        name = "Drum Sel";
    copyText (buffer, capacity, name);
}

double MorrowElement::getEffectTailSeconds (double bpm, double floorDb) const noexcept
{
    if (const MorFX* fx = effect.load (std::memory_order_seq_cst))
        return fx->tailSeconds (bpm, floorDb);
    return 0.0;
}

OwnSoundTail MorrowElement::getEffectOwnSoundTail (double floorDb) const noexcept
{
    if (const MorFX* fx = effect.load (std::memory_order_seq_cst))
        return fx->ownSoundTail (floorDb);
    return {};
}

// Gives the longest time the release needs to fall to floorDb, over the covered notes from
// lowestKey up. It is 0 for an effect part, for a floor that is not below 0 dB (NaN included) and
// when no such note exists.
double MorrowElement::getReleaseTailSeconds (double floorDb, int lowestKey) const noexcept
{
    if (kind() == effectKind || ! (floorDb < 0.0))
        return 0.0;
    const CoveredNotes notes = coveredNotes();
    int low = std::max (lowestKey, 0);
    while (low < 128 && ! notes.holds (low))
        ++low;
    if (low >= 128)
        return 0.0;
    int high = 127;
    // Needs no lower bound: the search above found a held note, so this one stops there at the
    // latest.
    while (! notes.holds (high))
        --high;
    // The release envelope falls as exp (-releaseTimeConstants * t / time) (see coefficientForTime), the key
    // tracking and velocity scale its time by exp (tracking * key pitch + velocity term), and it starts no higher
    // than full scale.
    const double tracking = static_cast<double> (cooked.get (PartFloat::releaseKeytrack));
    const double pitchOf = static_cast<double> (semitone);
    // The exponent is linear in the key, so its maximum lies at one end of the range. With
    // tracking -1 and notes 36 to 96 the low end wins, 24 semitones against -36.
    const double keys = std::max (tracking * (low - 60) * pitchOf, tracking * (high - 60) * pitchOf);
    // A negative velocity setting counts as 0, which keeps the estimate on the long side.
    const double velocity = std::max (0.0, static_cast<double> (cooked.get (PartFloat::releaseVelocity)));
    const double time = static_cast<double> (cooked.get (PartFloat::release)) * std::exp (keys + velocity);
    // One time constant of an exponential fall is 20 / ln 10, about 8.69 dB.
    const double decibelsPerTime = static_cast<double> (timeConstantsPerTime) * 20.0 / std::log (10.0);
    return time * -floorDb / decibelsPerTime;
}

void MorrowElement::getParameterText (int id, char* buffer, std::size_t capacity, float value) const
{
    id = foldPartParameterId (id);
    const bool useStored = asksForStoredValue (value);
    float v = value;
    // An id outside the stored range reads as 0 instead of indexing past the array.
    if (useStored)
        v = (id >= 0 && id < parameterCount) ? stored[static_cast<std::size_t> (id)].load() : 0.0f;
    const int k = kind();
    const int dispatchId = partDispatchId (id, k);

    if (dispatchId >= partModSlotFirstId && dispatchId <= partModSlotLastId)
    {
        // The slot's current modifier and destination go along with the value, since the value
        // alone does not tell the formatter which function or target it belongs to.
        const auto& slot = slots[static_cast<std::size_t> (partModSlotOf (dispatchId))];
        formatPartModSlotText (dispatchId, v, slot.modifier, slot.destination, k, buffer, capacity);
        return;
    }
    switch (dispatchId)
    {
        case toInt (PartParameterId::knob1Destination1):
        case toInt (PartParameterId::knob1Destination2):
        case toInt (PartParameterId::knob2Destination1):
        case toInt (PartParameterId::knob2Destination2):
        {
            // The value picks one of 236 consecutive ids: 0.5 adds 117 and 1 adds 235.
            writeName (firstKnobDestination + static_cast<int> (235.9f * unitValue (v)), buffer, capacity);
            return;
        }
        case toInt (PartDispatchId::effectChoice):
            if (MorFX* fx = effect.load (std::memory_order_seq_cst))
                fx->getEffectName (buffer, capacity);
            return;
        default:
            if (isPartEffectParameter (dispatchId))
            {
                if (MorFX* fx = effect.load (std::memory_order_seq_cst))
                    fx->getParameterDisplay (dispatchId - toInt (PartDispatchId::effectParameterFirst), buffer,
                                             capacity, v);
                return;
            }
            break;
    }
    if (content != nullptr)
    {
        // Item names are looked up in the bank now selected, while the item number comes from the
        // value being shown. Bank names pass -1 as the item instead.
        const int waveBank = (waveRef >> 8) & 0xFF;
        const int sampleBank = (sampleRef >> 8) & 0xFF;
        using D = PartDispatchId;
        switch (static_cast<D> (dispatchId))
        {
            case D::drawbarBank: content->getItemName (contentKindDrawbar, itemOf (v), -1, buffer, capacity); return;
            case D::sampleBank: content->getItemName (contentKindSample, itemOf (v), -1, buffer, capacity); return;
            case D::wavetableBank:
                content->getItemName (contentKindWavetable, itemOf (v), -1, buffer, capacity);
                return;
            case D::drawbarItem:
                content->getItemName (contentKindDrawbar, waveBank, itemOf (v), buffer, capacity);
                return;
            case D::sampleWave:
                content->getItemName (contentKindSample, sampleBank, itemOf (v), buffer, capacity);
                return;
            case D::wavetableWave:
                content->getItemName (contentKindWavetable, waveBank, itemOf (v), buffer, capacity);
                return;
            case D::analogWavetable:
                content->getItemName (contentKindWavetable, 0, itemOf (v), buffer, capacity);
                return;
            default: break;
        }
    }

    PartTextContext context;
    context.kind = k;
    context.programType = programType;
    context.ecoFlag = cooked.get (PartInt::eco);
    context.storedDelayMode = stored[toInt (PartParameterId::noteDelay)];
    context.storedLfoMode = stored[toInt (PartParameterId::lfo3Sync)];
    context.waveToFormant = cooked.get (PartInt::waveToFormant);
    context.analogWave = cooked.get (PartInt::analogWave);
    // A value the formatter does not handle clears the buffer, unlike the effect paths above,
    // which leave it alone when there is no effect.
    if (! formatPartValueText (dispatchId, v, context, buffer, capacity))
        copyText (buffer, capacity, "");
}

void MorrowElement::getKnobDestinationText (int knobId, int slot, char* buffer, std::size_t capacity,
                                            float knobPosition) const
{
    const bool firstKnob = knobId == toInt (PartParameterId::knob1);
    if ((! firstKnob && knobId != toInt (PartParameterId::knob2)) || slot < 0 || slot > 1)
        return;
    // A negative position asks for the knob's stored one.
    const float k = knobPosition < 0.0f ? stored[static_cast<std::size_t> (knobId)].load() : knobPosition;
    // Destinations 0 and 1 belong to the first knob, 2 and 3 to the second; the bits and the loop
    // below use the same numbering.
    const int destination = knobDestination (firstKnob ? slot : 2 + slot);

    // The destination's value with a trial position of this knob, on this part and its linked parts.
    const auto trial = [&] (const MorrowElement& part, float x)
    {
        const int bits = part.knobMap[static_cast<std::size_t> (destination)];
        if (bits == 0)
            return x;
        const int mode = part.cooked.get (firstKnob ? PartInt::knobMode1 : PartInt::knobMode2);
        const float trialKnob = part.knobValue (mode, k);
        for (int s = 0; s < 4; ++s)
            if ((bits & (1 << s)) != 0)
            {
                const bool thisKnob = (s < 2) == firstKnob;
                const float knobValueNow = thisKnob
                                               ? trialKnob
                                               : part.cooked.get (s < 2 ? PartFloat::knobValue1 : PartFloat::knobValue2);
                // A stored depth of 0 to 1 becomes -1 to 1: 0.75 with a knob value of 0.4 adds
                // 0.2.
                x += (2.0f * part.stored[static_cast<std::size_t> (knobDepthId (s))] - 1.0f) * knobValueNow;
            }
        return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    };

    // Each part's result is the next one's input, and the limits apply in between, so the order
    // matters: 0.9 + 0.3 stops at 1, and a linked -0.4 then gives 0.6 rather than 0.8.
    float x = trial (*this, stored[static_cast<std::size_t> (destination)]);
    for (const MorrowElement* linked : { firstLinkedPart.load(), secondLinkedPart.load() })
        if (linked != nullptr)
            x = trial (*linked, x);
    // The redirect part, if set, writes the text, so its kind and settings decide the wording.
    const MorrowElement* redirect = redirectPart.load();
    (redirect != nullptr ? *redirect : *this).getParameterText (destination, buffer, capacity, x);
}
