#pragma once

// A part's "Note Delay" (int(7.9 v) of part parameter noteDelay): when a new voice starts sounding. The
// values are stored in presets: never renumber them; values 4 and up start at once, as off does.
enum class NoteDelayMode : int
{
    off = 0,
    time = 1, // after the part's "Delay Time", scaled by velocity and randomness
    tempo = 2, // after the tempo division that "Delay Time" selects
    noteOff = 3, // waits for the key's note-off
};

constexpr int toInt (NoteDelayMode mode) noexcept
{
    return static_cast<int> (mode);
}
