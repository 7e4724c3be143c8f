#include "engine/core/Morrow.h"
#include "engine/core/MorrowOwner.h"

#include <mutex>

// The engine's quick-edit controls: a move from any thread, applied on the audio side in its block or under
// the structure lock, and the controls' texts.

void Morrow::setControl (int id, float value)
{
    if (id < ControlTable::firstId || id >= ControlTable::firstId + ControlTable::maxRows)
        return;

    // A control moves plain parameters of several parts. Its row is rebuilt only by a patch load, which
    // closes the render gate, so the audio side applies a move inside its section at once (host automation
    // acts in the block it arrives with). Other threads apply under the structure lock. The two sides take
    // turns on the rows; the audio side never waits for its turn: a move it cannot apply now waits in the
    // pending writes for its next block start.
    if (audioThread.isCurrent())
    {
        AudioScope scope (*this);
        if (! scope.entered() || ! controls.tryApplyOnAudioSide (id, value))
            recordPendingWrite (PendingParameterWrites::controlSlot, id - ControlTable::firstId, value);
        else
            writer.pendingWrites().discard (PendingParameterWrites::controlSlot, id - ControlTable::firstId);
        return;
    }
    // Here too the caller may be a host's audio thread before its first block: it never waits for the
    // structure lock, and a move that finds it taken waits for the audio side's next block start.
    bool applied = false;
    {
        std::unique_lock<std::recursive_mutex> lock (writer.lock(), std::try_to_lock);
        if (! lock.owns_lock())
        {
            recordPendingWrite (PendingParameterWrites::controlSlot, id - ControlTable::firstId, value);
            return;
        }
        writer.pendingWrites().discard (PendingParameterWrites::controlSlot, id - ControlTable::firstId);
        applied = controls.apply (id, value);
    }
    if (applied)
        owner->controlChanged (id, value);
}

void Morrow::getControlText (int id, char* out, std::size_t capacity, float value) const
{
    std::lock_guard<std::recursive_mutex> lock (writer.lock());
    controls.text (id, out, capacity, value);
}
