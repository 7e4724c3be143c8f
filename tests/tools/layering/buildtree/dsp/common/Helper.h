/*
 * Doubles an integer through an inline function that needs no other header.
 */
#pragma once

inline int twice (int x)
{
    return 2 * x;
}
