/*
 * Finds the cells that a voice's modulation slots read and write: sources come from the engine's
 * controllers first and then from the voice, destinations from the voice alone.
 */
#include "engine/core/VoiceModulationCells.h"

#include "engine/ModulationTables.h"
#include "engine/ProgramType.h"
#include "engine/core/MorrowControllers.h"
#include "engine/core/MorrowNotes.h"
#include "engine/voices/MorrowVoice.h"

const float* VoiceModulationCells::sourceCell (int id, MorrowVoice& v)
{
    const bool dynamicsSequence = programType.load (std::memory_order_relaxed) == program_type::dynamicsSequence;
    if (const float* cell = controllers.sourceCell (modSourceFor (id), dynamicsSequence))
        return cell;
    const float* cell = v.voiceSourceCell (id);
    // An id that neither side answers reads a constant zero, so the caller gets a cell instead of
    // null.
    return cell != nullptr ? cell : &v.cells.constantZero;
}

float* VoiceModulationCells::destinationCell (int id, MorrowVoice& v)
{
    return v.destinationCell (id);
}

bool VoiceModulationCells::otherWeightedKeyHeld (const MorrowElement& part, int key) const
{
    return notes.otherWeightedKeyHeld (part, key);
}
