/*
 * Turns quick-edit control moves into engine parameter writes: while the turn is held, the control
 * set collects the writes a move causes, and these are then sent to the engine in order. Building
 * and applying hold the turn for their whole scope, while the audio side only tries for it and
 * gives up when refused.
 */
#include "engine/core/QuickEditControls.h"

#include "engine/core/Morrow.h"
#include "engine/core/MorrowOwner.h"

void QuickEditControls::applyWrites (const ControlWrites& writes)
{
    for (const ControlWrite& w : writes.all())
        engine.setParameter (w.part, w.id, w.value);
}

void QuickEditControls::build (int programType)
{
    ScopedTurn taken (turn);
    ControlWrites writes;
    controls.build (programType, access, writes);
    applyWrites (writes);
}

bool QuickEditControls::apply (int id, float value)
{
    ScopedTurn taken (turn);
    ControlWrites writes;
    const bool applied = controls.setControl (id, value, writes);
    applyWrites (writes);
    return applied;
}

void QuickEditControls::text (int id, char* out, std::size_t capacity, float value) const
{
    controls.getControlText (id, out, capacity, value, access);
}

bool QuickEditControls::tryApplyOnAudioSide (int id, float value)
{
    if (! turn.tryTake())
        return false;
    ControlWrites writes;
    const bool applied = controls.setControl (id, value, writes);
    applyWrites (writes);
    // Released before the owner is told, so the notification runs without the turn held.
    turn.release();
    if (applied)
        owner.controlChanged (id, value);
    // True means the turn was obtained, even if the control was not applied.
    return true;
}
