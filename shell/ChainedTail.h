#pragma once

#include "dsp/common/OwnSoundTail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// How long a chain of stages rings after its input ends: the voices' release, then each effect section, each
// stage ringing on what the one before leaves it. A stage's tail is a time for a full-scale input to fall below a
// floor (dB, relative to that input). What reaches a stage at some level rings on in it from the moment it
// arrives, for as long as the stage takes to bring that level below the floor: the chain's sound has fallen below
// the floor once the last of its levels has. So a stage after one that falls faster adds little to it, and
// stages that fall together are not added up whole, as a sum of their tails would. A stage may also play a sound
// of its own (a noise at its own level), which goes on until its input falls below a gate and is then heard, and
// rung on by the stages after it, like anything else the stage passes on.
namespace chained_tail
{
// The levels worked over, in steps of stepDb from full scale down to headroomDb below the floor: a stage may lift
// what reaches it (an equaliser's boost, a low cut's edge, a reverb's build-up), so a level below the floor still
// counts.
inline constexpr double stepDb = 1.0;
inline constexpr double headroomDb = 24.0;
inline constexpr double deepestFloorDb = -120.0;
inline constexpr int levelCount = static_cast<int> (-deepestFloorDb / stepDb + headroomDb / stepDb) + 1;

// The level, among those worked over, that what reaches a stage has fallen to once it is below `gateDb`: the
// deepest one for a gate below them all (or none at all).
inline int levelBelowGate (double gateDb, int levels) noexcept
{
    const double steps = std::ceil (-gateDb / stepDb);
    if (! (steps < levels - 1))
        return levels - 1;
    return steps > 0.0 ? static_cast<int> (steps) : 0;
}

// `firstStage (levelDb)`: seconds until the first stage (which has no input of its own) stays below levelDb, or
// minus infinity for a level it never reaches;
// `stageTail (stage, floorDb)`: seconds until what stage 0 .. stages - 1 passes on of its input stays below
// floorDb after a full-scale input ends (infinity when it rings for ever);
// `ownSound (stage, floorDb)`: a sound of the stage's own, at a level of its own whatever reaches it (an
// OwnSoundTail, floorDb in dBFS): it plays on until what reaches the stage has fallen below its gate, and rings
// on from then. Never allocates.
template <typename FirstStage, typename StageTail, typename OwnSound>
double tailSeconds (int stages, double floorDb, FirstStage&& firstStage, StageTail&& stageTail, OwnSound&& ownSound) noexcept
{
    floorDb = std::clamp (floorDb, deepestFloorDb, 0.0);
    const int floorLevel = static_cast<int> (std::lround (-floorDb / stepDb));
    const int levels = std::min (levelCount, floorLevel + static_cast<int> (headroomDb / stepDb) + 1);
    // before[k]: the time until what reaches the next stage stays below -k * stepDb dB.
    std::array<double, levelCount> before {}, after {};
    for (int k = 0; k < levels; ++k)
        before[(std::size_t) k] = firstStage (-k * stepDb);
    // ring[d + levels - 1]: the stage's tail at a relative floor of d * stepDb (input at level x, floor at k:
    // d = x - k).
    std::array<double, 2 * levelCount> ring {};
    for (int stage = 0; stage < stages; ++stage)
    {
        for (int d = -(levels - 1); d <= levels - 1; ++d)
        {
            const double t = stageTail (stage, d * stepDb);
            ring[(std::size_t) (d + levels - 1)] = t > 0.0 || std::isnan (t) ? t : 0.0;
        }
        // A sound of the stage's own is longest above the deepest level: a stage without one above that has none.
        const bool ownSoundHeard = ownSound (stage, -(levels - 1) * stepDb).seconds > 0.0;
        for (int k = 0; k < levels; ++k)
        {
            // The stage passes its input on as it comes (the sections keep their dry sound); what lies between levels
            // x and x + 1 steps down arrives until before[x + 1], at most at level x, and rings on in the stage for
            // as long as the stage keeps that level above the floor.
            double latest = before[(std::size_t) k];
            for (int x = 0; x + 1 < levels; ++x)
                if (const double r = ring[(std::size_t) (x - k + levels - 1)]; r != 0.0)
                    latest = std::max (latest, before[(std::size_t) (x + 1)] + r);
            // The stage's own sound is above level k for as long as it says once what reaches the stage has fallen
            // below the gate: it stays at its own level until then, however quiet the input has grown.
            if (ownSoundHeard)
                if (const auto own = ownSound (stage, -k * stepDb); own.seconds > 0.0)
                    latest = std::max (latest, before[(std::size_t) levelBelowGate (own.gateDb, levels)] + own.seconds);
            after[(std::size_t) k] = latest;
        }
        before = after;
    }
    return std::max (0.0, before[(std::size_t) floorLevel]);
}

// A chain whose stages have no sound of their own.
template <typename FirstStage, typename StageTail>
double tailSeconds (int stages, double floorDb, FirstStage&& firstStage, StageTail&& stageTail) noexcept
{
    return tailSeconds (stages, floorDb, firstStage, stageTail, [] (int, double) noexcept { return OwnSoundTail {}; });
}
} // namespace chained_tail
