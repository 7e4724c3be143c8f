#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/drive/DriveControl.h"

#include <initializer_list>

// Base of the drive effects that step aside at a Mix of 0 (distortion, overdrive, waveshaper, degrader): Mix
// comes first and moves as a drive control; once it has settled at 0 the block passes untouched.
class DriveEffect : public MorFX
{
public:
    enum DriveParameter
    {
        mixParameter = 0,
    };

protected:
    using MorFX::MorFX;

    bool passesUntouched() const noexcept override { return mix.target == 0.0f && mix.value == 0.0f; }

    // Starts a block of `count` frames for `controls`: in a block that settles each takes its target at once,
    // then each takes its step for the block.
    void beginControls (int count, std::initializer_list<DriveControl*> controls) noexcept
    {
        const float f = DriveControl::stepFactor (count);
        for (auto* control : controls)
        {
            if (blockSettles)
                control->snap();
            control->beginBlock (f);
        }
    }

    DriveControl mix;
};
