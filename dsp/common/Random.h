#pragma once

#include <cstdint>

// The engine's pseudo-random generator: a 23-bit multiplicative generator (x * 48271, low 23 bits).
//
// Each RandomSource is one sequence. The free functions below draw from the calling thread's current source:
// the one a RandomSourceScope made current on that thread, or else the thread's own source. A processor owns
// one source, which each of its engines' audio sections makes current, so that its render depends neither on
// which host thread runs it nor on other instances drawing on the same thread. Only audio-side calls draw (setting a rate
// or a parameter draws nothing; an effect makes its first draws in its first block), so a bounce of the same
// input repeats bit for bit, noise included. A source that was never seeded seeds itself from the system
// random device at its first draw: a draw outside every scope is not repeatable.
class RandomSource
{
public:
    // The seed is forced odd so that the state can never reach the fixed point 0 (an even state whose low
    // 23 bits are zero would stay zero forever).
    void seed (std::uint32_t value) noexcept
    {
        state = (value & 0x7FFFFFu) | 1u;
        seeded = true;
    }

    // The next state, 0..8388607, as a float.
    float next() noexcept
    {
        if (! seeded)
            seedFromDevice();
        state = (state * 48271u) & 0x7FFFFFu;
        return static_cast<float> (state);
    }

private:
    void seedFromDevice() noexcept;

    std::uint32_t state = 1;
    bool seeded = false;
};

// Makes a source the calling thread's current one for the scope's lifetime (scopes nest: the previous one is
// current again afterwards). One thread-local write on entry and one on exit.
// Inline: every audio-side section makes one, and the set-up is two stores.
class RandomSourceScope
{
public:
    // The thread's slot is looked up once: each look-up of a thread's variable in a loaded module is a call.
    explicit RandomSourceScope (RandomSource& source) noexcept : slot (&current), previous (*slot) { *slot = &source; }
    ~RandomSourceScope() { *slot = previous; }

    RandomSourceScope (const RandomSourceScope&) = delete;
    RandomSourceScope& operator= (const RandomSourceScope&) = delete;

    // The calling thread's current source (null: the thread's own). Constant-initialised, so that a look-up
    // needs no initialisation guard.
    static inline constinit thread_local RandomSource* current = nullptr;

private:
    RandomSource** const slot;
    RandomSource* const previous;
};

// The next state of the calling thread's current source, 0..8388607, as a float.
float nextRandom();

// nextRandom scaled to [-1, 1) and [0, 1).
float randomBipolar();
float randomUnipolar();

// Seeds the calling thread's current source.
void seedRandom (std::uint32_t seed);
