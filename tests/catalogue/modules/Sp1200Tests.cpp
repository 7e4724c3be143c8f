// "SP1200": the sample shaper, the start from silence, the input shelf and the hold inside the frame.
#include "ModuleTestSupport.h"

#include "catalogue/modules/Sp1200.h"

#include <cstring>
#include <memory>

using namespace vantor::test;

namespace
{
// Checks the shaping function directly against exact values, then drives the whole module through
// its descriptor for what a block shows: silence in the first frame, identical state after a
// repeated init, bass level and output grid. The exact cases and the grid test rest on the same
// step of 16/32767. Each test builds its own instances, so no state passes between tests.
struct ShapeCase
{
    float input;
    float expected;
};

TEST (Sp1200, ShapeSampleClipsAndKeepsTwelveBits)
{
    // Values fall to the multiple of 16 at or below them: 0.5 * 32767 = 16383.5 gives 16368, while
    // -0.0001 gives -3.3 and lands on -16, not 0.
    const ShapeCase cases[] = {
        { 0.5f, 16368.0f / 32767.0f },
        { 2.0f, 31120.0f / 32767.0f },
        { 0.0001f, 0.0f },
        { -0.0001f, -16.0f / 32767.0f },
        { 5.0e-17f, 0.0f },
        { 0.0f, 0.0f },
        { 100.0f, 31456.0f / 32767.0f },
        { -0.5f, -16384.0f / 32767.0f },
    };
    for (const ShapeCase& c : cases)
        EXPECT_EQ (sp1200ShapeSample (c.input), c.expected) << c.input;
}

TEST (Sp1200, FirstFrameAfterResetIsSilentWhateverTheInput)
{
    ModuleInstance instance (moduleNamed ("SP1200"));
    std::vector<float> block (moduleBlockFloats, 0.8f);
    instance.process (block.data());
    EXPECT_EQ (block[0], 0.0f);
    EXPECT_EQ (block[1], 0.0f);

    // The block of 0.8 has left signal in the state, so this part fails if reset keeps it.
    instance.reset();
    std::vector<float> again (moduleBlockFloats, -0.6f);
    instance.process (again.data());
    EXPECT_EQ (again[0], 0.0f);
    EXPECT_EQ (again[1], 0.0f);
}

TEST (Sp1200, InitTwiceLeavesTheSameStateAsOnce)
{
    const EffectModuleDescriptor& d = moduleNamed ("SP1200");
    const auto size = static_cast<std::size_t> (d.stateSize);
    ModuleInstance once (d);
    ModuleInstance twice (d);
    d.init (twice.state());
    // A bytewise comparison includes any padding, so both states must match there too.
    EXPECT_EQ (std::memcmp (once.state(), twice.state(), size), 0);
}

TEST (Sp1200, TheInputShelfLowersTheBassByAbout3Db)
{
    const auto levelAt = [] (double hertz)
    {
        ModuleInstance instance (moduleNamed ("SP1200"));
        // At 44.1 kHz, 4410 frames hold whole cycles of all three tones: 1, 40 and 100.
        const std::vector<float> in = sineInput (22016, hertz, 0.25f);
        return gainDb (in, renderModule (instance, in), 4410);
    };
    // The kernel's shelf turns over gently: -3 dB well below 170 Hz, flat from a few hundred hertz on.
    EXPECT_NEAR (levelAt (10.0), -3.1, 0.3);
    EXPECT_NEAR (levelAt (400.0), 0.0, 0.5);
    EXPECT_NEAR (levelAt (1000.0), 0.0, 0.5);
}

TEST (Sp1200, OutputStaysOnTheTwelveBitGrid)
{
    ModuleInstance instance (moduleNamed ("SP1200"));
    const std::vector<float> out = renderModule (instance, sineInput (1024, 3000.0, 0.7f));
    for (float y : out)
    {
        // Undoes the scaling, so 16368/32767 becomes 1023; the tolerance absorbs float rounding.
        const float steps = y * 32767.0f / 16.0f;
        ASSERT_NEAR (steps, std::round (steps), 1.0e-3f) << y;
    }
}
} // namespace
