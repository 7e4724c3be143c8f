#pragma once

#include <cstddef>

// One channel of a second-order filter whose coefficients glide toward their targets, 1 % of the way
// per sample, so that parameter changes never click. The filter runs in direct form I: its state is the
// last two inputs and outputs themselves, so moving coefficients never leave it holding values scaled for
// other coefficients (which would burst out as a transient). Once every coefficient is within a hair of its
// target the glide ends on the target exactly.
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

        const float y = current.b0 * x + current.b1 * x1 + current.b2 * x2 - current.a1 * y1 - current.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // The recursion with the coefficients in force and a copy of the state, for a loop that keeps both in
    // registers while nothing glides (`isGliding` is false); `store` hands the state back afterwards.
    struct Steady
    {
        Coefficients c;
        float x1, x2, y1, y2;

        float process (float x) noexcept
        {
            const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    Steady steady() const noexcept { return { current, x1, x2, y1, y2 }; }
    void store (const Steady& s) noexcept
    {
        x1 = s.x1;
        x2 = s.x2;
        y1 = s.y1;
        y2 = s.y2;
    }

    // Where the values `steady` copies stand, in its order, as bytes to copy from (and the state's to copy back
    // into): a loop that keeps several filters in vector lanes loads them at once.
    const unsigned char* steadyBytes() const noexcept
    {
        static_assert (offsetof (GlidingBiquad, x1) == offsetof (GlidingBiquad, current) + sizeof (Coefficients)
                       && offsetof (GlidingBiquad, y2) == offsetof (GlidingBiquad, x1) + 3 * sizeof (float));
        return reinterpret_cast<const unsigned char*> (this) + offsetof (GlidingBiquad, current);
    }
    unsigned char* steadyBytes() noexcept
    {
        return const_cast<unsigned char*> (static_cast<const GlidingBiquad*> (this)->steadyBytes());
    }

    // New targets; with `snap` the filter jumps to them with a cleared state.
    void setTargets (const Coefficients& c, bool snap) noexcept;
    void clearState() noexcept { x1 = x2 = y1 = y2 = 0.0f; }

    const Coefficients& getTargets() const noexcept { return target; }
    const Coefficients& getCurrent() const noexcept { return current; }
    bool isGliding() const noexcept { return gliding != 0; }

private:
    void glide() noexcept;

    Coefficients target, current;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    int gliding = 0;
};

// The design frequencies as shares of the rate: a frequency outside them is designed at the nearer one. From
// half the rate up the angle passes pi, its sine turns negative and the poles leave the unit circle (a fixed
// 6 kHz shelf at 11025 Hz); far below the rate the angle's cosine rounds to 1 in float and a pole sits on the
// circle (a 10 Hz high-pass at 384 kHz). At 192 kHz and below no design from 10 Hz up is moved.
inline constexpr float highestBiquadShare = 0.49f;
inline constexpr float lowestBiquadShare = 5.0e-5f;

// Audio-EQ-cookbook design at frequency f (Hz), linear gain G (A = sqrt G), quality Q and output gain K
// (applied to the numerator), normalised by a0; the result becomes the filter's targets.
void designBiquad (GlidingBiquad& filter, float frequency, float gain, float q, float outputGain, float sampleRate,
                   bool snap, int type) noexcept;

GlidingBiquad::Coefficients biquadCoefficients (float frequency, float gain, float q, float outputGain,
                                                float sampleRate, int type) noexcept;
