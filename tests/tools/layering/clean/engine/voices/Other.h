/*
 * Supplies the constant voice count that Voice.h beside it doubles.
 */
#pragma once

inline int otherVoices()
{
    return 4;
}
