#pragma once

#include "engine/parts/AudioBlockClock.h"

#include <atomic>
#include <cstdint>
#include <memory>

class MorFX;

// Insert effects that parts replaced while the audio thread may still be inside them. Any thread hands
// one over (lock-free); the message thread's tick deletes each once every audio block that began before
// its replacement has ended.
class RetiredEffects
{
public:
    explicit RetiredEffects (const AudioBlockClock& clock) noexcept : clock (clock) {}
    ~RetiredEffects();

    RetiredEffects (const RetiredEffects&) = delete;
    RetiredEffects& operator= (const RetiredEffects&) = delete;

    // Any thread, right after the replacement was published.
    void retire (std::unique_ptr<MorFX> effect);

    // Message thread: deletes the effects the audio side has moved past; returns how many wait still.
    int dispose();

private:
    struct Node
    {
        Node* next = nullptr;
        std::uint64_t ticket = 0;
        std::unique_ptr<MorFX> effect;
    };

    const AudioBlockClock& clock;
    std::atomic<Node*> incoming { nullptr };
    Node* waiting = nullptr; // consumer only
};
