#pragma once

#include "engine/controls/ControlTable.h"
#include "engine/controls/ControlWrites.h"
#include "engine/core/MorrowControlAccess.h"
#include "engine/core/TurnFlag.h"

#include <cstddef>

class Morrow;
class MorrowOwner;

// The engine's quick-edit controls (ids 256 and up): the control table of the program type, built by the
// structure writer at the end of a patch load (render gate closed) and read under the structure lock. A
// control move is applied under the structure lock by other threads and inside its section by the audio side,
// the two taking turns on the rows; the audio side never waits for its turn. The table only reads the engine:
// the parameter writes of a build or a move come back from it, and are set here on the engine, in their order,
// while the turn is held.
class QuickEditControls
{
public:
    QuickEditControls (Morrow& owningEngine, MorrowOwner& engineOwner) noexcept
        : engine (owningEngine), access (owningEngine), owner (engineOwner)
    {
    }

    QuickEditControls (const QuickEditControls&) = delete;
    QuickEditControls& operator= (const QuickEditControls&) = delete;

    // Structure writer (structure lock held).
    void clear() noexcept { controls.clear(); }
    void build (int programType);
    // Applies a move once the rows are free; true when it moved something (the caller tells the owner
    // after letting the structure lock go).
    bool apply (int id, float value);
    void text (int id, char* out, std::size_t capacity, float value) const;

    // Audio side, inside an entered section: applies a move when the rows are free (true; a move that moved
    // something is told to the owner), or leaves it (false) when another thread is applying one.
    bool tryApplyOnAudioSide (int id, float value);

    const ControlTable& table() const noexcept { return controls; }

private:
    void applyWrites (const ControlWrites& writes);

    Morrow& engine;
    ControlTable controls;
    MorrowControlAccess access;
    MorrowOwner& owner;
    TurnFlag turn;
};
