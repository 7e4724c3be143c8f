#pragma once

#include "dsp/effects/dynamics/DynamicsEffect.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/dynamics/LevelDetector.h"

// Noise gate with hysteresis and hold: a stereo-linked peak envelope re-arms a hold counter while above the
// threshold; the counter runs down only below 0.7 times the threshold, and the gain opens towards the output
// gain while it runs and closes towards the range's floor once it is out. Open and closed gains glide.
class MorFX_Gate final : public DynamicsEffect
{
public:
    enum Parameter
    {
        threshParameter = 2,
        rangeParameter = 3,
        attackParameter = 4,
        releaseParameter = 5,
    };

    MorFX_Gate();

    float getGain() const noexcept { return gain; }
    int getHoldFrames() const noexcept { return holdLength; }
    int getHoldCounter() const noexcept { return holdCounter; }
    float getThreshold() const noexcept { return threshold; }
    float getClosedGain() const noexcept { return closedGain; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { level.reset(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    LevelDetector level;
    float gain = 0.0f;
    int holdCounter = 0, holdLength = 2205;
    float openGain = 1.0f, closedGain = 0.0f, threshold = 0.1f, attack = 1.0f, release = 1.0f;
    ParameterGlide openNow, closedNow;
};
