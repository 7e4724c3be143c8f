#pragma once

#include "dsp/effects/ChainHandover.h"
#include "dsp/effects/modulation/SweptEffect.h"

// The phasers, in the order of their effect ids: the phaser (with the Bi-Phaser that runs two of its chains)
// and the deep phaser. Each is defined in its own source file.

// All-pass phasers. `MorFX_Phaser`: per channel four first-order all-pass stages with feedback, their
// coefficient swept by the square of a rising sawtooth (a parabola, 1 at the ends of each cycle and 0 in its
// middle), the right channel's sweep offset by the Stereo phase. `MorFX_BiPhaser` runs the phaser's mix through
// a second chain of four stages on the same coefficient. Coefficient targets are recomputed every 32 frames and
// reached by a straight glide.
class MorFX_Phaser : public SweptEffect
{
public:
    enum Parameter
    {
        feedbackIndex = 4,
        stereoIndex = 5,
        centreIndex = 6,
    };

    static constexpr int controlStep = 32;
    static constexpr int stages = 4;

    MorFX_Phaser();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getCentre() const noexcept { return centre; }
    float getSweep() const noexcept { return sweep; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;
    // Start of a block: the gains' ramps; false when the block passes untouched.
    void beginBlock (int count);
    void controlUpdate() noexcept;

    struct Channel
    {
        float coefficient = 0.0f, increment = 0.0f;
        float state[stages] = {};
        float second[stages] = {}; // the bi-phaser's second chain
        float feedbackSample = 0.0f;
    };

    // One block through the swept chains; `out` makes each output sample (defined with the renders).
    template <typename Output>
    void sweepChains (float* frames, int count, Output&& out) noexcept;

    Channel channels[2];
    int countdown = 1;
    float phase = 0.0f;
    float sweep = 0.0f, centre = 0.0f, feedback = 0.0f, offset = 1.0f;
    // What the sweep, the right channel's phase offset and the loop play: they follow the cooked values with a
    // 50 ms time constant (the sweep and offset per control step, the feedback per frame), so that a step of them
    // does not click. The offset moves the right sweep along its parabola, whose ends meet, so a glide across the
    // wrap stays smooth.
    float sweepNow = 0.0f, centreNow = 0.0f, offsetNow = 1.0f, feedbackNow = 0.0f;
    float stepFollower = 1.0f, frameFollower = 1.0f;
};

class MorFX_BiPhaser final : public MorFX_Phaser
{
public:
    void getParameterName (int index, char* text, std::size_t capacity) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
};

// A first-order all-pass stage (a + z^-1) / (1 + a z^-1) on state s.
inline float allPassStage (float x, float a, float& s) noexcept
{
    const float y = a * x + s;
    s = x - a * y;
    return y;
}

// All-pass coefficients are held inside (-1, 1), where the stage is stable: the sweep laws leave that range
// at low rates and under a loud envelope.
inline float stableCoefficient (float a) noexcept
{
    return a > 0.999f ? 0.999f : (a < -0.999f ? -0.999f : (a == a ? a : 0.0f));
}

// The deep phaser: the mono sum, less its fed-back output, runs through twelve all-pass stages; the left side
// hears the twelfth, the right side one further stage on the eleventh with its own coefficient, swept half a
// cycle away. The input's envelope bends the left sweep toward one end or the other (Env Mod).
class MorFX_DeepPhaser final : public SweptEffect
{
public:
    enum Parameter
    {
        feedbackIndex = 4,
        centreIndex = 5,
        envModIndex = 6,
        envRateIndex = 7,
    };

    static constexpr int controlStep = 32;
    static constexpr int stages = 12;

    MorFX_DeepPhaser();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    // The twelve stages, the right side's extra stage and the loop at one setting of Env Mod.
    struct Chain
    {
        float state[stages] = {};
        float rightState = 0.0f;
        float feedbackSample = 0.0f;
        float coefficientLeft = 0.0f, coefficientRight = 0.0f, incrementLeft = 0.0f, incrementRight = 0.0f;
        // The Env Mod the chain plays follows its setting with a 50 ms time constant, so that small changes (an
        // automated sweep) glide.
        float envMod = 0.0f, envModTarget = 0.0f;
        bool settle = false; // takes its coefficients at once on its first control step
    };

    void controlUpdate() noexcept;
    void steer (Chain& chain, float w, float rightTarget) noexcept;
    // One frame of the mono sum `x` through `chain`: the left output in `left`, the right in `right`.
    void runChain (Chain& chain, float x, float& left, float& right) noexcept;

    Chain chains[2];
    int live = 0;
    // The envelope's bend is exponential in Env Mod: a glide of Env Mod across its middle sweeps all twelve
    // stages through the band within a few milliseconds, which bends the pitch of what passes. A new Env Mod is
    // instead taken by the second chain, and the output handed over to it.
    ChainHandover handover;
    float envelopeSum = 0.0f, envelope = 0.0f;
    int countdown = 1;
    float phase = 0.0f;
    float sweep = 0.0f, centre = 0.0f, feedback = 0.0f, envMod = 0.0f, envRate = 0.0f;
    float upperLimit = 0.45f;
    // What the sweep and the loop play: they follow the cooked values with a 50 ms time constant.
    float sweepNow = 0.0f, centreNow = 0.0f, feedbackNow = 0.0f;
    float stepFollower = 1.0f, frameFollower = 1.0f;
};
