#include "engine/core/RebuildFade.h"

#include <algorithm>
#include <thread>

namespace
{
// An audio side that rendered no block for this long is taken as stopped: nothing to fade.
constexpr auto stoppedAfter = std::chrono::milliseconds (100);
// The longest wait for a fade-out: several blocks of the largest size, and a loaded machine.
constexpr auto longestWait = std::chrono::milliseconds (500);
// The rebuild should follow the fade-out's last block before the audio side's next block: the writer watches
// closely (yielding) for as long as blocks of usual sizes take, then polls.
constexpr auto closeWatch = std::chrono::milliseconds (25);
constexpr auto pollInterval = std::chrono::microseconds (100);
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
    fadedOut.store (false, std::memory_order_release);
    requested.store (true, std::memory_order_release);
}

void RebuildFade::begin (bool fade) noexcept
{
    if (depth++ > 0 || ! fade)
        return;

    requestFadeOut();
    const auto start = Clock::now();
    const auto deadline = start + longestWait;
    for (auto now = start; ! fadedOut.load (std::memory_order_acquire) && renderedRecently() && now < deadline;
         now = Clock::now())
    {
        if (now - start < closeWatch)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for (pollInterval);
    }
}

void RebuildFade::finish() noexcept
{
    if (depth > 0 && --depth > 0)
        return;
    requested.store (false, std::memory_order_release);
    fadedOut.store (false, std::memory_order_release);
}

void RebuildFade::apply (float* const* channels, int numFrames, float step) noexcept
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
            fadedOut.store (true, std::memory_order_release);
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
        fadedOut.store (true, std::memory_order_release);
    }
}
