/*
 * Maps an entry number to the property that holds that stage's value, so that callers can work
 * through the stages by number. The pointer refers to a member of this object and is valid only as
 * long as the object is.
 */
#include "ui/widgets/EnvelopeStageValues.h"

EnvelopeStageValues::FloatValue* EnvelopeStageValues::floatEntry (int entry) noexcept
{
    switch (entry)
    {
        case delayEntry: return &delay;
        case attackEntry: return &attack;
        case holdEntry: return &hold;
        case decay1Entry: return &decay1;
        case level1Entry: return &level1;
        case decayEntry: return &decay;
        case sustainEntry: return &sustain;
        case fadeEntry: return &fade;
        case releaseEntry: return &release;
        case pitchLevel1Entry: return &pitchLevel1;
        case pitchDelayEntry: return &pitchDelay;
        case pitchLevel2Entry: return &pitchLevel2;
        case pitchAttackEntry: return &pitchAttack;
        case pitchLevel3Entry: return &pitchLevel3;
        case pitchDecayEntry: return &pitchDecay;
        case pitchSustainEntry: return &pitchSustain;
        case pitchReleaseEntry: return &pitchRelease;
        case pitchLevel5Entry: return &pitchLevel5;
        case attackShapeEntry: return &attackShape;
        case decay1ShapeEntry: return &decay1Shape;
        case decayShapeEntry: return &decayShape;
        case releaseShapeEntry: return &releaseShape;
        // decayFromEndEntry ends here because its property holds a bool, as do entryCount and
        // negative numbers. Callers that loop over all entries therefore need a null check.
        default: return nullptr;
    }
}
