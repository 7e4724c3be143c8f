#pragma once

#include "platform/UnforkedPages.h"

#include <array>
#include <cstddef>
#include <cstdint>

class MorFX;

// Effect parts switched on or off while the engine plays (a section switch, a program change): rather than jump
// between a part's input and its effect's output, the part keeps running its effect and crosses between the two
// over a few milliseconds. A part seen for the first time since `prepare`, or holding another effect than when it
// was last seen, takes its state at once. A part that has crossed to its input alone no longer runs its effect, and
// turned on again its effect starts from silence, as a newly prepared one: what it heard before is forgotten (its
// lines are cleared a little in every sub-block while the part stays off, and what is left at once when it comes
// back sooner). `prepare` runs with no render in flight; the rest is the audio side's.
class EffectSwitchFades
{
public:
    static constexpr int partLimit = 64;
    // How long a crossing takes.
    static constexpr float fadeSeconds = 0.01f;
    // How many values of its effect's lines a part that stays off clears per frame of a sub-block: a section's
    // longest line (4 s of stereo frames) is clear about 16 ms of playing after the crossing, at any rate.
    static constexpr std::size_t clearedPerFrame = 512;

    // Room for sub-blocks of up to `maxFrames` frames and the crossing's step at the rate; every part is
    // forgotten.
    void prepare (float sampleRate, int maxFrames);

    // What a part's settings now say: its effect (null: none) and whether it is switched on.
    void follow (int part, MorFX* effect, bool on) noexcept;

    // The parts whose sound is crossing now (bit k: part k).
    std::uint64_t crossingParts() const noexcept { return crossing; }
    // The parts that are off and whose effect's lines are not yet all clear (bit k: part k).
    std::uint64_t partsClearing() const noexcept { return clearing; }
    // Clears the next stretch of the lines of each part in partsClearing, for a sub-block of `n` frames.
    void clearWhileOff (int n) noexcept;

    // One crossing part over `n` interleaved stereo frames, in place: its effect processes them and the result
    // is blended with what came in, by the crossing's gain moving frame by frame. The crossing ends once the
    // gain has reached the switch's side.
    void process (int part, float* frames, int n, double position, bool* silent) noexcept;

private:
    struct Part
    {
        MorFX* effect = nullptr;
        float gain = 0.0f; // 0: the input alone, 1: the effect's output alone
        bool on = false;
        bool known = false;
    };

    std::array<Part, partLimit> parts {};
    std::uint64_t crossing = 0;
    // Parts that are off since their effect last ran: its lines are being cleared (`clearing`), and it is to
    // restart before it runs again (`restartDue`).
    std::uint64_t clearing = 0, restartDue = 0;
    // A part has reached its input alone: its effect stops and is forgotten.
    void stopped (std::uint64_t bit) noexcept
    {
        clearing |= bit;
        restartDue |= bit;
    }
    float step = 1.0f;
    vantor::platform::UnforkedVector<float> input; // the block as it came in, while a part crosses
};
