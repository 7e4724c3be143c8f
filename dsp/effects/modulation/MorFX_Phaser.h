#pragma once

#include "dsp/effects/modulation/SweptEffect.h"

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
