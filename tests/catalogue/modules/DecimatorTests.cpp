// "Decimator" and "SP1200 ring": the hold's steps, the bit truncation and the dry/wet mix.
#include "ModuleTestSupport.h"

#include "catalogue/modules/Decimators.h"

#include <climits>

using namespace vantor::test;

namespace
{
// A slow ramp in both channels, so that every held value names the frame it was taken from.
std::vector<float> rampInput (std::size_t frames)
{
    std::vector<float> v (2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[2 * i] = v[2 * i + 1] = 0.9f * static_cast<float> (i) / static_cast<float> (frames);
    return v;
}

// A saw rising 0.015 a frame, steeper than the 8-bit grid of 1/128.
std::vector<float> sawInput (std::size_t frames)
{
    std::vector<float> v (2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[2 * i] = v[2 * i + 1] = 0.015f * static_cast<float> (i % 64);
    return v;
}

int heldValueChanges (const std::vector<float>& out)
{
    int changes = 0;
    for (std::size_t i = 2; i < out.size(); i += 2)
        changes += out[i] != out[i - 2] ? 1 : 0;
    return changes;
}

TEST (Decimator, WithoutDecimationTheFirstFrameHoldsZeroAndTheRestFollowTheInput)
{
    ModuleInstance instance (moduleNamed ("Decimator"));
    const std::vector<float> in = sineInput (256, 440.0, 0.5f);
    std::vector<float> shifted = in;
    shifted[0] = shifted[1] = 0.7f;
    const std::vector<float> out = renderModule (instance, shifted);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[1], 0.0f);
    for (std::size_t i = 2; i < in.size(); ++i)
        ASSERT_NEAR (out[i], in[i], 1.0e-9f) << i; // 32 bits: truncation below 2^-31
}

TEST (Decimator, FullDecimationTakesANewValueEvery625Frames)
{
    ModuleInstance instance (moduleNamed ("Decimator"));
    instance.set (1, 100);
    const std::size_t frames = 64 * 200; // 12800 frames: 20 holds at 0.0016 per frame
    const std::vector<float> out = renderModule (instance, rampInput (frames));
    EXPECT_NEAR (heldValueChanges (out), 20, 1);
    // Between the holds the output stays exactly where it was.
    EXPECT_EQ (out[2 * 100], out[2 * 600]);
}

TEST (Decimator, EachHoldMovesTheHeldValueTowardTheInputByThePartOfTheStepPastTheHoldInstant)
{
    // Step 0.6^4 = 0.1296 (Decim 50): when the phase passes 1, the held value becomes (1 - f) old + f input with
    // f = (phase - 1) / step, so it lands between the old held value and the current input.
    ModuleInstance instance (moduleNamed ("Decimator"));
    instance.set (1, 50);
    const std::vector<float> in = rampInput (1024);
    const std::vector<float> out = renderModule (instance, in);
    int holds = 0;
    for (std::size_t i = 1; i < 1024; ++i)
        if (out[2 * i] != out[2 * i - 2])
        {
            ++holds;
            ASSERT_GT (out[2 * i], out[2 * i - 2]) << i;
            ASSERT_LE (out[2 * i], in[2 * i] + 1.0e-6f) << i;
        }
    EXPECT_NEAR (holds, 1024 * 0.1296, 2);
}

struct TruncationCase
{
    int bits;
    float input;
    float expected;
};

TEST (Decimator, BitReductionTruncatesTowardZero)
{
    const TruncationCase cases[] = {
        { 4, 0.3f, 0.25f },   { 4, -0.3f, -0.25f }, { 4, 0.1f, 0.0f },  { 8, 0.3f, 38.0f / 128.0f },
        { 16, -0.5f, -0.5f }, { 32, 0.25f, 0.25f }, { 32, 1.0f, 1.0f }, { 32, 1.5f, 1.0f },
        { 32, -1.0f, -1.0f }, { 32, -1.5f, -1.0f }, // out of the word's range: full scale on the value's own side
    };
    for (const TruncationCase& c : cases)
    {
        ModuleInstance instance (moduleNamed ("Decimator"));
        instance.set (2, c.bits);
        std::vector<float> in (2 * 64, c.input);
        const std::vector<float> out = renderModule (instance, in);
        EXPECT_EQ (out[2 * 10], c.expected) << c.bits << " bits, " << c.input;
        EXPECT_EQ (out[2 * 10 + 1], c.expected) << c.bits << " bits, " << c.input;
    }
}

TEST (Decimator, QuantiserScaleAndWordTruncationStayDefined)
{
    EXPECT_EQ (decimatorQuantiserScale (32), -2147483648.0f);
    EXPECT_EQ (decimatorQuantiserScale (31), 1073741824.0f);
    EXPECT_EQ (decimatorQuantiserScale (4), 8.0f);
    EXPECT_EQ (decimatorQuantiserScale (INT_MAX), -2147483648.0f);
    EXPECT_EQ (decimatorQuantiserScale (INT_MIN), 1.0f);

    EXPECT_EQ (truncateToWord (-3.7f), -3);
    EXPECT_EQ (truncateToWord (2147483648.0f), INT_MAX);
    EXPECT_EQ (truncateToWord (3.0e9f), INT_MAX);
    EXPECT_EQ (truncateToWord (INFINITY), INT_MAX);
    EXPECT_EQ (truncateToWord (-2147483648.0f), INT_MIN);
    EXPECT_EQ (truncateToWord (-3.0e9f), INT_MIN);
    EXPECT_EQ (truncateToWord (-INFINITY), INT_MIN);
    EXPECT_EQ (truncateToWord (NAN), 0);
    EXPECT_EQ (truncateToWord (2147483520.0f), 2147483520);
}

TEST (Decimator, DryWetZeroPassesTheInputExactlyWhileTheHoldRuns)
{
    for (const char* name : { "Decimator", "SP1200 ring" })
    {
        ModuleInstance instance (moduleNamed (name));
        instance.set (0, 0);
        const std::vector<float> in = sineInput (1024, 300.0, 0.8f);
        EXPECT_EQ (renderModule (instance, in), in) << name;
    }
    // The hold kept running: back at full wet, the next frame already follows the input (right after a
    // reset it would still hold 0).
    ModuleInstance instance (moduleNamed ("Decimator"));
    instance.set (0, 0);
    std::vector<float> block (128, 0.25f);
    instance.process (block.data());
    instance.set (0, 100);
    std::vector<float> next (128, 0.25f);
    instance.process (next.data());
    EXPECT_EQ (next[0], 0.25f);
}

TEST (Decimator, Sp1200RingDefaultsHoldAtItsStepWithEightBits)
{
    // Step 0.952^4 = 0.82139: about 841 new values in 1024 frames, each a multiple of 1/128, mixed 92 % wet.
    ModuleInstance counting (moduleNamed ("SP1200 ring"));
    counting.set (0, 100);
    counting.set (2, 32);
    EXPECT_NEAR (heldValueChanges (renderModule (counting, sawInput (1024))), 1024 * 0.82139, 6);

    ModuleInstance instance (moduleNamed ("SP1200 ring"));
    instance.set (0, 100);
    const std::vector<float> out = renderModule (instance, sawInput (1024));
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ (out[i] * 128.0f, std::trunc (out[i] * 128.0f)) << i;

    ModuleInstance mixed (moduleNamed ("SP1200 ring"));
    const std::vector<float> steady (2 * 256, 0.5f);
    const std::vector<float> settled = renderModule (mixed, steady);
    EXPECT_FLOAT_EQ (settled.back(), 0.92f * 0.5f + 0.08f * 0.5f);
}
} // namespace
