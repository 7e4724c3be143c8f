#include "dsp/common/UnitValue.h"
#include "dsp/effects/EffectIds.h"
#include "dsp/effects/delays/FX_DelayMKII.h"
#include "dsp/effects/MorFXFactory.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace effect_test;

namespace
{
struct Setup
{
    float rate = 44100.0f;
    float bpm = 120.0f;
    std::initializer_list<Setting> settings = {};
    int tag = 0;
};

// A delay configured as the engine does it: tempo, sample rate, then the parameters; then a second of
// silence so that the fed-back signal has faded in.
std::unique_ptr<FX_DelayMKII> makeDelay (const Setup& setup)
{
    std::unique_ptr<FX_DelayMKII> delay (
        dynamic_cast<FX_DelayMKII*> (createMorFX (EffectId::nuDelay, nullptr, setup.tag)));
    if (delay == nullptr)
        return delay;
    configure (*delay, setup.rate, setup.settings, setup.bpm);
    auto preRoll = silence (static_cast<int> (setup.rate));
    run (*delay, preRoll);
    return delay;
}

// Sum of one channel's samples in a window of `width` frames starting at `from`.
double windowSum (const Frames& frames, int from, int width, int channel)
{
    double sum = 0.0;
    for (int i = from; i < from + width; ++i)
        sum += frames[static_cast<std::size_t> (2 * i + channel)];
    return sum;
}

// Value that selects a synced division index, in the middle of its range.
float division (int index)
{
    return (static_cast<float> (index) + 0.5f) / 19.9f;
}
} // namespace

TEST (NuDelay, Names)
{
    FX_DelayMKII delay;

    const char* const names[] = { "NuDelay",  "Gain",         "Sync",           "Time",      "Ratio",       "Width",
                                  "Feedback", "Fddk LP Freq", "Fdbk Reso Freq", "Fdbk Reso", "Lowcut Freq", "",
                                  "" };
    for (int index = -1; index < MorFX::numParameters; ++index)
        EXPECT_EQ (name (delay, index), names[index + 1]) << index;
    EXPECT_TRUE (delay.isSwitch (1));
    EXPECT_FALSE (delay.isSwitch (2));
}

TEST (NuDelay, Displays)
{
    FX_DelayMKII delay;
    struct Case
    {
        int index;
        float value;
        const char* display;
    };
    const Case syncedCases[] = {
        { 2, -1.0f, "1/2" },    { 2, 0.0f, "1/16" },      { 2, division (1), "1/8T" }, { 2, division (10), "1/1T" },
        { 2, 1.0f, "16/4" },    { 3, 0.0f, "50:100" },    { 3, 0.5f, "100:100" },      { 3, 1.0f, "100:50" },
        { 3, 0.75f, "100:75" }, { 6, -1.0f, "16000 Hz" }, { 7, -1.0f, "100 Hz" },      { 7, 0.5f, "1265 Hz" },
        { 0, -1.0f, "100 %" },  { 1, -1.0f, "ON" },       { 4, 0.3f, "30 %" },         { 5, -1.0f, "50 %" },
        { 8, 0.25f, "25 %" },   { 9, 1.0f, "100 %" },     { 10, 0.5f, "50 %" },
    };
    for (const auto& c : syncedCases)
        EXPECT_EQ (display (delay, c.index, c.value), c.display) << c.index << " at " << c.value;

    // A Sync value of exactly 0.5 shows free times (and still runs synced).
    delay.setParameter (1, 0.5f);
    const Case freeCases[] = { { 2, 0.0f, "1 ms" }, { 2, 0.5f, "1001 ms" }, { 2, 1.0f, "4000 ms" }, { 1, -1.0f, "OFF" } };
    for (const auto& c : freeCases)
        EXPECT_EQ (display (delay, c.index, c.value), c.display) << c.index << " at " << c.value;
}

// Echo positions in frames: synced divisions follow the tempo, free times the millisecond law, synced times
// too long for the 4-second line are halved until they fit.
TEST (NuDelay, EchoPositions)
{
    struct Case
    {
        float rate, bpm, sync, time;
        int frames, tolerance;
    };
    const Case cases[] = {
        { 44100, 120, 1.0f, 0.5f, 44100, 0 }, // defaults: "1/2", two beats
        { 48000, 90, 1.0f, division (6), 32000, 0 }, // "1/4"
        { 44100, 140, 1.0f, division (1), 6300, 1 }, // "1/8T"
        { 96000, 120, 1.0f, division (11), 144000, 0 }, // "1/2D"
        { 44100, 40, 1.0f, 1.0f, 132300, 0 }, // "16/4" = 24 s, halved three times to 3 s
        { 192000, 120, 0.5f, 0.5f, 192000, 0 }, // Sync 0.5 counts as on
        { 48000, 120, 0.0f, 0.5f, 48036, 1 }, // free: 1000.75 ms
        { 44100, 120, 0.0f, 0.0f, 44, 1 }, // free: 1 ms
        { 192000, 120, 0.0f, 1.0f, 768000, 1 }, // free: 4000 ms, the whole line
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz, " << c.bpm << " bpm, time " << c.time);
        auto delay = makeDelay ({ c.rate, c.bpm, { { 1, c.sync }, { 2, c.time } } });
        ASSERT_NE (delay, nullptr);
        EXPECT_NEAR (delay->getLeftDelayFrames(), c.frames, c.tolerance);
        EXPECT_EQ (delay->getRightDelayFrames(), delay->getLeftDelayFrames());

        auto out = impulse (c.frames + 2000);
        run (*delay, out, 512);
        const int echo = firstFrameAbove (out, 0.1f, 1);
        EXPECT_NEAR (echo, c.frames, c.tolerance);
        EXPECT_GT (out[static_cast<std::size_t> (2 * echo + 1)], 0.1f) << "the right channel echoes at the same time";
    }
}

