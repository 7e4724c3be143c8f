#pragma once

// The engine's master output stage: the pan law applied to the mix and the smoothed master level that
// writes the host's channels.

struct PanLawGains
{
    float left;
    float right;
};

// e = 0.83 (p - p^2); right = (e + p) x gain, left = (1 - p + e) x gain (1.415 each at p = 0.5, gain 2).
PanLawGains masterPanLaw (float pan, float gain) noexcept;

// Writes n frames of the interleaved mix into the channels at offset (null channels are skipped): per
// frame the level moves toward the target by `coefficient` of the distance and scales both sides. The
// level snaps to the target when it ends within 1e-6 of it. Returns the new level.
float writeMasterOutput (const float* mix, int n, float level, float target, float coefficient, float* left,
                         float* right, int offset) noexcept;
