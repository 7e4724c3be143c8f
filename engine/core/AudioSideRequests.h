#pragma once

#include <atomic>
#include <cstdint>

// What other threads ask of the engine's audio side, which owns the state concerned and carries the requests
// out itself at its next block start or note starts: a seed for its random generator, the release of every
// note (a lowered polyphony), and a tempo that arrived while a writer held the render gate. The audio side
// asks every block: a flag is read before it is taken, so that a block with no request writes none of them.
class AudioSideRequests
{
public:
    struct Tempo
    {
        double bpm = 120.0, beatsPerSample = 0.0, songPosition = 0.0, reference = 0.0;
        int flags = 0;
    };

    // Any thread.
    void requestSeed (std::uint32_t seed) noexcept
    {
        seedValue.store (seed, std::memory_order_relaxed);
        seedWaits.store (true, std::memory_order_release);
    }
    void requestReleaseAll() noexcept { releaseAllWaits.store (true, std::memory_order_release); }
    void cancelReleaseAll() noexcept { releaseAllWaits.store (false, std::memory_order_relaxed); }

    // Audio side: true (and the seed) when a seed waits.
    bool takeSeed (std::uint32_t& seed) noexcept
    {
        if (! seedWaits.load (std::memory_order_relaxed) || ! seedWaits.exchange (false, std::memory_order_acquire))
            return false;
        seed = seedValue.load (std::memory_order_relaxed);
        return true;
    }
    bool takeReleaseAll() noexcept
    {
        return releaseAllWaits.load (std::memory_order_relaxed)
               && releaseAllWaits.exchange (false, std::memory_order_acq_rel);
    }

    // Audio thread only: a tempo waits for the next block that enters (the latest one wins).
    void parkTempo (const Tempo& tempo) noexcept
    {
        parkedTempo = tempo;
        tempoWaits = true;
    }
    bool takeTempo (Tempo& tempo) noexcept
    {
        if (! tempoWaits)
            return false;
        tempoWaits = false;
        tempo = parkedTempo;
        return true;
    }

private:
    std::atomic<bool> seedWaits { false };
    std::atomic<std::uint32_t> seedValue { 0 };
    std::atomic<bool> releaseAllWaits { false };
    bool tempoWaits = false;
    Tempo parkedTempo;
};
