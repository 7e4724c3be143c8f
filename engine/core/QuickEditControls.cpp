#include "engine/core/QuickEditControls.h"

#include "engine/core/MorrowOwner.h"

void QuickEditControls::build (int programType)
{
    ScopedTurn taken (turn);
    controls.build (programType, access);
}

bool QuickEditControls::apply (int id, float value)
{
    ScopedTurn taken (turn);
    return controls.setControl (id, value, access);
}

void QuickEditControls::text (int id, char* out, std::size_t capacity, float value) const
{
    controls.getControlText (id, out, capacity, value, access);
}

bool QuickEditControls::tryApplyOnAudioSide (int id, float value)
{
    if (! turn.tryTake())
        return false;
    const bool applied = controls.setControl (id, value, access);
    turn.release();
    if (applied)
        owner.controlChanged (id, value);
    return true;
}
