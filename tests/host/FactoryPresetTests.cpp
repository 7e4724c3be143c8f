// The factory presets through each built binary: the host's program list is the factory set, and every
// preset loads through the host's program call, holds the values of its table row and, played hard, keeps
// clear of full scale, fades and falls silent after the release, and sounds unlike every other preset,
// the instrument's default (the first preset, which every new instance plays) among them.

#include "tests/host/PresetPortrait.h"
#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"
#include "tests/support/MessagePump.h"
#include "tools/factory-presets/FactoryPresetTable.h"
#include "tools/vantor-host/Vst3HostedPlugin.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>

namespace vantor::test
{
namespace
{
constexpr double kRate = 48000.0;

// What a musician may expect of every factory preset: a chord played hard keeps clear of full scale, the
// presets sit at like loudness, a tail fades within seconds of the release and then goes exactly silent,
// and no two presets sound nearly alike.
constexpr float kHighestPeak = -1.0f; // dBFS
constexpr double kLoudnessSpread = 6.0; // dB
constexpr double kQuietWithin = 12.0; // s from the release to -90 dBFS
constexpr double kLongReverbQuietWithin = 30.0; // the same, for a preset with a long spring reverb
constexpr float kLongReverbTime = 0.95f; // "Reverb Time" above this rings long
constexpr double kSilentWithin = 12.0; // s from -90 dBFS to exact silence: the effects' own tail allowances
// The tail told to the host is at most this share of the chord's decay to -90 dBFS, plus the step it is told in.
constexpr double kToldOverShare = 1.5, kToldStep = 0.5;
// The told tail covers the release of every key from C1 up, where a release that follows the key rings longest: it
// is held against the loud chord with C1 added below it and against C1 alone, since a preset that plays the chord
// with fewer voices than it asks for takes some of them from its notes (Slow Swell's C1 rings for 15 s alone, and
// for 9 s in the chord).
constexpr int kLowestToldKey = 36;
constexpr double kToldChordHold = 3.0; // s
constexpr double kQuietLevel = 3.1622777e-5; // -90 dBFS
constexpr double kLeastDistance = 3.0; // dB, in some band, the width or the attack

juce::String textOf (std::string_view text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// "NNN-Group-Subgroup-Name" as the program list shows it: the preset's own name.
juce::String programNameOf (const FactoryPreset& preset)
{
    return textOf (preset.fileName).fromLastOccurrenceOf ("-", false, false);
}

// The value each of the instrument's parameters takes under a preset: its own setting, else the default,
// as a load leaves it.
std::array<float, instrumentParameterCount> valuesOf (const FactoryPreset& preset)
{
    std::array<float, instrumentParameterCount> values {};
    for (size_t i = 0; i < values.size(); ++i)
    {
        values[i] = expectedParameters[i].defaultValue;
        for (const auto& setting : preset.settings)
            if (setting.parameter == expectedParameters[i].name)
                values[i] = setting.value;
        values[i] = valueAfterPatchLoad ((int) i, values[i]);
    }
    return values;
}

// The value a preset gives a parameter: its own setting, else the default.
float settingOf (const FactoryPreset& preset, std::string_view name)
{
    for (const auto& setting : preset.settings)
        if (setting.parameter == name)
            return setting.value;
    for (const auto& parameter : expectedParameters)
        if (parameter.name == name)
            return parameter.defaultValue;
    ADD_FAILURE() << "no parameter " << name;
    return 0.0f;
}

// A preset whose spring reverb rings long may take longer to fade than the others.
double quietWithin (const FactoryPreset& preset)
{
    const bool longReverb = settingOf (preset, "Spring Reverb") > 0.5f
                            && settingOf (preset, "Reverb Time") > kLongReverbTime;
    return longReverb ? kLongReverbQuietWithin : kQuietWithin;
}

// A preset whose decay varies from one bounce to the next: the Tinctor's crackle comes at random times and
// strengths, and goes on while the keys' release is loud. Its chord with C1 and C1 alone are each played this many
// times in a row in one instance, the random draws moving on, and the tail told is held against the latest.
constexpr int kVaryingBounces = 40;

bool decayVaries (const FactoryPreset& preset)
{
    return settingOf (preset, "Tinctor") > 0.5f && settingOf (preset, "Tinctor Vinyl Noise") > 0.0f;
}

// Why the tail told for a preset may run on more than kToldOverShare of the latest decay measured, or nothing. The
// Tinctor's crackle: the tail told counts it from when the loudest key's release could have fallen below the level
// that keeps it going (1.27 s after the release in Worn Tape Strings, 0.88 s in Dusty Gramophone, 0.22 s in
// Transistor Radio) to the end of all but one of its random runs in ten thousand, while most bounces end far sooner.
// Over the bounces played here the latest ended 2.37 s after the release in Worn Tape Strings (told 5.5 s), 1.95 s in
// Dusty Gramophone (told 4.5 s) and 0.97 s in Transistor Radio (told 2.5 s); over 400 bounces, 2.45 s, 2.12 s and
// 1.27 s. The section alone at these settings rang on after its input fell quiet for up to 2.35 s, 2.35 s and 1.87 s
// over 3000 seeds (half of them within 0.82 s, 0.74 s and 0.47 s). Half as long again as the latest of the bounces
// here and the step would leave the crackle 2.1 s in Dusty Gramophone and 1.3 s in Transistor Radio after the
// release is counted, less than those runs; 2.7 s in Worn Tape Strings, more than any of them, but the crackle's law,
// made to cover every profile, tells 3.8 s there.
std::string_view looseToldTail (const FactoryPreset& preset)
{
    return decayVaries (preset) ? "the Tinctor's crackle" : std::string_view {};
}

// The last sample of a render above `threshold` in either channel, or -1.
int lastAudibleSample (const StereoRender& r, float threshold)
{
    for (int i = r.size() - 1; i >= 0; --i)
        if (std::abs (r.left[(size_t) i]) > threshold || std::abs (r.right[(size_t) i]) > threshold)
            return i;
    return -1;
}

// Renders until the instance has been exactly silent for a second, for at most `limitSeconds`.
void renderUntilSilent (SoundingInstance& p, double limitSeconds)
{
    for (double rendered = 0.0; rendered < limitSeconds; rendered += 1.0)
    {
        const auto second = p.render (1.0);
        if (lastAudibleSample (second, 0.0f) < 0)
            return;
    }
}

// Seconds from the release of `notes` (velocity 127, mod wheel at full, held kToldChordHold), until the last sample
// above -90 dBFS, rendered until a second of exact silence (at most `limitSeconds` after the release). The instance
// starts silent, its random draws (the Tinctor's crackle) where the renders before left them: another bounce than
// the portrait's.
double decayOfToldNotes (SoundingInstance& p, const std::vector<int>& notes, double limitSeconds)
{
    std::vector<TimedEvent> on { { 0, juce::MidiMessage::controllerEvent (1, 1, 127) } };
    std::vector<TimedEvent> off;
    for (const int note : notes)
    {
        on.push_back ({ 0, noteOn (note, 127) });
        off.push_back ({ 0, noteOff (note) });
    }
    p.render (kToldChordHold, on);
    const StereoRender tail = p.render (1.0, off);
    int lastQuiet = lastAudibleSample (tail, (float) kQuietLevel);
    for (double rendered = 1.0; rendered < limitSeconds; rendered += 1.0)
    {
        const auto second = p.render (1.0);
        const int last = lastAudibleSample (second, 0.0f);
        if (last < 0)
            break;
        if (const int quiet = lastAudibleSample (second, (float) kQuietLevel); quiet >= 0)
            lastQuiet = p.samples (rendered) + quiet;
    }
    return (lastQuiet + 1) / p.sampleRate();
}

// A program switch changes the model and the effects through the instrument's ticks and may load other
// samples in the background: wait until two probe chords a little apart sound alike.
void waitUntilSettled (SoundingInstance& p)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    std::vector<double> previous;
    for (;;)
    {
        p.render (0.02); // delivers what travels with a block
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        const auto probe = p.render (0.2, { { 0, noteOn (60) }, { 0, noteOn (48) } });
        p.render (4.0, { { 0, juce::MidiMessage::allNotesOff (1) } });
        const double level = decibels (rmsOf (probe.left.data() + p.samples (0.1), p.samples (0.1)));
        if (! previous.empty() && std::abs (level - previous.back()) < 0.2)
            return;
        previous.push_back (level);
        if (juce::Time::getMillisecondCounter() > deadline)
            return;
    }
}

class FactoryPresetList : public BuiltPluginTest
{
};

TEST_P (FactoryPresetList, ProgramsAreTheFactorySetAndANewInstancePlaysTheFirst)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    const auto presets = factoryPresets();
    ASSERT_GE (presets.size(), 16u);
    ASSERT_EQ (plugin->numPrograms(), (int) presets.size());
    EXPECT_EQ (plugin->currentProgram(), 0);

