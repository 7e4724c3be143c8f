// The tail each of the instrument's five effect sections reports covers how long it really rings: a full-scale
// burst (white noise, then a sweep through the audible range) through the section at its settings, and the time
// from the burst's end until the output has stayed below -90 dBFS, against the tail the section reports at the
// same settings: never shorter, and not so much longer that a host would keep processing silence for long.
#include "dsp/common/Random.h"
#include "dsp/effects/MorFXFactory.h"
#include "dsp/effects/EffectIds.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

using namespace effect_test;

namespace
{
constexpr double floorDb = -90.0;
constexpr float burstSeconds = 0.5f;
constexpr float sweepSeconds = 1.0f;
constexpr double lowestSweepHz = 20.0, highestSweepHz = 20000.0;
// A tail may run on past what it measured by this share of the measure plus this many seconds.
constexpr double overShare = 1.0, overSeconds = 3.0;
// How long a loop that holds its echoes for ever is heard, and the level it must still be at by then.
constexpr double heldSeconds = 20.0;
constexpr double heldFloorDb = -60.0;

// The values the instrument's patches give each section before its rows move any.
struct Section
{
    int id;
    const char* name;
    std::vector<Setting> patch;
};

const Section chorus { EffectId::quadChorus,
                       "Chorus",
                       { { 0, 0.5f }, { 1, 0.5f }, { 2, 0.5f }, { 3, 0.5f }, { 4, 0.3f }, { 5, 0.5f }, { 6, 0.15f } } };
const Section tinctor { EffectId::timbre, "Tinctor", { { 0, 0.5f }, { 3, 1.0f } } };
const Section eq {
    EffectId::parametricEq,
    "EQ",
    { { 0, 0.5f }, { 2, 0.5f }, { 3, 0.3333f }, { 4, 0.5f }, { 5, 0.5f }, { 6, 0.7024f }, { 7, 0.5f }, { 8, 0.5f }, { 9, 0.5f } }
};
const Section delay { EffectId::nuDelay,
                      "Delay",
                      { { 0, 0.1f },
                        { 1, 1.0f },
                        { 2, 9.0f / 19.0f },
                        { 3, 0.5f },
                        { 4, 0.7f },
                        { 5, 0.5f },
                        { 6, 0.9f },
                        { 7, 0.5f },
                        { 8, 0.5f },
                        { 9, 0.3f } } };
const Section reverb { EffectId::springReverb,
                       "Spring Reverb",
                       { { 0, 0.3f }, { 1, 0.6f }, { 2, 0.25f }, { 3, 0.0f }, { 4, 0.0f }, { 5, 0.3f } } };

constexpr std::uint32_t tailRandomSeed = 0x5EED;
// The seeds of runs that each start from their own: this one, and steps of a prime from it.
constexpr std::uint32_t firstRunSeed = 0x1000, runSeedStep = 7919;

struct TailCase
{
    const char* what;
    const Section& section;
    std::vector<Setting> rows;
    float rate = 44100.0f;
    float bpm = measureBpm;
    // The Tinctor's crackle and noise draw random numbers: each case hears the same draws in every run.
    std::uint32_t seed = tailRandomSeed;
};

// The Tinctor's Timbre value that picks a profile.
float tinctorProfile (int index)
{
    return ((float) index + 0.5f) / 31.9f;
}

std::unique_ptr<MorFX> sectionEffect (const TailCase& c)
{
    // configure takes the last setting of a parameter: the rows go after the patch's values.
    std::vector<Setting> ordered (c.section.patch.begin(), c.section.patch.end());
    ordered.insert (ordered.end(), c.rows.begin(), c.rows.end());
    std::unique_ptr<MorFX> effect (createMorFX ((unsigned int) c.section.id, nullptr, 0));
    configure (*effect, c.rate, ordered, c.bpm);
    takeChanges (*effect);
    return effect;
}

// The full-scale burst: white noise, then a sweep.
Frames burst (float rate)
{
    Frames frames = noise ((int) (burstSeconds * rate), 1.0f);
    const int sweepFrames = (int) (sweepSeconds * rate);
    const double growth = std::log (highestSweepHz / lowestSweepHz) / sweepFrames;
    double phase = 0.0;
    for (int i = 0; i < sweepFrames; ++i)
    {
        phase += 2.0 * M_PI * lowestSweepHz * std::exp (growth * i) / rate;
        const float x = (float) std::sin (phase);
        frames.push_back (x);
        frames.push_back (x);
    }
    return frames;
}

struct Heard
{
    double tailSeconds; // from the burst's end to the last frame at or above the floor
    double lastSecondDb; // the peak of the last second rendered
};

Heard listen (MorFX& effect, float rate, double seconds)
{
    Frames frames = burst (rate);
    const int burstFrames = (int) (frames.size() / 2);
    frames.resize (frames.size() + 2 * (std::size_t) (seconds * rate), 0.0f);
    run (effect, frames);
    const float floor = (float) std::pow (10.0, floorDb / 20.0);
    int last = burstFrames;
    float lastSecondPeak = 0.0f;
    const int count = (int) (frames.size() / 2);
    for (int i = burstFrames; i < count; ++i)
    {
        const float peak = std::max (std::abs (frames[2 * (std::size_t) i]), std::abs (frames[2 * (std::size_t) i + 1]));
        if (peak >= floor)
            last = i + 1;
        if (i >= count - (int) rate)
            lastSecondPeak = std::max (lastSecondPeak, peak);
    }
    return { (last - burstFrames) / (double) rate, 20.0 * std::log10 (std::max (lastSecondPeak, 1.0e-12f)) };
}

const std::vector<TailCase>& tailCases()
{
    static const std::vector<TailCase> cases {
        { "chorus at the patch's settings", chorus, {} },
        { "chorus deepest and slowest", chorus, { { 2, 0.0f }, { 3, 1.0f }, { 6, 0.15f } } },
        { "chorus fastest, darkest tone", chorus, { { 2, 1.0f }, { 3, 1.0f }, { 5, 0.0f } } },
        { "chorus longest pre-delay, brightest high-pass tone", chorus, { { 4, 1.0f }, { 3, 1.0f }, { 5, 1.0f } } },
        { "tinctor at the patch's settings", tinctor, {} },
        { "tinctor with a profile, flutter and noise", tinctor, { { 2, 0.5f }, { 4, 1.0f }, { 5, 1.0f }, { 6, 1.0f } } },
        { "tinctor with a little noise", tinctor, { { 2, 0.9f }, { 5, 0.2f } } },
        { "tinctor with the last profile, monofied", tinctor, { { 2, 1.0f }, { 4, 0.5f }, { 7, 1.0f } } },
        // The profile's filters and gain take their share of the noise: the presets' settings and the ends of the
        // noise, at other seeds and rates.
        { "tinctor Studio Old at 0.8, a little noise and distortion (Worn Tape Strings)",
          tinctor,
          { { 2, tinctorProfile (29) }, { 3, 0.8f }, { 4, 0.1f }, { 5, 0.15f }, { 6, 0.4f } } },
        { "tinctor Worn Tape Strings, 96 kHz, another seed",
          tinctor,
          { { 2, tinctorProfile (29) }, { 3, 0.8f }, { 4, 0.1f }, { 5, 0.15f }, { 6, 0.4f } },
          96000.0f,
          measureBpm,
          0x2467 },
        { "tinctor Gramophone 2, monofied (Dusty Gramophone), 48 kHz",
          tinctor,
          { { 2, tinctorProfile (11) }, { 4, 0.15f }, { 5, 0.3f }, { 6, 0.2f }, { 7, 0.8f } },
          48000.0f },
        { "tinctor Dusty Gramophone, 96 kHz, another seed",
          tinctor,
          { { 2, tinctorProfile (11) }, { 4, 0.15f }, { 5, 0.3f }, { 6, 0.2f }, { 7, 0.8f } },
          96000.0f,
          measureBpm,
          0x1A2B },
        { "tinctor Radio Transistor 1, no distortion, monofied (Transistor Radio)",
          tinctor,
          { { 2, tinctorProfile (20) }, { 5, 0.2f }, { 7, 1.0f } } },
        { "tinctor Transistor Radio, 96 kHz, another seed",
          tinctor,
          { { 2, tinctorProfile (20) }, { 5, 0.2f }, { 7, 1.0f } },
          96000.0f,
          measureBpm,
          0x3C4D },
        { "tinctor Amp Bass 1 at 0.6, full noise, no distortion",
          tinctor,
          { { 2, tinctorProfile (1) }, { 3, 0.6f }, { 5, 1.0f } } },
        { "tinctor Megaphone 2, half noise and distortion, 96 kHz",
          tinctor,
          { { 2, tinctorProfile (17) }, { 4, 0.5f }, { 5, 0.5f } },
          96000.0f,
          measureBpm,
          0x5E5E },
        { "eq at the patch's settings", eq, {} },
        { "eq every band raised", eq, { { 8, 1.0f }, { 2, 1.0f }, { 5, 1.0f }, { 9, 1.0f } } },
        { "eq narrowest, lowest bands at full gain",
          eq,
          { { 2, 1.0f }, { 3, 0.0f }, { 4, 0.0f }, { 5, 1.0f }, { 6, 0.0f }, { 7, 0.0f }, { 8, 1.0f }, { 9, 1.0f } } },
        { "eq narrowest bands cut",
          eq,
          { { 2, 0.0f }, { 3, 0.2f }, { 4, 0.0f }, { 5, 0.0f }, { 6, 0.1f }, { 7, 0.0f }, { 8, 0.0f } } },
        { "delay at its defaults", delay, {} },
        { "delay at its defaults, 96 kHz", delay, {}, 96000.0f },
        { "delay at its defaults, 60 bpm", delay, {}, 44100.0f, 60.0f },
        { "delay 1/8D, feedback 0.3, mix 0.2 (Fanfare)", delay, { { 2, 5.0f / 19.0f }, { 5, 0.3f }, { 0, 0.2f } } },
        { "delay 1/4D ratio 0.7 (Echo Strings)",
          delay,
          { { 2, 8.0f / 19.0f }, { 3, 0.7f }, { 5, 0.4f }, { 6, 0.7f }, { 8, 0.2f }, { 0, 0.3f } } },
        { "delay 1/8 ratio 0.25 (Ping Pong Brass)",
          delay,
          { { 2, 3.0f / 19.0f }, { 3, 0.25f }, { 5, 0.45f }, { 7, 0.6f }, { 8, 0.4f }, { 0, 0.35f } } },
        { "delay no feedback", delay, { { 5, 0.0f } } },
        { "delay feedback 0.9, no peak", delay, { { 5, 0.9f }, { 8, 0.0f }, { 0, 1.0f } } },
        { "delay peak low in a dark loop", delay, { { 5, 0.8f }, { 6, 0.0f }, { 7, 1.0f }, { 8, 1.0f } } },
        { "delay longest division, full mix", delay, { { 2, 1.0f }, { 5, 0.5f }, { 8, 0.0f }, { 0, 1.0f } } },
        { "delay free time", delay, { { 1, 0.0f }, { 2, 0.3f }, { 5, 0.6f }, { 8, 0.0f } } },
        { "reverb at its defaults", reverb, {} },
        { "reverb at its defaults, 96 kHz", reverb, {}, 96000.0f },
        { "reverb shortest", reverb, { { 0, 0.0f }, { 1, 0.0f }, { 5, 1.0f } } },
        { "reverb time 0.25", reverb, { { 1, 0.25f } } },
        { "reverb time 0.5", reverb, { { 1, 0.5f } } },
        { "reverb time 0.75 (Concert Tutti)",
          reverb,
          { { 0, 0.35f }, { 1, 0.75f }, { 2, 0.3f }, { 3, 0.6f }, { 4, 0.8f }, { 5, 0.35f } } },
        { "reverb Spring Cathedral",
          reverb,
          { { 0, 0.6f }, { 1, 1.0f }, { 2, 0.35f }, { 3, 1.0f }, { 4, 1.0f }, { 5, 0.55f } } },
        { "reverb longest, full mix, no low cut",
          reverb,
          { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 1.0f }, { 4, 0.0f }, { 5, 1.0f } } },
    };
    return cases;
}
} // namespace