// Ratio 0 puts the left tap at half the time and the right tap at the full time; both channels are fed back
// from the right (longer) echo. Inside the dead zone the taps are equal.
TEST (NuDelay, RatioSplitsTheTaps)
{
    constexpr int time = 22050; // "1/4" at 120 bpm
    {
        auto delay = makeDelay ({ 44100, 120, { { 2, division (6) }, { 3, 0.0f }, { 5, 0.5f } } });
        EXPECT_EQ (delay->getLeftDelayFrames(), time / 2);
        EXPECT_EQ (delay->getRightDelayFrames(), time);
        auto out = impulse (3 * time, 1.0f, 0.0f); // left input only
        run (*delay, out, 512);
        EXPECT_GT (windowSum (out, time / 2, 50, 0), 0.5) << "first left echo at half the time";
        EXPECT_NEAR (windowSum (out, time, 50, 1), 0.0, 1e-3) << "no right echo of a left-only input";

        auto right = impulse (3 * time, 0.0f, 1.0f); // right input only: its echo feeds both channels
        auto delay2 = makeDelay ({ 44100, 120, { { 2, division (6) }, { 3, 0.0f }, { 5, 0.5f } } });
        run (*delay2, right, 512);
        EXPECT_GT (windowSum (right, time, 50, 1), 0.5);
        EXPECT_GT (windowSum (right, time + time / 2, 50, 0), 0.2) << "left repeats the fed-back right echo";
    }
    for (const float ratio : { 0.495f, 0.5f, 0.505f })
    {
        auto delay = makeDelay ({ 44100, 120, { { 2, division (6) }, { 3, ratio } } });
        EXPECT_EQ (delay->getLeftDelayFrames(), time) << ratio;
        EXPECT_EQ (delay->getRightDelayFrames(), time) << ratio;
    }
}

// Each repeat carries Feedback times the one before. Repeats are compared by their window sums: the
// feedback filters keep the sum, and the output low-cut takes the same share from every repeat.
TEST (NuDelay, FeedbackDecay)
{
    constexpr int time = 11025; // "1/8" at 120 bpm
    for (const float feedback : { 0.0f, 0.25f, 0.5f, 0.8f })
    {
        auto delay = makeDelay ({ 44100, 120, { { 2, division (3) }, { 5, feedback } } });
        auto out = impulse (4 * time + 500);
        run (*delay, out, 512);
        double previous = windowSum (out, time, 200, 0);
        EXPECT_GT (previous, 0.5) << feedback;
        for (int repeat = 2; repeat <= 4; ++repeat)
        {
            const double sum = windowSum (out, repeat * time, 200, 0);
            EXPECT_NEAR (sum, previous * feedback, 0.03 * previous + 1e-4)
                << "feedback " << feedback << " repeat " << repeat;
            previous = sum;
        }
    }
}

// Gain scales the echoes by its square; the send-effect tag drops the dry signal.
TEST (NuDelay, GainAndDryLevels)
{
    constexpr int time = 11025;
    const auto echoAndDry = [] (float gain, int tag)
    {
        auto delay = makeDelay ({ 44100, 120, { { 0, gain }, { 2, division (3) }, { 5, 0.0f } }, tag });
        auto out = impulse (time + 500, 0.5f, 0.5f);
        run (*delay, out, 512);
        return std::pair { windowSum (out, time, 200, 0), static_cast<double> (out[0]) };
    };
    const auto [reference, referenceDry] = echoAndDry (1.0f, 0);
    EXPECT_DOUBLE_EQ (referenceDry, 0.5);
    EXPECT_GT (reference, 0.2);

    struct Case
    {
        float gain;
        int tag;
        double echo, dry;
    };
    const Case cases[] = { { 0.5f, 0, 0.25, 1.0 }, { 1.0f, 7, 1.0, 0.0 }, { 0.5f, 7, 0.25, 0.0 }, { 0.0f, 7, 0.0, 0.0 } };
    for (const auto& c : cases)
    {
        const auto [echo, dry] = echoAndDry (c.gain, c.tag);
        EXPECT_NEAR (dry, 0.5 * c.dry, 1e-6) << c.gain << " tag " << c.tag;
        EXPECT_NEAR (echo / reference, c.echo, 1e-3) << c.gain << " tag " << c.tag;
    }

    // Gain 0 passes the input unchanged.
    auto delay = makeDelay ({ 44100, 120, { { 0, 0.0f } } });
    const auto input = noise (50000);
    auto out = input;
    run (*delay, out);
    EXPECT_EQ (out, input);
}