    // Each program has one name, whole within what VST2 hands a host, unlike every other's, and the same as
    // the host's list shows it when the program is the current one.
    std::set<juce::String> names;
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        const auto name = plugin->programName (i);
        EXPECT_EQ (name, programNameOf (presets[(size_t) i]));
        EXPECT_LE (name.length(), kVst2ProgramNameLength) << name;
        EXPECT_TRUE (names.insert (name).second) << name << " is listed twice";
    }
    EXPECT_EQ (plugin->currentProgramName(), plugin->programName (0));

    // The first preset is the instrument's default sound: a new instance holds its values, every default but
    // the Level it sets.
    const auto first = valuesOf (presets[0]);
    for (int i = 0; i < instrumentParameterCount; ++i)
    {
        EXPECT_FLOAT_EQ (plugin->parameterValue (i), first[(size_t) i]) << expectedParameters[(size_t) i].name;
        EXPECT_FLOAT_EQ (freshInstanceValue (i), first[(size_t) i]) << expectedParameters[(size_t) i].name;
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (FactoryPresetList);

class FactoryPresetSound : public ::testing::TestWithParam<BuiltFormat>
{
};

// Each preset through the host's program call, played as a musician plays it (a wide chord at velocity 127
// with the mod wheel up, then at velocity 100, then ten-note chords of every voicing and stacked octaves held
// long at velocity 127 with the mod wheel down and up): it holds its table row, keeps clear of full scale, fades
// and goes silent after the release, and sounds unlike every other preset. One render per preset gives every
// measure; the presets are compared by their stored portraits.
TEST_P (FactoryPresetSound, EveryPresetLoadsKeepsClearOfFullScaleFadesAndSoundsUnlikeEveryOther)
{
    SoundingInstance p (GetParam(), kRate, 512);
    ASSERT_TRUE (p.isReady());
    const auto presets = factoryPresets();
    ASSERT_EQ (p->numPrograms(), (int) presets.size());

    // VST3 tells the host of the new values through its message loop (the plug-in's and then the host's),
    // so the host reads them once its loop has run, as a host's own loop does.
    const auto expectValues = [&] (const FactoryPreset& preset)
    {
        const auto values = valuesOf (preset);
        const auto hostHasValues = [&]
        {
            for (int i = 0; i < instrumentParameterCount; ++i)
                if (std::abs (p->parameterValue (i) - values[(size_t) i]) > 1.0e-6f)
                    return false;
            return true;
        };
        pumpMessagesUntil (hostHasValues, 5000);
        for (int i = 0; i < instrumentParameterCount; ++i)
            EXPECT_NEAR (p->parameterValue (i), values[(size_t) i], 1.0e-6f) << expectedParameters[(size_t) i].name;
    };
    // Each portrait starts from a freshly prepared instance, as a host's new bounce does: the random numbers
    // a render draws (flutter, noise, crackle) start from the same seed, and no tail of an earlier preset or of
    // the probes rings into it, so a portrait is the same in every run.
    // The tail the host reads for each preset, as it reads it once the preset is loaded and prepared.
    std::vector<double> reportedTails;
    const auto portraitOfPreset = [&] (const FactoryPreset& preset, PortraitScope scope)
    {
        p->prepare (p.sampleRate(), p.maxBlock(), false);
        reportedTails.push_back (p->tailSeconds());
        return portraitOf (p, quietWithin (preset) + kSilentWithin, scope);
    };

    // A new instance plays the first preset.
    std::vector<PresetPortrait> portraits { portraitOfPreset (presets[0], PortraitScope::soundAndHeldPeaks) };
    for (int i = 1; i < (int) presets.size(); ++i)
    {
        const auto& preset = presets[(size_t) i];
        SCOPED_TRACE (programNameOf (preset).toStdString());
        p->selectProgram (i);
        EXPECT_EQ (p->currentProgram(), i);
        waitUntilSettled (p);
        expectValues (preset);
        portraits.push_back (portraitOfPreset (preset, PortraitScope::soundAndHeldPeaks));
    }

    // The decays of the chord that reaches down to the lowest key the tail is told for and of that key alone, each
    // preset in turn once every portrait is taken (what it plays does not reach them).
    std::vector<int> toldChord { kLowestToldKey };
    toldChord.insert (toldChord.end(), threeOctaveChord.begin(), threeOctaveChord.end());
    std::vector<double> toldChordDecays, lowestKeyDecays;
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        p->selectProgram (i);
        waitUntilSettled (p);
        const double limit = quietWithin (presets[(size_t) i]) + kSilentWithin;
        double chord = 0.0, lowestKey = 0.0;
        for (int bounce = 0; bounce < (decayVaries (presets[(size_t) i]) ? kVaryingBounces : 1); ++bounce)
        {
            renderUntilSilent (p, limit);
            chord = std::max (chord, decayOfToldNotes (p, toldChord, limit));
            renderUntilSilent (p, limit);
            lowestKey = std::max (lowestKey, decayOfToldNotes (p, { kLowestToldKey }, limit));
        }
        toldChordDecays.push_back (chord);
        lowestKeyDecays.push_back (lowestKey);
    }

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& portrait = portraits[i];
        const auto name = programNameOf (presets[i]).toStdString();
        SCOPED_TRACE (name);
        PortraitDistance nearest { 1.0e9, "" };
        size_t nearestIndex = i;
        for (size_t j = 0; j < presets.size(); ++j)
            if (const auto d = distanceBetween (portrait, portraits[j]); j != i && d.decibels < nearest.decibels)
                std::tie (nearest, nearestIndex) = std::tie (d, j);
        std::cout << name << ": " << summaryOf (portrait) << "; nearest " << nearestIndex << " by "
                  << juce::String (nearest.decibels, 1) << " dB (" << nearest.where << "); tail told "
                  << reportedTails[i] << " s" << std::endl;
        EXPECT_EQ (portrait.nonFinite, 0);
        EXPECT_GT (portrait.heldLevel, -40.0) << "the preset hardly sounds";
        EXPECT_LE (portrait.loudestPeak, kHighestPeak) << "a chord played hard comes too close to full scale";
        ASSERT_EQ (portrait.heldPeaks.size(), heldVoicings.size() * heldModWheels.size());
        for (const auto& held : portrait.heldPeaks)
            EXPECT_LE (held.peak, kHighestPeak)
                << "the " << held.voicing->name << " held " << heldVoicingSeconds << " s with the mod wheel at "
                << held.modWheel << " comes too close to full scale after " << held.seconds << " s";
        EXPECT_LE (portrait.secondsToQuiet, quietWithin (presets[i])) << "the tail fades too slowly";
        EXPECT_TRUE (portrait.tailEnded) << "the tail never goes silent";
        EXPECT_LE (portrait.secondsToSilence - portrait.secondsToQuiet, kSilentWithin)
            << "the tail lingers below hearing";
        // A host that trusts the tail it is told keeps every sound of a bounce above -90 dBFS, down to the lowest
        // key it is told for; nor does it keep a bounce processing silence for long after the longest of them.
        const double longestDecay = std::max ({ portrait.secondsToQuiet, toldChordDecays[i], lowestKeyDecays[i] });
        std::cout << name << ": with C1 quiet after " << toldChordDecays[i] << " s, C1 alone after "
                  << lowestKeyDecays[i] << " s"
                  << (decayVaries (presets[i]) ? " (the latest of " + std::to_string (kVaryingBounces) + " bounces each)"
                                               : std::string())
                  << std::endl;
        EXPECT_GE (reportedTails[i], longestDecay) << "the tail told to the host cuts the sound";
        if (looseToldTail (presets[i]).empty())
            EXPECT_LE (reportedTails[i], kToldOverShare * longestDecay + kToldStep)
                << "the tail told to the host runs on long after the sound";
        else
            std::cout << name << ": the tail told may run on long: " << looseToldTail (presets[i]) << std::endl;
    }