TEST (SectionTail, CoversTheMeasuredDecayToMinus90DbAndNotMuchMore)
{
    for (const auto& c : tailCases())
    {
        seedRandom (c.seed);
        auto effect = sectionEffect (c);
        // The burst stops at once: from its end the input is below any gate, and a sound of the section's own
        // rings on from there beside what follows the input.
        const double reported = std::max (effect->tailSeconds (c.bpm, floorDb), effect->ownSoundTail (floorDb).seconds);
        ASSERT_TRUE (std::isfinite (reported)) << c.what;
        const auto heard = listen (*effect, c.rate, std::max (2.0 * reported, 2.0) + overSeconds);
        std::cout << "[tail] " << c.what << ": measured " << heard.tailSeconds << " s, reported " << reported << " s\n";
        EXPECT_GE (reported, heard.tailSeconds) << c.what;
        EXPECT_LE (reported, (1.0 + overShare) * heard.tailSeconds + overSeconds) << c.what;
    }
}

TEST (SectionTail, IsInfiniteWhenTheDelaysLoopHoldsItsEchoes)
{
    const TailCase held[] = {
        { "feedback 100 %", delay, { { 5, 1.0f } } },
        { "feedback 100 %, no peak, dark", delay, { { 5, 1.0f }, { 8, 0.0f }, { 6, 0.3f } } },
        { "feedback 60 % into the fullest peak", delay, { { 5, 0.6f }, { 8, 1.0f } } },
    };
    for (const auto& c : held)
    {
        auto effect = sectionEffect (c);
        EXPECT_EQ (effect->tailSeconds (c.bpm, floorDb), std::numeric_limits<double>::infinity()) << c.what;
        const auto heard = listen (*effect, c.rate, heldSeconds);
        EXPECT_GT (heard.lastSecondDb, heldFloorDb) << c.what << ": still heard after " << heldSeconds << " s";
    }
}

