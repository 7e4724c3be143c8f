#pragma once

// A part's "Mono Mode" (int(4.9 v) of part parameter monoMode): which held key a mono part plays. The
// values are stored in presets: never renumber them.
enum class MonoMode : int
{
    poly = 0, // "Off (Poly)"
    lowestNote = 1, // plays the lowest held key
    highestNote = 2, // plays the highest held key
    // First-note priority: a new key sounds only while it is the only key held, and when a key is let go
    // the part returns to the earliest struck key still held.
    firstNote = 3,
    // Last-note priority: a new key always sounds, and when a key is let go the part returns to the latest
    // struck key still held.
    lastNote = 4,
};

constexpr int toInt (MonoMode mode) noexcept
{
    return static_cast<int> (mode);
}