// A time change cross-fades to the new taps; afterwards the echo sits at the new time.
TEST (NuDelay, TimeChangeMovesTheEcho)
{
    auto delay = makeDelay ({ 44100, 120, { { 2, division (3) }, { 5, 0.0f } } });
    auto steady = noise (20000);
    run (*delay, steady, 256);

    delay->setParameter (2, division (6));
    auto fade = silence (30000); // the old noise has passed both taps

    run (*delay, fade, 256);
    auto out = impulse (25000);
    run (*delay, out, 256);
    EXPECT_EQ (firstFrameAbove (out, 0.1f, 1), 22050);

    // A tempo change moves a synced echo too.
    delay->setTempo (60.0f, 60.0f / (60.0f * 44100.0f));
    auto fade2 = silence (50000);
    run (*delay, fade2, 256);
    auto out2 = impulse (50000);
    run (*delay, out2, 256);
    EXPECT_EQ (firstFrameAbove (out2, 0.1f, 1), 44100);
}

TEST (NuDelay, TailRunsWhileEchoesSoundThenForLineAndTail)
{
    constexpr float rate = 44100.0f;
    constexpr int block = 1024;
    auto delay = makeDelay ({ rate, 120, { { 1, 0.0f }, { 2, 0.1f }, { 5, 0.3f } } });
    auto burst = noise (block);
    run (*delay, burst, block);

    const auto tail = runSilentTail (*delay, block, block, 40 * static_cast<int> (rate));
    const int allowance = static_cast<int> (4 * rate) + static_cast<int> (5 * rate);
    ASSERT_GT (tail.untouchedAt, 0);
    EXPECT_GT (tail.lastSounding, block);
    EXPECT_GE (tail.untouchedAt, tail.lastSounding + allowance - block);
    EXPECT_LE (tail.untouchedAt, tail.lastSounding + allowance + 2 * block);
}

TEST (NuDelay, BadInputAndValuesStayFinite)
{
    const float bad[] = { std::nanf (""), INFINITY, -INFINITY, 1e30f };
    for (const float x : bad)
    {
        auto delay = makeDelay ({ 44100, 120, { { 2, division (0) }, { 5, 1.0f }, { 8, 1.0f } } });
        auto out = noise (20000);
        for (int i = 100; i < 200; ++i)
            out[static_cast<std::size_t> (i)] = x;
        run (*delay, out);
        EXPECT_TRUE (allFinite (out)) << x;
        auto after = noise (20000);
        run (*delay, after);
        EXPECT_TRUE (allFinite (after)) << x;
        // Recovered: the echoes of the noise, not of the burst (noise peaks at 0.5).
        EXPECT_LT (peak (after, 10000, 20000), 4.0f) << x;
    }

    // Out-of-range values as the instrument's entries hand them on (see UnitValue.h), a zero tempo and odd rates
    // keep every tap inside the line.
    const auto cleaned = [] (float raw) { return unitValueFromOutside (raw, 0.0f); };
    auto delay = makeDelay ({ 0.0f,
                              0.0f,
                              { { 1, 0.0f },
                                { 2, cleaned (9.0f) },
                                { 3, cleaned (-4.0f) },
                                { 5, cleaned (std::nanf ("")) },
                                { 7, cleaned (3.0f) } } });
    ASSERT_NE (delay, nullptr);
    delay->setTempo (0.0f, 0.0f);
    delay->setParameter (1, 1.0f);
    delay->setTempo (1e-6f, 1e-12f);
    auto out = noise (44100);
    run (*delay, out);
    EXPECT_TRUE (allFinite (out));
    EXPECT_LT (peak (out, 0, 44100), 4.0f);
}

// Rate changes up and down, with synced times long enough to need the whole line: taps stay in the line
// and the echo lands where the tempo puts it.
TEST (NuDelay, SampleRateChanges)
{
    auto delay = makeDelay ({ 192000, 40, { { 2, 1.0f }, { 5, 0.7f } } });
    const float rates[] = { 44100, 192000, 48000, 96000, 44100, 88200 };
    for (const float rate : rates)
    {
        SCOPED_TRACE (rate);
        delay->setTempo (40.0f, 40.0f / (60.0f * rate));
        delay->setSampleRate (rate);
        auto out = noise (static_cast<int> (rate / 2));
        run (*delay, out, 333);
        EXPECT_TRUE (allFinite (out));
        // 16 beats at 40 bpm halved to fit 4 s: 3 s.
        EXPECT_EQ (delay->getLeftDelayFrames(), static_cast<int> (16.0f * rate * 1.5f) / 8);
    }
}
