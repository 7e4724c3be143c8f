// What is special to the early reflections and the overheads: reflections at the delays their sections give,
// the crossfade mix, and their texts.
#include "dsp/effects/reverbs/EarlyRefOverheads.h"
#include "tests/dsp/effects/ReverbMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace
{
// The impulse response (wet alone, Mix 1) of an effect with its input filters open.
template <typename Effect>
Frames wetImpulseResponse (std::vector<Setting> settings, float rate, int frames)
{
    Effect effect;
    settings.push_back ({ 0, 1.0f });
    settings.push_back ({ 3, 0.0f }); // no low cut
    settings.push_back ({ 4, 1.0f }); // the high filter wide open
    configure (effect, rate, settings);
    Frames response = impulse (frames, 0.5f, 0.5f);
    run (effect, response);
    return response;
}

// Whether channel `channel` has a clear reflection at frame `at`: a local peak of its magnitude within +-3
// frames (the input filter spreads it over a frame or two) that stands above `floor`.
bool reflectionAt (const Frames& frames, int channel, int at, float floor)
{
    float best = 0.0f;
    int bestAt = -1;
    for (int i = at - 3; i <= at + 3; ++i)
    {
        const float v = std::fabs (frames[2 * (std::size_t) i + (std::size_t) channel]);
        if (v > best)
        {
            best = v;
            bestAt = i;
        }
    }
    return best > floor && std::abs (bestAt - at) <= 1;
}
} // namespace

// The strongest reflection of each side passes every section it runs through by its delayed path: left at the
// sum of sections 1, 2, 3 and 5, right at sections 1 to 4; the spacing T = floor (0.025 rate Time^2) + 10.
TEST (EarlyReflections, ReflectionsAtTheirSectionDelays)
{
    struct Case
    {
        float time;
        int sections[5];
    };
    const Case cases[] = {
        { 0.5f, { 106, 80, 208, 285, 260 } }, // T = 285 at 44100 Hz
        { 1.0f, { 416, 313, 812, 1112, 1015 } }, // T = 1112
    };
    for (const auto& c : cases)
    {
        const Frames response = wetImpulseResponse<MorFX_EarlyRef> ({ { 2, c.time } }, 44100.0f, 8192);
        const int common = c.sections[0] + c.sections[1] + c.sections[2];
        EXPECT_TRUE (reflectionAt (response, 0, common + c.sections[4], 0.05f)) << c.time;
        EXPECT_TRUE (reflectionAt (response, 1, common + c.sections[3], 0.05f)) << c.time;
    }
}

// Each side of the overheads takes the outputs of both chains: reflections at the sums of the first three
// and of all four sections of each chain, and Room Size stretches them.
TEST (Overheads, ReflectionsAtTheirChainDelays)
{
    struct Case
    {
        float roomSize;
        int lengths[8];
    };
    const Case cases[] = {
        { 0.0f, { 285, 213, 153, 115, 69, 52, 35, 26 } },
        { 1.0f, { 285, 327, 367, 422, 391, 450, 486, 559 } },
    };
    for (const auto& c : cases)
    {
        MorFX_Overheads probe;
        configure (probe, 44100.0f, { { 6, c.roomSize } });
        takeChanges (probe);
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (probe.getSectionLength (s), c.lengths[s]) << c.roomSize << " section " << s;

        const Frames response = wetImpulseResponse<MorFX_Overheads> ({ { 5, 0.0f }, { 6, c.roomSize } }, 44100.0f, 8192);
        const int i = c.lengths[0] + c.lengths[1] + c.lengths[2], j = i + c.lengths[3];
        const int o = c.lengths[4] + c.lengths[5] + c.lengths[6], q = o + c.lengths[7];
        for (int at : { i, j, o, q })
            EXPECT_TRUE (reflectionAt (response, 0, at, 0.02f) || reflectionAt (response, 1, at, 0.02f))
                << c.roomSize << " at " << at;
    }
}

TEST (Ambience, MixCrossfadesDryAndWet)
{
    const float rate = 48000.0f;
    const Frames input = noise ((int) (0.2f * rate));
    MorFX_EarlyRef early;
    MorFX_Overheads overheads;
    for (MorFX* effect : { (MorFX*) &early, (MorFX*) &overheads })
    {
        configure (*effect, rate, { { 0, 0.0f } });
        Frames frames = input;
        run (*effect, frames);
        EXPECT_EQ (frames, input);
    }
}

TEST (Ambience, GainsNamesAndTexts)
{
    MorFX_EarlyRef early;
    MorFX_Overheads overheads;
    configure (early, 44100.0f, { { 2, 1.0f } });
    configure (overheads, 44100.0f, { { 5, 1.0f } });
    takeChanges (early);
    takeChanges (overheads);
    EXPECT_FLOAT_EQ (early.getSpacing(), 1112.0f);
    EXPECT_FLOAT_EQ (early.getSectionGain(), 0.5f);
    EXPECT_FLOAT_EQ (overheads.getSectionGain(), 0.6f);
    overheads.setParameter (5, 0.0f);
    takeChanges (overheads);
    EXPECT_FLOAT_EQ (overheads.getSectionGain(), 0.3f);

    EXPECT_EQ (name (early, -1), "Early Reflections");
    EXPECT_EQ (name (overheads, -1), "Overheads");
    EXPECT_EQ (name (overheads, 5), "Diffusion");
    EXPECT_EQ (name (overheads, 6), "Room Size");
    EXPECT_EQ (name (early, 4), "High EQ");
    EXPECT_EQ (display (early, 2, 1.0f), "250 ms");
    EXPECT_EQ (display (overheads, 2, 0.5f), "62 ms");
    EXPECT_FLOAT_EQ (early.parseParameterText (2, "250"), 1.0f);
    EXPECT_FLOAT_EQ (overheads.parseParameterText (2, "62.5"), 0.5f);
    EXPECT_FLOAT_EQ (overheads.parseParameterText (2, "x"), 0.0f);
}
