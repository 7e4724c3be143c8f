/*
 * Carries a voice count, initially zero, which voicesOf in Voice.h reads.
 */
#pragma once

struct Morrow
{
    int voices = 0;
};
