// The host's bypass switched on and off again under a held chord, through both built formats (VST2: effSetBypass;
// VST3: the bypass parameter of JUCE's client): the sound fades out and back in without a click, is silent while
// bypassed, and the chord plays on afterwards.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <iterator>

namespace vantor::test
{
namespace
{
class HostBypass : public BuiltPluginTest
{
};

TEST_P (HostBypass, FadesOutAndBackInWithoutAClick)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    constexpr int bypassOn = 94 * block, bypassOff = 156 * block; // about 0.5 s and 0.83 s in
    constexpr int total = bypassOff + (int) (0.4 * rate);
    constexpr int steadyLength = (int) (0.2 * rate);
    constexpr int fadeLength = (int) (0.02 * rate); // a fade of a few milliseconds lies within it

    plugin->prepare (rate, block, true);
    std::vector<TimedEvent> chord;
    for (const int key : { 36, 43, 48 })
        chord.push_back ({ 0, noteOn (key) });
    bool bypassAnswered = true;
    const auto out = renderBlocks (*plugin, total, fixedBlocks (block), chord,
                                   [&] (int start, int)
                                   {
                                       if (start == bypassOn || start == bypassOff)
                                           bypassAnswered &= plugin->setBypassed (start == bypassOn);
                                   });
    plugin->release();
    ASSERT_TRUE (bypassAnswered) << "the plug-in offers no bypass";
    ASSERT_EQ (out.size(), total);

    for (const auto* channel : { &out.left, &out.right })
    {
        const float* x = channel->data();
        const float steady = std::max (largestStep (x, bypassOn - steadyLength, bypassOn),
                                       largestStep (x, total - steadyLength, total));
        ASSERT_GT (steady, 0.0f) << "the chord does not sound";
        const float into = largestStep (x, bypassOn - 1, bypassOn + fadeLength);
        const float outOf = largestStep (x, bypassOff - 1, bypassOff + fadeLength);
        // A fade, not a cut: the sound goes on for a few milliseconds after the bypass began, then it is silent.
        const float* lastSound = std::find_if (std::make_reverse_iterator (x + bypassOff),
                                               std::make_reverse_iterator (x + bypassOn),
                                               [] (float v) { return v != 0.0f; })
                                     .base();
        const double fadeOutMs = 1000.0 * (double) (lastSound - (x + bypassOn)) / rate;
        std::cout << "[ MEASURE  ] largest step into the bypass " << decibels (into / steady) << " dB, out of it "
                  << decibels (outOf / steady) << " dB over the steady sound's; sound for " << fadeOutMs
                  << " ms after the bypass began\n";
        EXPECT_LE (into, 1.5f * steady) << "a click as the bypass starts";
        EXPECT_LE (outOf, 1.5f * steady) << "a click as the bypass ends";
        EXPECT_GE (fadeOutMs, 2.0) << "the bypass cuts the sound off instead of fading it out";
        EXPECT_LE (fadeOutMs, 1000.0 * fadeLength / rate) << "sound while bypassed";
    }
    EXPECT_GT (decibels (rmsOf (out.left.data() + bypassOff + fadeLength, total - bypassOff - fadeLength)), -40.0)
        << "the chord does not play on after the bypass";
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (HostBypass);
} // namespace
} // namespace vantor::test
