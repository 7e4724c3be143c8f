#pragma once

#include <limits>

// The part of an effect's tail that does not follow the level of what it is played: a sound of its own (a
// record's crackle and rumble), at its own level whatever reaches it. It plays on for as long as the effect's
// input rises above `gateDb` (dBFS) and, from when the input has stayed below that, stays above the floor it was
// asked about for `seconds`. No such sound above that floor: `seconds` 0.
struct OwnSoundTail
{
    double gateDb = -std::numeric_limits<double>::infinity();
    double seconds = 0.0;
};