    const auto [quietest, loudest] = std::minmax_element (
        portraits.begin(), portraits.end(), [] (const auto& a, const auto& b) { return a.heldLevel < b.heldLevel; });
    EXPECT_LE (loudest->heldLevel - quietest->heldLevel, kLoudnessSpread)
        << programNameOf (presets[(size_t) (loudest - portraits.begin())]) << " against "
        << programNameOf (presets[(size_t) (quietest - portraits.begin())]);

    for (size_t i = 0; i < presets.size(); ++i)
        for (size_t j = i + 1; j < presets.size(); ++j)
        {
            const auto distance = distanceBetween (portraits[i], portraits[j]);
            EXPECT_GE (distance.decibels, kLeastDistance)
                << programNameOf (presets[i]) << " sounds like " << programNameOf (presets[j]) << ": they differ by "
                << distance.decibels << " dB at most, in " << distance.where;
        }

    // Back on the first program, the instrument sounds as it did when new: no preset leaves anything behind.
    p->selectProgram (0);
    waitUntilSettled (p);
    expectValues (presets[0]);
    const auto again = distanceBetween (portraitOfPreset (presets[0], PortraitScope::sound), portraits[0]);
    EXPECT_LT (again.decibels, 2.0) << again.where;
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (FactoryPresetSound);
} // namespace
} // namespace vantor::test
