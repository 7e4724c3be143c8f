#pragma once

// A part's "Mute Condition" (int(15.9 v) of part parameter muteCondition): which sounding voices a new
// note of the part ends. The values are stored in presets: never renumber them.
enum class MuteCondition : int
{
    none = 0,
    sameNote = 1, // every voice on the same key
    otherParts = 2, // every voice of the other parts
    wholePatch = 3, // every voice
    // Any other value is a mute group: it ends the voices started under the same value (4 reads "None",
    // 5 and up "Mute Group 1" and up).
};

constexpr int toInt (MuteCondition condition) noexcept
{
    return static_cast<int> (condition);
}
