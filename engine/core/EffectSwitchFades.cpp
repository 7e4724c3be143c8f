/*
 * Crosses a part between its input and its effect's output when it is switched, with one bit per
 * part in three masks. follow records the switch and sets the crossing bit, process moves the gain
 * and drops that bit at the end, and clearWhileOff works through parts that ended off. prepare
 * sizes the input copy that process needs.
 */
#include "engine/core/EffectSwitchFades.h"

#include "dsp/effects/MorFX.h"

#include <algorithm>
#include <bit>

void EffectSwitchFades::prepare (float sampleRate, int maxFrames)
{
    // At 44100 Hz the fade is 441 frames, so the gain moves by 1/441 per frame; the lower limit of
    // 1 keeps the step from exceeding a full switch.
    step = 1.0f / std::max (1.0f, fadeSeconds * sampleRate);
    input.assign (2 * static_cast<std::size_t> (std::max (maxFrames, 0)), 0.0f);
    parts = {};
    crossing = clearing = restartDue = 0;
}

void EffectSwitchFades::follow (int part, MorFX* effect, bool on) noexcept
{
    if (part < 0 || part >= partLimit)
        return;
    Part& p = parts[static_cast<std::size_t> (part)];
    const std::uint64_t bit = std::uint64_t { 1 } << part;
    if (! p.known || p.effect != effect || effect == nullptr)
    {
        // The pending bits belonged to the effect held before, so they go with it.
        p = { effect, on ? 1.0f : 0.0f, on, true };
        crossing &= ~bit;
        clearing &= ~bit;
        restartDue &= ~bit;
        return;
    }
    if (p.on == on)
        return;
    p.on = on;
    // The gain is left alone, so a switch reversed halfway turns back from where it stands.
    crossing |= bit;
    // Back on after its effect stopped: the effect starts afresh (one still crossing out keeps what it plays).
    if (on && (restartDue & bit) != 0)
    {
        p.effect->restart();
        clearing &= ~bit;
        restartDue &= ~bit;
    }
}

void EffectSwitchFades::clearWhileOff (int n) noexcept
{
    // The budget applies to each part separately: 32 frames allow 16384 values per part.
    const std::size_t budget = clearedPerFrame * static_cast<std::size_t> (std::max (n, 0));
    for (std::uint64_t due = clearing; due != 0; due &= due - 1)
    {
        const int part = std::countr_zero (due);
        MorFX* effect = parts[static_cast<std::size_t> (part)].effect;
        if (effect == nullptr || effect->clearLinesAhead (budget))
            clearing &= ~(std::uint64_t { 1 } << part);
    }
}

void EffectSwitchFades::process (int part, float* frames, int n, double position, bool* silent) noexcept
{
    Part& p = parts[static_cast<std::size_t> (part)];
    const std::uint64_t bit = std::uint64_t { 1 } << part;
    const float target = p.on ? 1.0f : 0.0f;
    const auto samples = 2 * static_cast<std::size_t> (std::max (n, 0));
    if (p.effect == nullptr || samples > input.size())
    {
        // Nothing to cross with (no room for the block): the switch takes effect at once.
        p.gain = target;
        crossing &= ~bit;
        if (p.on && p.effect != nullptr)
            p.effect->process (frames, n, position, silent);
        else if (p.effect != nullptr)
            stopped (bit);
        return;
    }

    // The effect overwrites frames in place, so the dry signal must be saved first.
    std::copy (frames, frames + samples, input.begin());
    p.effect->process (frames, n, position, silent);
    float gain = p.gain;
    for (std::size_t i = 0; i < samples; i += 2)
    {
        // Clamping lands the gain on exactly 0 or 1, which the equality test after the loop relies
        // on.
        gain = p.on ? std::min (1.0f, gain + step) : std::max (0.0f, gain - step);
        frames[i] = input[i] + gain * (frames[i] - input[i]);
        frames[i + 1] = input[i + 1] + gain * (frames[i + 1] - input[i + 1]);
    }
    p.gain = gain;
    if (gain == target)
    {
        crossing &= ~bit;
        if (! p.on)
            stopped (bit);
    }
}
