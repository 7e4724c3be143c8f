// The tail a host is told against how long the instrument really sounds, through each built binary: the default
// sound with the Delay or the Spring Reverb on at a few settings, a three-octave chord played hard, held and
// released, and the time from the release until the last sample above -90 dBFS. The tail covers it, and is not so
// much longer that a bounce carries long silence: at most half as long again, plus the half-second step the host
// is told in. The transport plays at 120 bpm, so the Delay's synced echoes follow the host's tempo.

#include "tests/host/PresetPortrait.h"
#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"
#include "tests/support/MessagePump.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string_view>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr double kQuiet = 3.1622777e-5; // -90 dBFS
constexpr double kHoldSeconds = 3.0;
constexpr double kLongestDecay = 60.0;
constexpr double kOverShare = 1.5, kReportStep = 0.5;
constexpr double kReleaseAlone = 1.0; // s: more than the default sound's release is told

struct Setting
{
    std::string_view name;
    float value;
};

struct DecayCase
{
    const char* what;
    std::vector<Setting> settings;
};

const DecayCase decayCases[] = {
    { "delay at its defaults (feedback 50 %)", { { "Delay", 1.0f } } },
    { "delay feedback 30 %", { { "Delay", 1.0f }, { "Del Feedback", 0.3f } } },
    { "delay 1/8, full mix, fullest peak, feedback 20 %",
      { { "Delay", 1.0f },
        { "Del Time", 3.0f / 19.0f },
        { "Del Mix", 1.0f },
        { "Del Reso Bell Gain", 1.0f },
        { "Del Feedback", 0.2f } } },
    { "spring reverb at its defaults", { { "Spring Reverb", 1.0f } } },
    { "spring reverb longest, full mix", { { "Spring Reverb", 1.0f }, { "Reverb Time", 1.0f }, { "Reverb Mix", 1.0f } } },
    { "delay into the reverb", { { "Delay", 1.0f }, { "Spring Reverb", 1.0f }, { "Reverb Time", 0.8f } } },
};

int indexOf (host::HostedPlugin& plugin, std::string_view name)
{
    for (int i = 0; i < plugin.numParameters(); ++i)
        if (plugin.parameterName (i) == juce::String (name.data(), name.size()))
            return i;
    return -1;
}

// Seconds from the release of a three-octave chord, played at velocity 127 and held, until the last sample above
// -90 dBFS.
double decayOfChord (SoundingInstance& p)
{
    std::vector<TimedEvent> on;
    for (const int note : threeOctaveChord)
        on.push_back ({ 0, noteOn (note, 127) });
    p.render (kHoldSeconds, on);
    std::vector<TimedEvent> off;
    for (const int note : threeOctaveChord)
        off.push_back ({ 0, noteOff (note) });
    const auto tail = p.render (kLongestDecay, off);
    int last = -1;
    for (int i = 0; i < tail.size(); ++i)
        if (std::abs (tail.left[(size_t) i]) > kQuiet || std::abs (tail.right[(size_t) i]) > kQuiet)
            last = i;
    return (last + 1) / p.sampleRate();
}

// Gives the instance the case's settings. They reach the sound with a block (VST3 hands them over with one): once
// the host reads a tail longer than the release alone, a fresh preparation starts the render quiet.
void playQuietWith (SoundingInstance& p, const DecayCase& c)
{
    for (const auto& setting : c.settings)
    {
        const int index = indexOf (*p, setting.name);
        ASSERT_GE (index, 0) << setting.name;
        p->setParameterValue (index, setting.value);
    }
    EXPECT_TRUE (pumpMessagesUntil (
        [&p]
        {
            p.render (0.02);
            return p->tailSeconds() > kReleaseAlone;
        }))
        << c.what;
    p->prepare (p.sampleRate(), p.maxBlock(), false);
}

class TailDecay : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (TailDecay, TheToldTailCoversTheDecayAndLittleMore)
{
    for (const auto& c : decayCases)
    {
        SoundingInstance p (GetParam(), 48000.0, 512);
        ASSERT_TRUE (p.isReady());
        ASSERT_NO_FATAL_FAILURE (playQuietWith (p, c));
        const double told = p->tailSeconds();
        const double heard = decayOfChord (p);
        std::cout << "[tail] " << c.what << ": heard " << heard << " s, told " << told << " s" << std::endl;
        EXPECT_GE (told, heard) << c.what;
        EXPECT_LE (told, kOverShare * heard + kReportStep) << c.what;
    }
}

// The Tinctor's crackle goes on at its own level while the chord's release is above the level that keeps it
// going, then rings on: the tail covers the latest of several bounces, each with other random draws. (How much
// longer the tail may be than most bounces is the presets' test's matter: the crackle's end is spread wide.)
const DecayCase crackleCases[] = {
    { "full vinyl noise and distortion",
      { { "Tinctor", 1.0f }, { "Tinctor Vinyl Noise", 1.0f }, { "Tinctor Vinyl Dist", 1.0f } } },
    { "half vinyl noise, no distortion", { { "Tinctor", 1.0f }, { "Tinctor Vinyl Noise", 0.5f } } },
    { "light vinyl noise, a medium release",
      { { "Tinctor", 1.0f }, { "Tinctor Vinyl Noise", 0.2f }, { "Tinctor Vinyl Dist", 0.1f }, { "Sustain Length", 0.3f } } },
};
constexpr int kCrackleBounces = 6;

TEST_P (TailDecay, TheToldTailCoversTheTinctorsCrackleInTheLatestOfSeveralBounces)
{
    for (const auto& c : crackleCases)
    {
        SoundingInstance p (GetParam(), 48000.0, 512);
        ASSERT_TRUE (p.isReady());
        ASSERT_NO_FATAL_FAILURE (playQuietWith (p, c));
        const double told = p->tailSeconds();
        double latest = 0.0;
        for (int bounce = 0; bounce < kCrackleBounces; ++bounce)
        {
            const double heard = decayOfChord (p);
            std::cout << "[tail] " << c.what << ": bounce " << bounce << " heard " << heard << " s" << std::endl;
            latest = std::max (latest, heard);
        }
        std::cout << "[tail] " << c.what << ": the latest of " << kCrackleBounces << " heard " << latest << " s, told "
                  << told << " s" << std::endl;
        EXPECT_GE (told, latest) << c.what;
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (TailDecay);
} // namespace
} // namespace vantor::test
