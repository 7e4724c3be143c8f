#pragma once

#include <atomic>
#include <chrono>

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

    // --- Writer (never the audio thread; one at a time, under the engine's structure lock) ---------------

    // A rebuild begins. With `fade`, asks the audio side to fade out and waits until it has, or until the
    // audio side has stopped rendering (no block for a while), or the wait's bound passed. Without a recent
    // block it does not wait; when the fade-out asked for with requestFadeOut has already ended it returns at
    // once. Nests: only the outermost begin and finish count.
    void begin (bool fade) noexcept;
    // Asks the audio side to fade out from its next block on, without waiting (a driver that renders the
    // fade itself and then rebuilds between two of its own blocks).
    void requestFadeOut() noexcept;
    // The rebuild is done (each begin has its finish): the audio side fades in from its next block.
    void finish() noexcept;

    // --- Audio side -------------------------------------------------------------------------------------

    // Every block, before rendering.
    void noteBlock() noexcept { lastBlock.store (Clock::now().time_since_epoch().count(), std::memory_order_relaxed); }
    // Scales the rendered frames; `step` is the gain change per frame. A fade-out that would end within the
    // block is stretched over the whole block, so it ends on the block's last frame.
    void apply (float* const* channels, int numFrames, float step) noexcept;
    // A block left silent: the next one fades in.
    void cut() noexcept { gain = 0.0f; }
    // True while the writer waits for, or works after, a completed fade-out: a block that may wait
    // (offline rendering, or a host running ahead of real time) waits for the rebuild instead of rendering
    // silence.
    bool isHeldForRebuild() const noexcept
    {
        return requested.load (std::memory_order_acquire) && fadedOut.load (std::memory_order_acquire);
    }
    bool isFadeOutRequested() const noexcept { return requested.load (std::memory_order_acquire); }
    float currentGain() const noexcept { return gain; }

private:
    bool renderedRecently() const noexcept;

    std::atomic<bool> requested { false };
    std::atomic<bool> fadedOut { false };
    std::atomic<Clock::rep> lastBlock { 0 };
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
