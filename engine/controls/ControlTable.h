#pragma once

#include "engine/controls/MorrowControl.h"

#include <array>
#include <atomic>
#include <cstddef>

class ControlEngine;
class ControlWrites;

// The engine's quick-edit controls: up to 70 rows addressed as control ids 256 to 325 (row r is id
// 256 + r), rebuilt from the program type at the end of every patch load.
//
// The table reads the engine and never writes to it: what a build or a move changes in the engine is handed
// back as ControlWrites.
//
// Threads: built and applied on the thread that sets the engine's parameters; texts may be asked from
// another thread and read whole positions and a whole row count.
class ControlTable
{
public:
    static constexpr int maxRows = 70;
    static constexpr int firstId = 256;

    ControlTable() noexcept = default;
    ControlTable (const ControlTable&) = delete;
    ControlTable& operator= (const ControlTable&) = delete;

    // Every row back to "never built", row count 0.
    void clear() noexcept;

    // Clears the table and builds the row set of the program type from the values the engine holds now. The
    // settings some program types put on their parts are added to writes, for the engine to apply once the
    // rows are built (no row reads a setting it writes).
    void build (int programType, const ControlEngine& engine, ControlWrites& writes);

    // Moves the row of control id `id` to the position `value`, adding the values of its targets to writes.
    // Returns false, changing nothing, for ids outside the table and rows not in use; true when the row was
    // applied (the engine then applies the writes and tells its owner).
    bool setControl (int id, float value, ControlWrites& writes);

    // The text of control id `id` at `value` (-1: the row's present position); "-" outside the table and
    // for rows not in use or without targets.
    void getControlText (int id, char* buffer, std::size_t capacity, float value, const ControlEngine& engine) const;

    int rowCount() const noexcept { return count.load (std::memory_order_relaxed); }
    // The row of a control id, or null outside the table.
    const MorrowControl* row (int id) const noexcept;

private:
    friend class ControlTableBuilder;

    MorrowControl* rowInTable (int id) noexcept;

    std::array<MorrowControl, maxRows> rows {};
    std::atomic<int> count { 0 };
};
