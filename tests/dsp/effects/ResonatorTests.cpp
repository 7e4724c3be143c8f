#include "dsp/effects/resonant/MorFX_Resonators.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace effect_test;

namespace
{
float rootValue (int note)
{
    return ((float) (note - 24) + 0.5f) / 72.9f;
}

// The frequency a single resonator rings at after an impulse: the period of the ringing from its
// autocorrelation, refined between lags.
double ringingHz (const Frames& frames, float rate, int from, int to, double expectedHz)
{
    std::vector<double> track;
    for (int i = from; i < to; ++i)
        track.push_back (frames[2 * (std::size_t) i]);
    const double expected = rate / expectedHz;
    const double period = repetitionPeriod (track, (int) (0.8 * expected), (int) (1.25 * expected));
    return rate / period;
}
} // namespace

// One band at Detune 0.5 rings at its root note (HF Damp at the top, where the damping adds no delay): within
// 5 cents at A3 (440 Hz) and C3.
TEST (Resonators, PeakAtTheTunedNote)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (auto [note, hz] : { std::pair { 69, 440.0 }, std::pair { 60, 261.6256 } })
        {
            MorFX_Resonators bank;
            configure (bank, rate,
                       { { 0, 1.0f }, { 2, 0.0f }, { 3, rootValue (note) }, { 4, 0.5f }, { 6, 0.8f }, { 8, 1.0f } });
            Frames frames = impulse ((int) (0.5 * rate), 0.5f, 0.5f);
            run (bank, frames);
            EXPECT_NEAR (cents (ringingHz (frames, rate, (int) (0.05 * rate), (int) (0.4 * rate), hz), hz), 0.0, 5.0)
                << rate << " note " << note;
        }
    MorFX_Resonators shown;
    EXPECT_EQ (display (shown, 3, rootValue (69)), "A3");
    EXPECT_EQ (display (shown, 2, 0.5f), "4");
    EXPECT_EQ (display (shown, 5, 0.9f), "200 cent");
    EXPECT_EQ (display (shown, 5, 0.92f), "Minor");
    EXPECT_EQ (display (shown, 5, 0.96f), "Major");
}

// The decay in dB per second: Decay 0 gives 992 dB/s, Decay 1 gives 0.1 dB/s; the ringing falls at the shown
// rate (HF Damp at the bottom takes the upper partials away early: the fundamental is left).
TEST (Resonators, RingingFallsAtTheShownDecay)
{
    const float rate = 48000.0f;
    MorFX_Resonators bank;
    EXPECT_EQ (display (bank, 6, -1.0f), "992.3 dB/s");
    configure (bank, rate, { { 0, 1.0f }, { 2, 0.0f }, { 3, rootValue (69) }, { 6, 0.5f }, { 8, 0.0f } });
    const double dbPerSecond = std::atof (display (bank, 6, -1.0f).c_str());
    Frames frames = impulse ((int) (0.6 * rate), 0.5f, 0.5f);
    run (bank, frames);
    const double early = rms (frames, 0, (int) (0.1 * rate), (int) (0.15 * rate));
    const double late = rms (frames, 0, (int) (0.4 * rate), (int) (0.45 * rate));
    EXPECT_NEAR (20.0 * std::log10 (early / late), dbPerSecond * 0.3, 0.5);
    EXPECT_EQ (display (bank, 1, 0.5f), "50 %");
}

// With key tracking the bank follows the held note: a root of C4 (523 Hz) rings at the key's pitch.
TEST (Resonators, TrackingFollowsTheHeldKey)
{
    const float rate = 48000.0f;
    const double keyHz = 220.0;
    float keyBlock[2] = { (float) std::log (keyHz / 16.351599), 0.0f };
    MorFX_Resonators bank;
    bank.setKeyTrackSource (keyBlock);
    configure (bank, rate,
               { { 0, 1.0f }, { 2, 0.0f }, { 3, rootValue (72) }, { 4, 0.5f }, { 6, 0.8f }, { 8, 1.0f }, { 10, 1.0f } });
    EXPECT_EQ (display (bank, 10, -1.0f), "100 Trk");
    Frames frames = impulse ((int) (0.5 * rate), 0.5f, 0.5f);
    run (bank, frames);
    EXPECT_NEAR (cents (ringingHz (frames, rate, (int) (0.05 * rate), (int) (0.4 * rate), keyHz), keyHz), 0.0, 6.0);
}

// The name of Key/Rel is always written: empty until a key-track source is given, whatever the buffer held.
TEST (Resonators, KeyReleaseNameIsAlwaysWritten)
{
    MorFX_Resonators bank;
    char text[MorFX::textCapacity];
    std::memset (text, 'x', sizeof text);
    bank.getParameterName (10, text, sizeof text);
    EXPECT_STREQ (text, "");
    float keyBlock[2] = { -10.0f, 0.0f };
    bank.setKeyTrackSource (keyBlock);
    bank.getParameterName (10, text, sizeof text);
    EXPECT_STREQ (text, "Key/Rel");
    EXPECT_FLOAT_EQ (bank.parseParameterText (2, "4"), 3.0f / 6.9f);
    EXPECT_FLOAT_EQ (bank.parseParameterText (4, "0"), 0.5f);
}

// Bands 1 sits in the centre whatever the width.
TEST (Resonators, SingleBandIsCentred)
{
    const float rate = 48000.0f;
    MorFX_Resonators bank;
    configure (bank, rate, { { 0, 1.0f }, { 2, 0.0f }, { 6, 0.5f }, { 9, 1.0f } });
    Frames frames = impulse (4800, 0.5f, 0.5f);
    run (bank, frames);
    for (int i = 0; i < 4800; ++i)
        ASSERT_EQ (frames[2 * (std::size_t) i], frames[2 * (std::size_t) i + 1]);
}
