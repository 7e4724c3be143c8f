#pragma once

// The bend range globals (bendRangeUp and bendRangeDown, int(15.9 v)): 0 to 12 are semitones at full
// bend, the values above are modes of their own. The values are stored in presets: never renumber them.
enum class BendRangeMode : int
{
    none = 0, // the wheel does not bend
    semitoneSteps = 13, // "12 Q": the bend snaps to whole semitones over an octave
    harmonic = 14, // "Harm": the bend steps along the harmonic step table
    twoOctaves = 15, // "24"
};

constexpr int toInt (BendRangeMode mode) noexcept
{
    return static_cast<int> (mode);
}
