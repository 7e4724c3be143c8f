/*
 * Answers a constant module count of one, without any state.
 */
#pragma once

inline int moduleCount()
{
    return 1;
}
