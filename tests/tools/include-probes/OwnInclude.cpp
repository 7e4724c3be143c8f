// Compiled with the include roots of the lowest DSP library only: its own headers are found.
#include "dsp/common/Random.h"

float probe()
{
    return randomUnipolar();
}
