#pragma once

#include "dsp/common/SyncDivisions.h"

struct SyncDivision
{
    char name[7]; // six characters padded with blanks, plus the NUL
    float factor;
};

extern const SyncDivision syncDivisionTable[syncDivisionCount];
