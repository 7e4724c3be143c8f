/*
 * Weighs a voice's level by its state and caps the result at 1.
 */
#include "dsp/common/VoiceLoudness.h"

#include <algorithm>

float voiceLoudnessContribution (int voiceState, float level, float weight, int keyState)
{
    switch (voiceState)
    {
        case 3: return 0.0f;
        case 2: return level * 0.1f * weight;
        case 1: return level * 0.5f * weight;
        // With level 0.4 and weight 0.5, a held key gives 0.5, otherwise 0.1.
        default: return keyState != 0 ? weight : level * 0.5f * weight;
    }
}

float voiceLoudnessEstimate (float contribution)
{
    return std::min (1.0f, contribution);
}
