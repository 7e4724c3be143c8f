#pragma once

// The modes of the two global LFOs (lfo1Mode and lfo2Mode, int(4.9 v)): when an LFO restarts and whether
// it follows the tempo. The values are stored in presets: never renumber them.
enum class GlobalLfoMode : int
{
    off = 0,
    firstNote = 1, // restarts with a note that starts alone
    eachNote = 2, // restarts with every note
    tempoAndNote = 3, // follows the tempo, restarts with notes
    tempoAndBeat = 4, // follows the tempo, restarts with the song position
};

constexpr int toInt (GlobalLfoMode mode) noexcept
{
    return static_cast<int> (mode);
}

// True for the modes whose rate follows the tempo.
constexpr bool followsTempo (int mode) noexcept
{
    return mode >= toInt (GlobalLfoMode::tempoAndNote);
}
