#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/SwitchDip.h"

#include <array>
#include <vector>

// The non-linear (gated) reverb: the diffused input is summed over a fixed window by running-sum lines, so the
// reverb holds a dense, even level for the gate time and then stops abruptly. The window is a multiple of
// 2520 frames, which every shorter line divides exactly. A Time change restarts the reverb from silence (the
// reverb fades out and in around the restart).
class MorFX_NonLinRev final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        timeParameter = 2,
        lowEqParameter = 3,
        highEqParameter = 4,
    };

    MorFX_NonLinRev();

    int getGateUnits() const noexcept { return gateUnits; }
    // Lengths of the five lines in frames (line 0 is the plain delay of the whole window).
    std::array<int, 5> getLineLengths() const noexcept;

protected:
    bool isPrepared() const noexcept override { return ! (lines[4].empty() || diffuserBuffer.empty()); }
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void clearState() noexcept;
    // Puts the asked-for gate time in force.
    void takeTime() noexcept;
    std::array<int, 5> lineLengthsFor (int gate) const noexcept;

    bool resetPending = false;
    std::vector<float> diffuserBuffer;
    std::array<std::vector<float>, 5> lines;
    int diffuserLength = 0, lineLength = 0;
    int diffuserWrite = 0, lineWrite = 0;
    int gateUnits = 4;
    float highCoefficient = 1.0f, lowPass = 0.0f, lowCoefficient = 0.0f, highPass = 0.0f;
    float diffuserBase = 735.0f;
    float mix = 0.5f;
    std::array<int, 4> diffuserLengths {};
    int unitsInUse = 4;
    float baseInUse = 735.0f;
    SwitchDip restartDip;
    BlockRamp wetGain, dryGain;
    ParameterGlide highNow, lowNow;
};
