#include "engine/core/RebuildFade.h"

#include "platform/AddressWait.h"

#include <algorithm>

namespace
{
// An audio side that rendered no block for this long is taken as stopped: nothing to fade.
constexpr auto stoppedAfter = std::chrono::milliseconds (100);
// What the writer allows beyond the audio side's next block and the fade: a block's own processing time and
// the audio thread's wake-up.
constexpr auto allowance = std::chrono::milliseconds (3);
} // namespace

bool RebuildFade::renderedRecently() const noexcept
{
    const auto last = Clock::time_point (Clock::duration (lastBlock.load (std::memory_order_relaxed)));
    return Clock::now() - last < stoppedAfter;
}

void RebuildFade::requestFadeOut() noexcept
{
    if (requested.load (std::memory_order_acquire))
        return;
    fadedOut.store (0, std::memory_order_release);
    requested.store (true, std::memory_order_release);
}

void RebuildFade::begin (bool fade) noexcept
{
    if (depth++ > 0 || ! fade)
        return;

    requestFadeOut();
    if (! renderedRecently())
        return;
    // The block in flight (or the next one) fades out; blocks shorter than the fade take several in a row.
    const auto fadeTime = std::chrono::duration_cast<std::chrono::nanoseconds> (
        std::chrono::duration<float> (fadeSeconds));
    const auto limit = std::chrono::nanoseconds (lastBlockNanoseconds.load (std::memory_order_relaxed)) + fadeTime
                       + allowance;
    vantor::platform::waitWhileEqual (fadedOut, 0, limit);
}

void RebuildFade::finish() noexcept
{
    if (depth > 0 && --depth > 0)
        return;
    requested.store (false, std::memory_order_release);
    fadedOut.store (0, std::memory_order_release);
}

void RebuildFade::noteBlock (int numFrames, double samplePeriodSeconds) noexcept
{
    lastBlock.store (Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    const auto nanoseconds = static_cast<std::int64_t> (std::max (0, numFrames) * samplePeriodSeconds * 1.0e9);
    lastBlockNanoseconds.store (nanoseconds, std::memory_order_relaxed);
}

void RebuildFade::markFadedOut() noexcept
{
    // The writer sleeps on the word: wake it once, when the fade-out ends.
    if (fadedOut.exchange (1, std::memory_order_acq_rel) == 0)
        vantor::platform::wakeWaiters (fadedOut);
}

void RebuildFade::cut() noexcept
{
    gain = 0.0f;
    if (requested.load (std::memory_order_acquire))
        markFadedOut();
}

void RebuildFade::silentBlock() noexcept
{
    if (requested.load (std::memory_order_acquire))
        cut();
}

void RebuildFade::applyChange (float* const* channels, int numFrames, float step) noexcept
{
    float* const outputs[2] = { channels != nullptr ? channels[0] : nullptr, channels != nullptr ? channels[1] : nullptr };
    const bool out = requested.load (std::memory_order_acquire);
    const float target = out ? 0.0f : 1.0f;
    if (gain == target)
    {
        if (out)
        {
            // Faded out before this block began: the rebuild was not done in time.
            for (float* output : outputs)
                if (output != nullptr)
                    std::fill (output, output + numFrames, 0.0f);
            markFadedOut();
        }
        return;
    }

    // A fade-out ends on the block's last frame: when the usual step would reach 0 within the block, the
    // block's frames share the rest of the way.
    float change = out ? -step : step;
    if (out && numFrames > 0 && (float) numFrames * step >= gain)
        change = -gain / (float) numFrames;
    for (int i = 0; i < numFrames; ++i)
    {
        gain = std::clamp (gain + change, 0.0f, 1.0f);
        for (float* output : outputs)
            if (output != nullptr)
                output[i] *= gain;
    }
    if (out && gain <= 1.0e-6f)
    {
        gain = 0.0f;
        markFadedOut();
    }
}