// The Tinctor's crackle has a level of its own: it goes on while the section's input is above the gate the section
// tells, however far below full scale, and once the input is below that gate it falls below the floor within the
// time the section tells. Heard as what the crackle adds: the section at a preset's settings against the same
// without its Vinyl Noise, both played a low tone at -20 dBFS, then just above the gate, then just below it.
TEST (SectionTail, TheTinctorsCrackleGoesOnAboveItsGateAndEndsWithinItsOwnTailBelowIt)
{
    constexpr float rate = 48000.0f;
    constexpr double toneHz = 100.0;
    const TailCase cases[] = {
        { "Worn Tape Strings", tinctor, { { 2, tinctorProfile (29) }, { 3, 0.8f }, { 4, 0.1f }, { 5, 0.15f } }, rate },
        { "Dusty Gramophone", tinctor, { { 2, tinctorProfile (11) }, { 4, 0.15f }, { 5, 0.3f }, { 7, 0.8f } }, rate },
        { "Transistor Radio", tinctor, { { 2, tinctorProfile (20) }, { 5, 0.2f }, { 7, 1.0f } }, rate },
        { "full noise and distortion", tinctor, { { 2, tinctorProfile (1) }, { 4, 1.0f }, { 5, 1.0f } }, rate },
    };
    for (const auto& c : cases)
    {
        seedRandom (c.seed);
        auto crackling = sectionEffect (c);
        TailCase plain = c;
        plain.rows.push_back ({ 5, 0.0f });
        auto quiet = sectionEffect (plain);
        const OwnSoundTail own = crackling->ownSoundTail (floorDb);
        ASSERT_GT (own.seconds, 0.0) << c.what;

        const auto tone = [&] (double seconds, double db)
        { return sine ((int) (seconds * rate), toneHz, rate, (float) std::pow (10.0, db / 20.0)); };
        Frames frames = tone (1.0, -20.0);
        // Longer than the crackle would ring on if it had stopped as the tone fell to just above the gate.
        const Frames above = tone (own.seconds + 1.0, own.gateDb + 1.0);
        frames.insert (frames.end(), above.begin(), above.end());
        const int belowFrom = (int) (frames.size() / 2);
        const Frames below = tone (own.seconds + 2.0, own.gateDb - 1.0);
        frames.insert (frames.end(), below.begin(), below.end());
        Frames without = frames;
        run (*crackling, frames);
        run (*quiet, without);

        const float floor = (float) std::pow (10.0, floorDb / 20.0);
        float lastSecondAbove = 0.0f;
        int lastHeard = belowFrom;
        for (int i = belowFrom - (int) rate; i < (int) (frames.size() / 2); ++i)
        {
            const float added = std::max (std::abs (frames[2 * (std::size_t) i] - without[2 * (std::size_t) i]),
                                          std::abs (frames[2 * (std::size_t) i + 1] - without[2 * (std::size_t) i + 1]));
            if (i < belowFrom)
                lastSecondAbove = std::max (lastSecondAbove, added);
            else if (added >= floor)
                lastHeard = i + 1;
        }
        const double heardBelow = (lastHeard - belowFrom) / (double) rate;
        std::cout << "[crackle] " << c.what << ": " << 20.0 * std::log10 (std::max (lastSecondAbove, 1.0e-12f))
                  << " dBFS in the last second above the gate, heard " << heardBelow << " s below it, told "
                  << own.seconds << " s from a gate at " << own.gateDb << " dBFS\n";
        EXPECT_GT (lastSecondAbove, floor) << c.what << ": the crackle stopped while its input was above the gate";
        EXPECT_LE (heardBelow, own.seconds) << c.what;
    }
}

