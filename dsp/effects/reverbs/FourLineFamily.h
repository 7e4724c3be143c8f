#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/SwitchDip.h"
#include "dsp/effects/reverbs/FourLineCore.h"

#include <array>
#include <vector>

// The four-line reverbs on FourLineCore, in the order of their effect ids: the compact reverb and DiVade. Each is
// defined in its own source file.

// The compact reverb: the mono sum of the input, band-limited, diffused through four lattice all-pass
// sections and fed into four recirculating delay lines mixed back by sums and differences; left and right
// take different line combinations. Time, Low EQ and High EQ.
class MorFX_Reverb final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        timeParameter = 2,
        lowEqParameter = 3,
        highEqParameter = 4,
    };

    // The engine's send-effect program type: the effect then drops its dry signal.
    static constexpr int sendEffectTag = 7;

    MorFX_Reverb();

    float getLoopGain() const noexcept { return loopGain; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return core.isPrepared(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeLengths() noexcept;

    FourLineCore core;
    float highCoefficient = 0.0f, lowCoefficient = 0.0f;
    float shortLength = 2297.0f, mainLength = 6760.0f;
    float loopGain = 0.535f;
    float mix = 0.5f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, a4 = 0.0f;
    std::array<int, 4> diffuserLengths {}, tapLengths {};
    BlockRamp wetGain, dryGain;
    ParameterGlide loopGainNow, highNow, lowNow;
};

// The larger four-line reverb: a pre-delay and a diffuser of three lattice all-pass sections before four
// recirculating lines, each a plain delay followed by an all-pass, mixed back by sums and differences with
// damping in two of them. Time, Pre Delay, HF Damping, Low EQ, High EQ, ER Length, Diffusion and Size. New
// lengths (Pre Delay, ER Length, Size) fade the reverb out, start it again empty and fade it in.
class MorFX_DiVade final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        timeParameter = 2,
        preDelayParameter = 3,
        hfDampingParameter = 4,
        lowEqParameter = 5,
        highEqParameter = 6,
        erLengthParameter = 7,
        diffusionParameter = 8,
        sizeParameter = 9,
    };

    // The engine's send-effect program type: the effect then drops its dry signal.
    static constexpr int sendEffectTag = 7;

    MorFX_DiVade();

    float getLoopGain() const noexcept { return loopGain; }
    int getLineLength (int line) const noexcept { return wanted.lineLengths[static_cast<std::size_t> (line & 3)]; }
    int getAllPassPoint (int line) const noexcept { return wanted.allPassPoints[static_cast<std::size_t> (line & 3)]; }
    int getPreDelayFrames() const noexcept { return wanted.preDelayFrames; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return core.isPrepared(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeLengths() noexcept;

    FourLineCore core;
    float shortLength = 2297.0f, mainLength = 6760.0f;
    float loopGain = 0.535f, lineAllPassGain = 0.45f;
    float mix = 0.5f;
    float y1 = 0.0f, y2 = 0.0f, y3 = 0.0f, y4 = 0.0f;
    float highCoefficient = 0.0f, lowCoefficient = 0.0f, dampingCoefficient = 0.0f;
    float d1 = 0.0f, d2 = 0.0f;
    float diffusionGain = 0.0f;
    // Where the pre-delay, the diffuser's sections and the lines' all-pass points lie in the buffers.
    struct Geometry
    {
        int preDelayFrames = 0;
        std::array<int, 3> diffuserLengths {};
        std::array<int, 4> lineLengths {}, allPassPoints {};
        bool operator== (const Geometry&) const = default;
    };
    Geometry wanted, inUse; // what the settings ask for, and what the reverb runs
    SwitchDip geometryDip;
    BlockRamp wetGain, dryGain;
    ParameterGlide loopGainNow, lineAllPassNow, diffusionNow, highNow, lowNow, dampingNow;
};
