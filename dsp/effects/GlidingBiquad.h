#pragma once

// One channel of a second-order filter whose coefficients glide toward their targets, 1 % of the way
// per sample, so that parameter changes never click.
class GlidingBiquad
{
public:
    enum Type : int
    {
        peaking = 0,
        lowShelf = 1,
        highShelf = 2,
        lowPass = 3,
        highPass = 4, // and any other type
    };

    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    float process (float x) noexcept
    {
        if (gliding)
            glide();

        const float w = x - current.a1 * w1 - current.a2 * w2;
        const float y = current.b0 * w + current.b1 * w1 + current.b2 * w2;
        w2 = w1;
        w1 = w;
        return y;
    }

    // New targets; with `snap` the filter jumps to them with a cleared state.
    void setTargets (const Coefficients& c, bool snap) noexcept;
    void clearState() noexcept { w1 = w2 = 0.0f; }

    const Coefficients& getTargets() const noexcept { return target; }
    const Coefficients& getCurrent() const noexcept { return current; }
    bool isGliding() const noexcept { return gliding != 0; }

private:
    void glide() noexcept;

    Coefficients target, current;
    float w1 = 0.0f, w2 = 0.0f;
    int gliding = 0;
};

// Audio-EQ-cookbook design at frequency f (Hz), linear gain G (A = sqrt G), quality Q and output gain K
// (applied to the numerator), normalised by a0; the result becomes the filter's targets.
void designBiquad (GlidingBiquad& filter, float frequency, float gain, float q, float outputGain, float sampleRate,
                   bool snap, int type) noexcept;

GlidingBiquad::Coefficients biquadCoefficients (float frequency, float gain, float q, float outputGain,
                                                float sampleRate, int type) noexcept;
