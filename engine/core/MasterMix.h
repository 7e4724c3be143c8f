#pragma once

// The engine's master output stage: the pan law applied to the mix and the gliding master level that
// writes the host's channels.

struct PanLawGains
{
    float left;
    float right;
};

// e = 0.83 (p - p^2); right = (e + p) x gain, left = (1 - p + e) x gain (1.415 each at p = 0.5, gain 2).
PanLawGains masterPanLaw (float pan, float gain) noexcept;

class LevelGlide;

// Writes n frames of the interleaved mix into the channels at offset (null channels are skipped), each frame
// scaled by the gliding master level's next value.
void writeMasterOutput (const float* mix, int n, LevelGlide& level, float* left, float* right, int offset) noexcept;
