// The distortions and the transient shaper: what each module adds to the catalogue battery.
#include "ModuleTestSupport.h"

#include "catalogue/modules/ShapingCurves.h"

#include <algorithm>
#include <cmath>

using namespace vantor::test;

namespace
{
const char* const shapers[] = { "Transient Shaper",     "Distortion Fuzz",   "Distortion Amp",
                                "Distortion Overdrive", "Distortion Custom", "Distortion Grimey" };

TEST (DistortionModules, DryWetZeroPassesTheInputExactly)
{
    for (const char* name : shapers)
    {
        ModuleInstance instance (moduleNamed (name));
        instance.set (0, 0);
        const std::vector<float> in = sineInput (4096, 220.0, 0.9f);
        const std::vector<float> out = renderModule (instance, in);
        for (std::size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ (out[i], in[i]) << name << " " << i;
    }
}

float peakOf (const std::vector<float>& v, std::size_t fromFrame = 0)
{
    float peak = 0.0f;
    for (std::size_t i = 2 * fromFrame; i < v.size(); ++i)
        peak = std::max (peak, std::abs (v[i]));
    return peak;
}

TEST (DistortionModules, HotInputStaysWithinEachClipCurve)
{
    const std::vector<float> hot = sineInput (8192, 110.0, 20.0f);
    {
        // Twice clipped (about +-0.9505), then "Output" 0.375.
        ModuleInstance fuzz (moduleNamed ("Distortion Fuzz"));
        EXPECT_LE (peakOf (renderModule (fuzz, hot)), 0.9506f * 0.375f);
    }
    {
        // Whatever the transient gain, the wet sample is clipped last: about 0.95 plus 0.0001 of the excess.
        ModuleInstance shaper (moduleNamed ("Transient Shaper"));
        shaper.set (1, 100);
        shaper.set (2, 100);
        EXPECT_LE (peakOf (renderModule (shaper, sineInput (8192, 110.0, 2.0f))), 0.97f);
    }
}

TEST (DistortionModules, FuzzWithEveryBandSilentLeavesOnlyTheDryShare)
{
    ModuleInstance instance (moduleNamed ("Distortion Fuzz"));
    for (int band = 4; band < 8; ++band)
        instance.set (band, 0);
    instance.set (0, 40);
    const std::vector<float> in = sineInput (2048, 300.0, 0.5f);
    const std::vector<float> out = renderModule (instance, in);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR (out[i], 0.6f * in[i], 1.0e-6f) << i;
}

TEST (DistortionModules, TransientShaperAttackLiftsTheOnsetOfABurst)
{
    // Bursts of a 1 kHz tone, 50 ms on, 150 ms off.
    std::vector<float> in = sineInput (44100, 1000.0, 0.2f);
    for (std::size_t i = 0; i < 44100; ++i)
        if ((i % 8820) >= 2205)
            in[2 * i] = in[2 * i + 1] = 0.0f;
    double onset[2] = {};
    for (const int attack : { 0, 100 })
    {
        ModuleInstance instance (moduleNamed ("Transient Shaper"));
        instance.set (1, attack);
        instance.set (2, 0);
        instance.set (3, 100);
        const std::vector<float> out = renderModule (instance, in);
        // The first 5 ms of the fourth burst, against the same stretch of the input.
        const std::size_t start = 3 * 8820;
        double energy = 0.0;
        for (std::size_t i = start; i < start + 220; ++i)
            energy += static_cast<double> (out[2 * i]) * out[2 * i];
        onset[attack == 100 ? 1 : 0] = energy;
    }
    EXPECT_GT (10.0 * std::log10 (onset[1] / onset[0]), 3.0);
}

TEST (DistortionModules, TransientShaperLinksBothChannels)
{
    // A burst on the left raises the right channel's steady tone as much as the left's own.
    std::vector<float> in = sineInput (8192, 500.0, 0.05f);
    for (std::size_t i = 4096; i < 4096 + 441; ++i)
        in[2 * i] = 0.5f * static_cast<float> (std::sin (2.0 * M_PI * 500.0 * static_cast<double> (i) / 44100.0));
    ModuleInstance instance (moduleNamed ("Transient Shaper"));
    instance.set (2, 0);
    const std::vector<float> out = renderModule (instance, in);
    ModuleInstance quiet (moduleNamed ("Transient Shaper"));
    quiet.set (2, 0);
    std::vector<float> steady = sineInput (8192, 500.0, 0.05f);
    const std::vector<float> reference = renderModule (quiet, steady);
    EXPECT_GT (peakOf (std::vector<float> (out.begin() + 2 * 4096 + 1, out.begin() + 2 * 4600)),
               1.2f * peakOf (std::vector<float> (reference.begin() + 2 * 4096 + 1, reference.begin() + 2 * 4600)));
}

TEST (DistortionModules, OverdriveWetLevelSagsWithTheDryLevel)
{
    // "Drive" 0 keeps the clipper gentle; compare the wet level of a quiet and a loud tone relative to the input.
    double relative[2] = {};
    for (const float amplitude : { 0.05f, 0.4f })
    {
        ModuleInstance instance (moduleNamed ("Distortion Overdrive"));
        instance.set (1, 0);
        const std::vector<float> in = sineInput (8192, 1500.0, amplitude);
        const std::vector<float> out = renderModule (instance, in);
        relative[amplitude > 0.1f ? 1 : 0] = gainDb (in, out, 4096);
    }
    EXPECT_LT (relative[1], relative[0] - 1.0);
}
} // namespace

namespace
{
TEST (DistortionModules, CustomSoftnessDefaultsClampToTheirMinimum)
{
    ModuleInstance instance (moduleNamed ("Distortion Custom"));
    EXPECT_EQ (instance.get (4), 2);
    EXPECT_EQ (instance.get (6), 2);
    const auto* params = reinterpret_cast<const float*> (static_cast<const char*> (instance.state()) + 760);
    EXPECT_FLOAT_EQ (params[24 + 4], 0.05f); // working "+Soft"
    EXPECT_FLOAT_EQ (params[24 + 6], 0.05f); // working "-Soft"
}

// Peak of the wet output (DryWet 100, "Output" 100) for a hot mono tone of either polarity.
std::pair<float, float> wetExtremes (ModuleInstance& instance)
{
    const std::vector<float> out = renderModule (instance, sineInput (8192, 200.0, 1.0f));
    float high = 0.0f;
    float low = 0.0f;
    for (std::size_t i = 2 * 4096; i < out.size(); ++i)
    {
        high = std::max (high, out[i]);
        low = std::min (low, out[i]);
    }
    return { high, low };
}

// The clipped square-like wave rings by the same amount on both sides after the oversampling low-pass, so
// its offset shows the two thresholds' difference and its swing stays near their sum.
void expectClippedAt (float high, float low, float positiveThreshold, float negativeThreshold)
{
    EXPECT_NEAR (high + low, positiveThreshold - negativeThreshold, 0.02f);
    EXPECT_GT (high - low, positiveThreshold + negativeThreshold);
    EXPECT_LT (high - low, 1.6f * (positiveThreshold + negativeThreshold));
}

TEST (DistortionModules, KneeClippersLimitEachPolarityAtItsOwnThreshold)
{
    {
        ModuleInstance custom (moduleNamed ("Distortion Custom"));
        custom.set (11, 100);
        custom.set (5, 40); // "+Clip" 0.4
        custom.set (7, 10); // "-Clip" 0.1
        const auto [high, low] = wetExtremes (custom);
        expectClippedAt (high, low, 0.4f, 0.1f);
    }
    {
        // "Grime" 99: positive threshold 0.5, negative 0.302.
        ModuleInstance grimey (moduleNamed ("Distortion Grimey"));
        grimey.set (6, 100);
        grimey.set (2, 99);
        grimey.set (4, 100); // the window wide open
        const auto [high, low] = wetExtremes (grimey);
        expectClippedAt (high, low, 0.5f, 0.302f);
    }
}
} // namespace

namespace
{
// A sine through a module for `seconds`; the largest output magnitude over the last `lastSeconds`.
float playSine (ModuleInstance& instance, double seconds, double lastSeconds, std::size_t& frame)
{
    const std::size_t frames = static_cast<std::size_t> (seconds * 44100.0) / moduleBlockFrames * moduleBlockFrames;
    const std::size_t measured = static_cast<std::size_t> (lastSeconds * 44100.0);
    float peak = 0.0f;
    ModuleBlock block;
    for (std::size_t start = 0; start < frames; start += moduleBlockFrames)
    {
        for (int n = 0; n < moduleBlockFrames; ++n)
        {
            const float x = 0.5f
                            * static_cast<float> (
                                std::sin (2.0 * M_PI * 110.0 * static_cast<double> (frame + n) / 44100.0));
            block[2 * n] = block[2 * n + 1] = x;
        }
        frame += moduleBlockFrames;
        instance.process (block.data());
        if (start + measured >= frames)
            peak = std::max (peak, blockPeak (block));
    }
    return peak;
}
} // namespace

// A Tone step moves the tone high-pass between 0.04 Hz and 600 Hz at once; after seconds of a low tone it
// used to let the filter's stored integral burst out. Now the output after the step stays within the
// levels the module plays at either setting.
TEST (DistortionModules, ToneStepsPlayNoBurst)
{
    for (const char* name : { "Distortion Amp", "Distortion Overdrive" })
        for (const auto& [from, to] : { std::pair { 0, 100 }, std::pair { 100, 0 } })
        {
            SCOPED_TRACE (std::string (name) + " Tone " + std::to_string (from) + " -> " + std::to_string (to));
            ModuleInstance instance (moduleNamed (name));
            instance.set (2, from);
            instance.snap();
            std::size_t frame = 0;
            const float before = playSine (instance, 4.0, 1.0, frame);
            instance.set (2, to);
            const float step = playSine (instance, 0.5, 0.5, frame);
            const float after = playSine (instance, 2.0, 1.0, frame);
            EXPECT_LE (step, 1.5f * std::max (before, after));
        }
}
