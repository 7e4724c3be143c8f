#pragma once

// A control of the drive effects that moves linearly towards its target: at the start of a block of `count`
// frames its per-frame step is the distance times 0.0008 (blocks up to 1250 frames) or over the whole block
// (longer blocks). The step is kept for the block, so the value may pass the target within it.
struct DriveControl
{
    float target = 0.0f;
    float value = 0.0f;
    float step = 0.0f;

    static float stepFactor (int count) noexcept { return count <= 1250 ? 0.0008f : 1.0f / static_cast<float> (count); }

    void beginBlock (float factor) noexcept { step = value != target ? (target - value) * factor : 0.0f; }
    void advance() noexcept { value += step; }
    void snap() noexcept
    {
        value = target;
        step = 0.0f;
    }
    // Takes 0 once it aims there and is within 1e-4 of it (a Mix that reached 0: the effect then steps aside
    // without a step in its output).
    void settleAtZero() noexcept
    {
        if (target == 0.0f && value < 1.0e-4f && value > -1.0e-4f)
            snap();
    }
};
