#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// A short fade of the engine's output around a rebuild (a patch load while notes sound): the writer asks
// the audio side to fade out and waits until it has, rebuilds with the render gate closed, then lets the
// audio side fade in again. The fade-out ends exactly at the end of a block, never part way through one, so
// the rebuild can fall between two blocks without a stretch of digital silence. Blocks that meet the
// closed gate are silent anyway, so the audio side also fades in after any block it could not render.
// Lock-free; the audio side never waits.
class RebuildFade
{
public:
    using Clock = std::chrono::steady_clock;

    // How long the output takes to fade out (or in) once asked, at any rate.
    static constexpr float fadeSeconds = 0.005f;

    // --- Writer (never the audio thread; one at a time, under the engine's structure lock) ---------------

    // A rebuild begins. With `fade`, asks the audio side to fade out and sleeps until it has (the audio side
    // wakes it), for no longer than the audio side's last block, the fade and a small allowance: a host that
    // is late or stopped costs the writer no more than that, and the rebuild then meets a block at the closed
    // gate, which is silent. Without a recent block it does not wait; when the fade-out asked for with
    // requestFadeOut has already ended it returns at once. Nests: only the outermost begin and finish count.
    void begin (bool fade) noexcept;
    // Asks the audio side to fade out from its next block on, without waiting (a driver that renders the
    // fade itself and then rebuilds between two of its own blocks).
    void requestFadeOut() noexcept;
    // The rebuild is done (each begin has its finish): the audio side fades in from its next block.
    void finish() noexcept;

    // --- Audio side -------------------------------------------------------------------------------------

    // Every block, before rendering: its length in frames and the time of one frame.
    void noteBlock (int numFrames, double samplePeriodSeconds) noexcept;
    // Scales the rendered frames; `step` is the gain change per frame. A fade-out that would end within the
    // block is stretched over the whole block, so it ends on the block's last frame.
    void apply (float* const* channels, int numFrames, float step) noexcept
    {
        // Nearly every block finds the fade at rest (full gain, no fade-out asked) and leaves the frames as
        // they are: that answer needs no call.
        if (gain == 1.0f && ! requested.load (std::memory_order_acquire))
            return;
        applyChange (channels, numFrames, step);
    }
    // A block left silent: the next one fades in, and a fade-out asked for is done.
    void cut() noexcept;
    // A block whose output is silent for a reason of the driver's own (a bypassed block, or an engine not yet
    // prepared): a fade-out asked for is done and the next block fades in; otherwise nothing changes.
    void silentBlock() noexcept;
    // True while the writer waits for, or works after, a completed fade-out: a block that may wait
    // (offline rendering, or a host running ahead of real time) waits for the rebuild instead of rendering
    // silence.
    bool isHeldForRebuild() const noexcept
    {
        return requested.load (std::memory_order_acquire) && fadedOut.load (std::memory_order_acquire) != 0;
    }
    bool isFadeOutRequested() const noexcept { return requested.load (std::memory_order_acquire); }
    float currentGain() const noexcept { return gain; }

private:
    void applyChange (float* const* channels, int numFrames, float step) noexcept;
    bool renderedRecently() const noexcept;
    void markFadedOut() noexcept;

    std::atomic<bool> requested { false };
    std::atomic<std::uint32_t> fadedOut { 0 }; // 1 once the fade-out asked for is done; the writer waits on it
    std::atomic<Clock::rep> lastBlock { 0 };
    std::atomic<std::int64_t> lastBlockNanoseconds { 0 }; // the length of the audio side's last block
    int depth = 0; // writer: nesting of begin and finish
    float gain = 1.0f; // audio side
};

// Fades the audio side out (when `fade`) for the lifetime of the scope; declared before the scope that
// closes the render gate, it lets the audio side fade in only once the gate is open again.
class ScopedRebuildFade
{
public:
    ScopedRebuildFade (RebuildFade& f, bool fade) noexcept : rebuildFade (f) { rebuildFade.begin (fade); }
    ~ScopedRebuildFade() { rebuildFade.finish(); }

    ScopedRebuildFade (const ScopedRebuildFade&) = delete;
    ScopedRebuildFade& operator= (const ScopedRebuildFade&) = delete;

private:
    RebuildFade& rebuildFade;
};
