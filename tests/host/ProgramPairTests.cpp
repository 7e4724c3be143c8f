// Every ordered pair of the factory programs, switched by the host under a held chord in an offline bounce, through
// both built formats. The switch is heard as the new program, not as a click: the largest sample step at the
// switch stays within 3 dB of the larger of the two programs' steady steps (each program's own, with the same
// chord held from the start), and the held chord never falls to digital silence, except where the new program
// allows fewer voices than the old one and the engine lets every voice go.

#include "tests/host/HostModes.h"
#include "tests/support/AudioMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

// The names of this file keep to a namespace of their own: the suite's unity build joins it with other tables.
namespace vantor::test::program_pairs
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int requestBlock = 94; // about 0.5 s in: the held chord stands at its level
constexpr int request = requestBlock * block;
constexpr int steadyLength = (int) (0.2 * rate); // the steady stretch before the switch
// Where a click of the switch would be: the block of the request and the crossing of the sections switched after
// it. Later the held keys go over into the new program, at its own pace (its voices' attacks and releases).
constexpr int crossing = (int) (0.015 * rate);
constexpr int total = request + (int) (0.2 * rate);
constexpr double clickMarginDb = 3.0;

const std::array chordKeys { 36, 43, 48, 55, 64, 72 };

struct PairCase
{
    BuiltFormat format;
    int from; // switched from this program to every other one
};

std::string pairCaseName (const ::testing::TestParamInfo<PairCase>& info)
{
    return std::string (info.param.format == BuiltFormat::vst3 ? "VST3" : "VST2") + "_From"
           + std::to_string (info.param.from);
}

// The chord held from the start under program `from`; at the request the host chooses `to` (none when negative).
StereoRender renderPrograms (BuiltFormat format, int from, int to)
{
    auto p = loadBuiltPlugin (format);
    if (p == nullptr)
        return {};
    p->selectProgram (from);
    prepareAsHost (*p, HostMode::offline, format, rate, block);
    std::vector<TimedEvent> chord;
    for (const int key : chordKeys)
        chord.push_back ({ 0, noteOn (key, 100) });
    auto out = renderOnAudioThread (*p, HostMode::offline, format, rate, total, fixedBlocks (block), chord,
                                    [&] (int start, int)
                                    {
                                        if (to >= 0 && start == request)
                                            p->selectProgram (to);
                                    });
    p->release();
    return out;
}

// Each program's largest steady step per channel (the chord held from the start, just before the request).
const std::array<float, 2>& steadyStepOf (BuiltFormat format, int program)
{
    static std::map<std::pair<BuiltFormat, int>, std::array<float, 2>> cache;
    const auto key = std::pair (format, program);
    auto found = cache.find (key);
    if (found == cache.end())
    {
        const auto own = renderPrograms (format, program, -1);
        std::array<float, 2> steps {};
        if (own.size() == total)
            steps = { largestStep (own.left.data(), request - steadyLength, request),
                      largestStep (own.right.data(), request - steadyLength, request) };
        found = cache.emplace (key, steps).first;
    }
    return found->second;
}

// The voices each program allows, as its "Sample Poly" row shows them (VST2 shows a program's values as soon as it
// is selected; both formats list the same programs).
const std::vector<float>& polyphonyValues()
{
    static const std::vector<float> values = []
    {
        std::vector<float> v;
        auto probe = loadBuiltPlugin (BuiltFormat::vst2);
        if (probe == nullptr)
            return v;
        const int row = probe->findParameter ("Sample Poly");
        for (int program = 0; program < probe->numPrograms(); ++program)
        {
            probe->selectProgram (program);
            v.push_back (row >= 0 ? probe->parameterValue (row) : 0.0f);
        }
        return v;
    }();
    return values;
}

class ProgramPairs : public ::testing::TestWithParam<PairCase>
{
};

TEST_P (ProgramPairs, EverySwitchUnderAHeldChordIsHeardWithoutAClickOrASilence)
{
    const auto& c = GetParam();
    const auto& poly = polyphonyValues();
    ASSERT_GT ((int) poly.size(), c.from) << "the built plug-in lists fewer programs than the table";
    const auto& fromSteady = steadyStepOf (c.format, c.from);
    ASSERT_GT (std::min (fromSteady[0], fromSteady[1]), 0.0f) << "program " << c.from << " does not sound";

    for (int to = 0; to < (int) poly.size(); ++to)
    {
        if (to == c.from)
            continue;
        SCOPED_TRACE ("program " + std::to_string (c.from) + " -> " + std::to_string (to));
        const auto& toSteady = steadyStepOf (c.format, to);
        const auto switched = renderPrograms (c.format, c.from, to);
        ASSERT_EQ (switched.size(), total);

        double worstDb = -300.0;
        for (int channel = 0; channel < 2; ++channel)
        {
            const float* x = (channel == 0 ? switched.left : switched.right).data();
            const float steady = std::max (fromSteady[(size_t) channel], toSteady[(size_t) channel]);
            const float step = largestStep (x, request, request + crossing);
            worstDb = std::max (worstDb, decibels (step / std::max (steady, 1.0e-9f)));
        }
        std::cout << "[ MEASURE  ] " << c.from << " -> " << to << ": largest step at the switch " << worstDb
                  << " dB over the steadier program's\n";
        EXPECT_LT (worstDb, clickMarginDb) << "a click at the switch";

        // The engine lets every voice go where the new program allows fewer voices than the old one.
        const bool voicesReleased = poly[(size_t) to] < poly[(size_t) c.from];
        const int gap = longestDigitalSilence (switched, request);
        if (! voicesReleased)
        {
            EXPECT_LE (gap, 1) << "frames of digital silence in a row while keys are held";
        }
    }
}

std::vector<PairCase> pairCases()
{
    std::vector<PairCase> cases;
    constexpr int factoryPrograms = 20;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (int from = 0; from < factoryPrograms; ++from)
            cases.push_back ({ format, from });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Programs, ProgramPairs, ::testing::ValuesIn (pairCases()), pairCaseName);
} // namespace
} // namespace vantor::test::program_pairs
