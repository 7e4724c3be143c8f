/*
 * Translates the numeric ids of modulation sources and destinations into typed values and display
 * names. Sources below the first slot id come straight from a table that holds both answers; slot
 * ids are worked out by subtraction. Ids that designate nothing end at the constant 0 source or
 * the scratch destination, so a caller gets a usable binding for them too.
 */
#include "engine/ModulationTables.h"

#include "dsp/common/TextBuffer.h"

namespace
{
struct SourceRow
{
    const char* name;
    ModSource source;
};

// Ids 29 to 43 cover 15 slots, indexes 0 to 14.
constexpr int firstSlotSourceId = 29;
constexpr int lastSlotSourceId = 43;

// The position of a row is its id, so a row inserted or moved in the middle would change what the
// ids after it mean. A row left out would still compile, leaving a null name at the end.
constexpr SourceRow sourceTable[firstSlotSourceId] = {
    { "", { ModSourceKind::zero, 0 } },
    { "Constant", { ModSourceKind::one, 0 } },
    { "Random", { ModSourceKind::random, 0 } },
    { "Velocity", { ModSourceKind::velocity, 0 } },
    { "Key", { ModSourceKind::keyPitch, 0 } },
    { "Pitch", { ModSourceKind::pitch, 0 } },
    { "Mod Wheel", { ModSourceKind::modWheel, 0 } },
    { "Aftertouch", { ModSourceKind::aftertouch, 0 } },
    { "Pitch Bend", { ModSourceKind::pitchBend, 0 } },
    { "Breath Ctl", { ModSourceKind::breath, 0 } },
    { "Expression", { ModSourceKind::expression, 0 } },
    { "Foot Ctl", { ModSourceKind::foot, 0 } },
    { "SusPed", { ModSourceKind::sustainPedal, 0 } },
    { "SoftPed", { ModSourceKind::softPedal, 0 } },
    { "Knob 1", { ModSourceKind::knob, 0 } },
    { "Knob 2", { ModSourceKind::knob, 1 } },
    { "Knob 3", { ModSourceKind::knob, 2 } },
    { "Knob 4", { ModSourceKind::knob, 3 } },
    { "Knob 5", { ModSourceKind::knob, 4 } },
    { "Knob 6", { ModSourceKind::knob, 5 } },
    { "Scale2", { ModSourceKind::tuningOffset, 0 } },
    { "Seq 1", { ModSourceKind::sequence1, 0 } },
    { "Seq 2", { ModSourceKind::sequence2, 0 } },
    { "LFO 1", { ModSourceKind::globalLfo1, 0 } },
    { "LFO 2", { ModSourceKind::globalLfo2, 0 } },
    { "LFO 3", { ModSourceKind::voiceLfo, 0 } },
    { "Mod Env", { ModSourceKind::modEnvelope, 0 } },
    { "Filt Env", { ModSourceKind::filterEnvelope, 0 } },
    { "Amp Env", { ModSourceKind::ampEnvelope, 0 } },
};

constexpr const char* destinationNames[16] = {
    "",        "Pitch", "Wave",      "Cutoff",   "Reso",      "Amp",        "Pan",        "LFO3 Rate",
    "Mod Env", "",      "WT Spread", "WT Focus", "WT Detune", "Voice Clip", "Vc EQ1 Frq", "Vc EQ2 Frq",
};
} // namespace

ModSource modSourceFor (int id) noexcept
{
    if (id >= 0 && id < firstSlotSourceId)
        return sourceTable[id].source;
    // Id 31 gives slot index 31 - 29 = 2.
    if (id >= firstSlotSourceId && id <= lastSlotSourceId)
        return { ModSourceKind::slotOutput, id - firstSlotSourceId };
    if (id == modSourceLastSampleId)
        return { ModSourceKind::lastSample, 0 };
    return { ModSourceKind::zero, 0 };
}

void formatModSourceName (char* buffer, std::size_t capacity, int id)
{
    // Names count rows from 1 while slot indexes count from 0: id 29 is "Row 1" and slot 0.
    if (id >= 0 && id < firstSlotSourceId)
        copyText (buffer, capacity, sourceTable[id].name);
    else if (id >= firstSlotSourceId)
        writeText (buffer, capacity, "Row %d", id - firstSlotSourceId + 1);
    else
        copyText (buffer, capacity, "");
}

ModDestination modDestinationFor (int id) noexcept
{
    // The cast relies on the enumerators of ModDestination keeping the same numbers as the ids.
    return id >= 1 && id <= 15 ? static_cast<ModDestination> (id) : ModDestination::scratch;
}

const char* modDestinationName (int id) noexcept
{
    return id >= 0 && id <= 15 ? destinationNames[id] : "";
}