// When the Tinctor's crackle ends is random: its amplitude falls at each click, and the clicks come at random
// intervals, a few long ones in a row now and then. The tail the section tells covers every one of many runs, each
// from its own seed, once its input has fallen silent. At full noise and distortion, where the crackle rings
// longest, one run in a few hundred rang on past a tail that took the intervals for less spread than they are (6.5 s
// against 6.3 s told, among these runs).
TEST (SectionTail, TheTinctorsCrackleEndsWithinItsOwnTailInEveryRun)
{
    constexpr float rate = 48000.0f;
    constexpr int runs = 300;
    const TailCase c { "full noise and distortion", tinctor, { { 2, tinctorProfile (1) }, { 4, 1.0f }, { 5, 1.0f } }, rate };
    const float floor = (float) std::pow (10.0, floorDb / 20.0);
    double latest = 0.0, told = 0.0;
    for (int seed = 0; seed < runs; ++seed)
    {
        seedRandom (firstRunSeed + runSeedStep * (std::uint32_t) seed);
        auto effect = sectionEffect (c);
        told = effect->ownSoundTail (floorDb).seconds;
        Frames frames = sine ((int) rate, 100.0, rate, 0.1f);
        const int quietFrom = (int) (frames.size() / 2);
        frames.resize (frames.size() + 2 * (std::size_t) ((told + 0.5) * rate), 0.0f);
        run (*effect, frames);
        int last = quietFrom;
        for (int i = (int) (frames.size() / 2) - 1; i >= quietFrom; --i)
            if (std::abs (frames[2 * (std::size_t) i]) >= floor || std::abs (frames[2 * (std::size_t) i + 1]) >= floor)
            {
                last = i + 1;
                break;
            }
        latest = std::max (latest, (last - quietFrom) / (double) rate);
    }
    std::cout << "[crackle] " << c.what << ": the latest of " << runs << " runs rang " << latest << " s, told " << told
              << " s\n";
    EXPECT_LE (latest, told) << c.what;
}
