// The engine side of the voices: retirement, and the cells voices read through their
// modulation slots.
#include "engine/core/Morrow.h"

#include "engine/ModulationTables.h"
#include "engine/ProgramType.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>

// An index outside the slots gives the nearest one: -1 reads slot 0, voiceCount reads the last.
const MorrowVoice& Morrow::voice (int index) const noexcept
{
    return voices[static_cast<std::size_t> (std::clamp (index, 0, voiceCount - 1))];
}

// Only leaves a request: the random source is reseeded when applyAudioRequests takes it on the
// audio side.
void Morrow::seedRandom (std::uint32_t seed) noexcept
{
    audioRequests.requestSeed (seed);
}

void Morrow::processPendingNotes()
{
    AudioScope scope (*this);
    if (! scope.entered())
        return;
    // The release goes first, so that it can't end the notes startQueued starts just after it.
    if (audioRequests.takeReleaseAll())
        notes.allNotesOff();
    notes.startQueued();
}

// --- Retirement ---------------------------------------------------------------------------------------

void Morrow::endAllVoicesNow()
{
    allocator.endAll();
    // A note left in the queue would still start after its voices were ended.
    notes.clearQueue();
}

void Morrow::retireSilentVoices()
{
    // Modulation slots a part edited are re-bound before the retire checks.
    for (int a = 0; a < allocator.activeCount(); ++a)
        allocator.voiceAt (a).refreshModulationSlot (*this);

    // The index moves on only when nothing was freed, since another entry may then stand at this
    // position; the count is read anew for the same reason.
    for (int a = 0; a < allocator.activeCount();)
    {
        const MorrowVoice& v = allocator.voiceAt (a);
        // A voice whose start is pending may be silent only because it has not begun, so both
        // passes spare it.
        if (! v.startPending && v.isSilentEnough())
            allocator.free (a);
        else
            ++a;
    }
    for (int a = 0; a < allocator.activeCount();)
    {
        const MorrowVoice& v = allocator.voiceAt (a);
        if (! v.startPending && v.isStoppedAndQuiet())
            allocator.free (a);
        else
            ++a;
    }
    // Comes last, so that the estimates are made over the voices that remain.
    allocator.updateLoudness();
}

// Applies to modes above 2, whose rate is the tempo times the part's factor: 120 bpm and a factor
// of 0.05 give 6. Other voices keep their rate.
void Morrow::retimeVoiceLfos (double bpm)
{
    for (int a = 0; a < allocator.activeCount(); ++a)
    {
        MorrowVoice& v = allocator.voiceAt (a);
        if (v.part != nullptr && v.part->settings().get (PartInt::lfo3Mode) > 2)
            v.lfoRate = static_cast<float> (bpm) * v.part->settings().get (PartFloat::lfo3TempoFactor);
    }
}

// --- Modulation cells -----------------------------------------------------------------------------------

const float* Morrow::sourceCell (int id, MorrowVoice& v)
{
    const bool dynamicsSequence = programType.load (std::memory_order_relaxed) == program_type::dynamicsSequence;
    if (const float* cell = controllers.sourceCell (modSourceFor (id), dynamicsSequence))
        return cell;
    // The controllers' cells win over the voice's own; an id neither knows reads a constant zero,
    // so the caller never gets null.
    const float* cell = v.voiceSourceCell (id);
    return cell != nullptr ? cell : &v.constantZero;
}

bool Morrow::otherWeightedKeyHeld (const MorrowElement& part, int key) const
{
    return notes.otherWeightedKeyHeld (part, key);
}

float* Morrow::destinationCell (int id, MorrowVoice& v)
{
    return v.destinationCell (id);
}
