/*
 * Defines an engine whose only state is a part count, initially zero.
 */
#pragma once

struct Engine
{
    int parts = 0;
};
