// The three phasers: the notches of the 14-section cascade, dry passage and the settled DC level.
#include "ModuleTestSupport.h"

#include <cmath>
#include <complex>
#include <string>

using namespace vantor::test;

namespace
{
// Magnitude response (dB) of the left channel of "Phaser Sync" with its LFO held at a phase, from an
// impulse response of `frames` frames, at `bins` evenly spaced frequencies below Nyquist.
std::vector<double> heldPhaserResponse (float phase, std::size_t frames, int bins)
{
    ModuleInstance instance (moduleNamed ("Phaser Sync"));
    instance.sync()->divisionPhase[9] = phase;
    std::vector<float> response = impulse (frames, 1.0f, 0.0f);
    for (std::size_t b = 0; b < response.size(); b += moduleBlockFloats)
        instance.process (response.data() + b);
    const std::vector<float> left = channelOf (response, 0);
    std::vector<double> db (static_cast<std::size_t> (bins));
    for (int f = 0; f < bins; ++f)
    {
        std::complex<double> sum = 0.0;
        const double w = M_PI * (f + 0.5) / bins;
        for (std::size_t i = 0; i < left.size(); ++i)
            sum += static_cast<double> (left[i]) * std::polar (1.0, -w * static_cast<double> (i));
        db[static_cast<std::size_t> (f)] = 20.0 * std::log10 (std::abs (sum) + 1.0e-12);
    }
    return db;
}

TEST (Phasers, FourteenSectionsCarveSevenNotches)
{
    // Triangle phase 0 reads 0: coefficient 0.59; phase 0.125 about 0.5: 0.79; phase 0.75 about -1: 0.19.
    for (const float phase : { 0.0f, 0.125f, 0.75f })
    {
        const std::vector<double> db = heldPhaserResponse (phase, 8192, 2048);
        int notches = 0;
        for (std::size_t i = 1; i + 1 < db.size(); ++i)
            if (db[i] < db[i - 1] && db[i] <= db[i + 1] && db[i] < -20.0)
                ++notches;
        EXPECT_EQ (notches, 7) << phase;
    }
}

TEST (Phasers, DryWetZeroPassesTheInputExactly)
{
    for (const char* name : { "Phaser 1", "Phaser 2", "Phaser Sync" })
    {
        ModuleInstance instance (moduleNamed (name));
        instance.set (0, 0);
        const std::vector<float> in = sineInput (4096, 440.0, 0.7f);
        const std::vector<float> out = renderModule (instance, in);
        for (std::size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ (out[i], in[i]) << name << " " << i;
    }
}

TEST (Phasers, DirectCurrentSettlesAtTheSumOfDryAndCascade)
{
    for (const char* name : { "Phaser 2", "Phaser Sync" })
    {
        ModuleInstance instance (moduleNamed (name));
        instance.set (0, 60);
        instance.set (1, std::string (name) == "Phaser 2" ? 0 : 14); // the slowest sweep
        const std::vector<float> out = renderModule (instance, std::vector<float> (2 * 44032, 0.25f));
        const float expected = 0.707f * 2.0f * 0.25f * 0.6f + 0.25f * 0.4f;
        // The moving coefficient keeps stirring the section states a little.
        EXPECT_NEAR (out[out.size() - 2], expected, 5.0e-3f) << name;
        EXPECT_NEAR (out[out.size() - 1], expected, 5.0e-3f) << name;
    }
}
} // namespace
