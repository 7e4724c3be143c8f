#include "dsp/common/UnitValue.h"
#include "dsp/effects/MorFX_ParaEQ.h"
#include "dsp/effects/MorFXFactory.h"
#include "dsp/effects/ParaEQTuneTable.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace effect_test;

namespace
{
// Every parameter at its neutral value: no band gain, no shelf gain, 0 dB output.
std::unique_ptr<MorFX_ParaEQ> flatEq (float rate, std::initializer_list<Setting> settings = {})
{
    auto eq = std::make_unique<MorFX_ParaEQ>();
    std::vector<Setting> all;
    for (int i : { 0, 2, 3, 4, 5, 6, 7, 8, 9 })
        all.push_back ({ i, 0.5f });
    for (auto s : settings)
        all = with (all, s.index, s.value);
    configure (*eq, rate, all);
    return eq;
}

// Steady-state gain in dB of the left channel for a sine at hz.
double gainDb (MorFX& effect, double hz, float rate)
{
    const int settle = (int) (0.3f * rate);
    const int measure = (int) (0.1f * rate);
    constexpr float amplitude = 0.1f;
    Frames frames = sine (settle + measure, hz, rate, amplitude);
    run (effect, frames);
    return 20.0 * std::log10 (rms (frames, 0, settle, settle + measure) / (amplitude / std::sqrt (2.0)));
}
} // namespace

// A band's frequency as the equaliser reports it; a plain frequency otherwise.
constexpr int atBand1 = -1, atBand2 = -2;

TEST (ParaEQ, GainAtFrequency)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Setting> settings;
        double hz, expectedDb, toleranceDb;
    };
    const Case cases[] = {
        { "flat at 100 Hz", {}, 100, 0, 0.01 },
        { "flat at 5 kHz", {}, 5000, 0, 0.01 },
        { "flat whatever frequency and width", { { 3, 0.1f }, { 4, 1.0f }, { 6, 0.9f }, { 7, 0.0f } }, 2000, 0, 0.01 },
        { "output +20 dB", { { 0, 1.0f } }, 1000, 20, 0.01 },
        { "output -10 dB", { { 0, 0.25f } }, 300, -10, 0.01 },
        { "band 1 boost", { { 2, 0.8f } }, atBand1, 12, 0.2 },
        { "band 1 boost far below", { { 2, 0.8f } }, 60, 0, 0.2 },
        { "band 1 narrow full boost", { { 2, 1.0f }, { 3, 0.3f }, { 4, 0.0f } }, atBand1, 20, 0.3 },
        { "band 1 wide boost high up", { { 2, 0.8f }, { 3, 0.9f }, { 4, 1.0f } }, atBand1, 12, 0.3 },
        { "band 2 boost", { { 5, 0.75f }, { 6, 0.8f } }, atBand2, 10, 0.2 },
        { "hype low", { { 8, 1.0f } }, 20, 12, 0.5 },
        { "hype low leaves the top", { { 8, 0.0f } }, 8000, 0, 0.1 },
        { "hype high", { { 9, 1.0f } }, 20000, 12, 0.7 },
        { "hype high cut leaves the bass", { { 9, 0.0f } }, 50, 0, 0.1 },
    };
    for (float rate : testRates)
        for (const auto& c : cases)
        {
            auto eq = flatEq (rate, c.settings);
            const double hz = c.hz == atBand1   ? eq->getBandFrequency (0)
                              : c.hz == atBand2 ? eq->getBandFrequency (1)
                                                : c.hz;
            EXPECT_NEAR (gainDb (*eq, hz, rate), c.expectedDb, c.toleranceDb) << c.what << " at " << rate;
        }
}

// At rates whose band edge lies below the fixed 6 kHz shelf, the equaliser stays what its settings say: flat when
// flat, and a lift of the top that rings out instead of running away.
TEST (ParaEQ, LowRatesKeepTheShelvesBelowTheBandEdge)
{
    for (const float rate : { 8000.0f, 11025.0f, 16000.0f, 22050.0f })
    {
        SCOPED_TRACE (rate);
        auto flat = flatEq (rate);
        EXPECT_NEAR (gainDb (*flat, 200.0, rate), 0.0, 0.01);
        auto plain = flatEq (rate);
        EXPECT_NEAR (gainDb (*plain, 0.4 * rate, rate), 0.0, 0.01);

        for (const float hype : { 0.0f, 1.0f })
        {
            auto eq = flatEq (rate, { { 8, hype }, { 9, hype } });
            const int burst = (int) (0.5f * rate);
            Frames frames = noise (burst + (int) rate, 0.5f);
            for (std::size_t i = 2 * (std::size_t) burst; i < frames.size(); ++i)
                frames[i] = 0.0f;
            run (*eq, frames);
            EXPECT_TRUE (allFinite (frames));
            // A 12 dB lift of full-scale noise stays within a few times the input's peak...
            EXPECT_LT (peak (frames, 0, burst), 4.0f) << "hype " << hype;
            // ...and the second after the burst falls silent.
            EXPECT_LT (peak (frames, burst + (int) (0.5f * rate), burst + (int) rate), 1.0e-6f) << "hype " << hype;
        }
    }
}

// Cut bands sit a little below their nominal frequency; their deepest point has the set gain.
TEST (ParaEQ, CutDepth)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Setting> settings;
        int band;
        double expectedDb;
    };
    const Case cases[] = {
        { "band 1 cut", { { 2, 0.2f } }, 0, -12 },
        { "band 2 wide full cut", { { 5, 0.0f }, { 6, 0.6f }, { 7, 1.0f } }, 1, -20 },
    };
    for (float rate : testRates)
        for (const auto& c : cases)
        {
            const double nominal = flatEq (rate, c.settings)->getBandFrequency (c.band);
            double deepest = 0.0;
            for (double ratio = 0.7; ratio < 1.05; ratio *= 1.02)
            {
                auto eq = flatEq (rate, c.settings);
                deepest = std::min (deepest, gainDb (*eq, nominal * ratio, rate));
            }
            EXPECT_NEAR (deepest, c.expectedDb, 0.3) << c.what << " at " << rate;
        }
}

TEST (ParaEQ, NamesAndDisplayTexts)
{
    MorFX_ParaEQ eq;
    const char* names[] = { "Output", "",        "Gain 1",   "Freq 1",    "Width 1", "Gain 2",
                            "Freq 2", "Width 2", "Hype Low", "Hype High", "",        "" };
    for (int i = 0; i < MorFX::numParameters; ++i)
    {
        EXPECT_EQ (name (eq, i), names[i]) << i;
        EXPECT_FALSE (eq.isSwitch (i)) << i;
        EXPECT_EQ (eq.getNumSteps (i), 127) << i;
        EXPECT_TRUE (eq.isParameterUsed (i)) << i;
    }
    EXPECT_EQ (name (eq, -1), "Parametric EQ");

    struct Case
    {
        int index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 0, 0.5f, "+0.0 dB" },   { 0, 1.0f, "+20.0 dB" }, { 0, 0.0f, "-20.0 dB" },  { 2, 0.75f, "+10.0 dB" },
        { 5, 0.25f, "-10.0 dB" }, { 4, 0.0f, "0.25 oct" }, { 4, 0.5f, "0.71 oct" },  { 7, 1.0f, "2.00 oct" },
        { 8, 0.0f, "-12.0 dB" },  { 9, 1.0f, "+12.0 dB" }, { 9, 0.625f, "+3.0 dB" }, { 1, 0.3f, "30 %" },
        { 10, 1.0f, "100 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (display (eq, c.index, c.value), c.text) << c.index << " at " << c.value;
}

TEST (ParaEQ, ConstructedDefaultsAndWorkingFrequencies)
{
    MorFX_ParaEQ eq;
    // Before the engine applies stored values: band 1 flat at about 707 Hz, band 2 at -20 dB and 31.25 Hz,
    // both shelves at -12 dB.
    const std::pair<int, const char*> constructed[] = { { 0, "+0.0 dB" },  { 2, "+0.0 dB" }, { 3, "707 Hz" },
                                                        { 5, "-20.0 dB" }, { 6, "31 Hz" },   { 8, "-12.0 dB" },
                                                        { 9, "-12.0 dB" } };
    for (auto [index, text] : constructed)
        EXPECT_EQ (display (eq, index, -1.0f), text) << index;
    EXPECT_NEAR (eq.getBandFrequency (1), 31.25f, 0.01f);

    // The frequency texts show the band's working frequency, not the value asked about.
    EXPECT_EQ (display (eq, 3, 0.9f), "707 Hz");
    eq.setParameter (3, 1.0f);
    EXPECT_EQ (display (eq, 3, 0.0f), "16.00 kHz");
    eq.setParameter (6, 0.75f);
    EXPECT_EQ (display (eq, 6, -1.0f), "3.36 kHz");
}

TEST (ParaEQ, BandDesignReadsTheTuneTable)
{
    constexpr float rate = 48000.0f;
    const float at1200 = 1200.0f; // column 0.5 at 48 kHz
    struct Case
    {
        const char* what;
        float gain, frequency, width;
        float cut, tune, damp;
    };
    const Case cases[] = {
        { "flat band", 0.5f, at1200, 0.3f, 0.0f, 0.0f, 0.0f },
        { "boost, width 0", 1.0f, at1200, 0.0f, -4.5f, 0.156f, 0.0625f },
        { "boost, width 1 reads row 4", 1.0f, at1200, 1.0f, -4.5f, 0.15f, 0.5f },
        { "cut, width 0", 0.0f, at1200, 0.0f, 0.45f, 0.15f, 0.5f },
        { "cut, width 1 reads row 7", 0.0f, at1200, 1.0f, 0.45f, 0.115f, 4.0f },
        { "above rate / 2.5 reads column 8", 1.0f, 22000.0f, 0.0f, -4.5f, 1.849f, 0.0625f },
        { "hostile width", 1.0f, at1200, 7.0f, -4.5f, 0.15f, 0.5f },
    };
    for (const auto& c : cases)
    {
        const auto t = MorFX_ParaEQ::designBand (c.gain, c.frequency, c.width, rate);
        EXPECT_NEAR (t.cut, c.cut, 1e-3f) << c.what;
        if (c.damp != 0.0f)
        {
            EXPECT_NEAR (t.tune, c.tune, 1e-4f) << c.what;
            EXPECT_NEAR (t.damp, c.damp, 1e-3f) << c.what;
        }
    }
    EXPECT_EQ (paraEqTuneTable[7][9], 0.46f);
}

TEST (ParaEQ, TailLastsHalfASecond)
{
    for (float rate : testRates)
    {
        auto eq = flatEq (rate, { { 2, 0.9f } });
        constexpr int block = 1000;
        const int tail = (int) (0.5f * rate);
        EXPECT_EQ (silentBlocksProcessed (*eq, block, 1000), tail / block + 1) << rate;
    }
}

TEST (ParaEQ, SilenceInSilenceOut)
{
    auto eq = flatEq (48000.0f, { { 0, 1.0f }, { 2, 1.0f }, { 8, 1.0f }, { 9, 1.0f } });
    Frames frames (2 * 48000, 0.0f);
    run (*eq, frames);
    for (float x : frames)
        ASSERT_LT (std::fabs (x), 1e-5f);
}

TEST (ParaEQ, HostileInputAndParametersStayFinite)
{
    for (float rate : testRates)
    {
        auto eq = flatEq (rate,
                          { { 0, 1.0f }, { 2, 1.0f }, { 3, 1.0f }, { 4, 0.0f }, { 5, 0.0f }, { 8, 1.0f }, { 9, 1.0f } });
        expectFiniteUnderHostileInput (*eq);

        for (float hostile :
             { std::numeric_limits<float>::quiet_NaN(), -5.0f, 40.0f, std::numeric_limits<float>::infinity() })
        {
            for (int i = 0; i < MorFX::numParameters; ++i)
                eq->setParameter (i, unitValueFromOutside (hostile, 0.0f));
            Frames frames = noise (4096);
            run (*eq, frames);
            EXPECT_TRUE (allFinite (frames)) << rate << " " << hostile;
            // Four bands boosting at one frequency and the output gain at its top stack to about +50 dB over
            // the 0.5 noise (peaks near 180); a band running away goes far past that.
            EXPECT_LT (peak (frames, 0, 4096), 1000.0f) << rate << " " << hostile;
        }
    }
}

// Typed levels and widths read in the units they are shown in, held to their ranges.
TEST (ParaEQ, ParsingFollowsTheShownUnits)
{
    MorFX_ParaEQ eq;
    EXPECT_FLOAT_EQ (eq.parseParameterText (0, "40"), 1.0f);
    EXPECT_EQ (display (eq, 2, eq.parseParameterText (2, "-3")), "-3.0 dB");
    EXPECT_EQ (display (eq, 8, eq.parseParameterText (8, "+6.0 dB")), "+6.0 dB");
    EXPECT_FLOAT_EQ (eq.parseParameterText (1, "OFF"), 0.0f);
    EXPECT_FLOAT_EQ (eq.parseParameterText (7, "250"), 1.0f);
    EXPECT_EQ (display (eq, 4, eq.parseParameterText (4, "1.00 oct")), "1.00 oct");
}

// Back from shelves, bands and output gain all moved, the flat setting measures flat across the audio band:
// every glide ends on its target exactly.
TEST (ParaEQ, FlatAfterChangesAtEveryRate)
{
    for (float rate : testRates)
    {
        auto eq = flatEq (rate, { { 0, 0.9f }, { 2, 0.9f }, { 5, 0.1f }, { 8, 1.0f }, { 9, 0.0f } });
        Frames warm = noise ((int) (0.2f * rate));
        run (*eq, warm);
        for (int i : { 0, 2, 5, 8, 9 })
            eq->setParameter (i, 0.5f);
        for (double hz : { 20.0, 100.0, 1000.0, 6000.0, 12000.0, 20000.0 })
            EXPECT_NEAR (gainDb (*eq, hz, rate), 0.0, 0.01) << hz << " Hz at " << rate;
    }
}

// A band whose gain, frequency and width all glide from one extreme to the other at once passes through tune
// and width pairs neither end has: a boost high up becoming a wide cut goes through a wide band at a high
// frequency, which the recursion cannot take. On a 440 Hz sine the output stays within twice the input peak
// at the larger of the two band gains, and the glide adds no step beyond what the sine itself takes at the
// level it has there (at a rate whose Nyquist frequency lies well above the range). Afterwards the band
// sounds as its end settings do.
TEST (ParaEQ, BandsGlideAcrossTheirExtremesWithoutRunningAway)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Setting> from, to;
    };
    // gain, frequency and width of band 1 (2, 3, 4) and band 2 (5, 6, 7)
    const Case cases[] = {
        { "wide boost at the top to wide cut a little lower",
          { { 2, 1.0f }, { 3, 1.0f }, { 4, 1.0f } },
          { { 2, 0.0f }, { 3, 0.9f }, { 4, 0.86f } } },
        { "wide cut a little lower to wide boost at the top",
          { { 2, 0.0f }, { 3, 0.9f }, { 4, 0.86f } },
          { { 2, 1.0f }, { 3, 1.0f }, { 4, 1.0f } } },
        { "middle boost at the top to wide cut at the top",
          { { 2, 1.0f }, { 3, 1.0f }, { 4, 0.5f } },
          { { 2, 0.0f }, { 3, 1.0f }, { 4, 1.0f } } },
        { "wide cut at the bottom to middle boost at the top",
          { { 2, 0.0f }, { 3, 0.0f }, { 4, 1.0f } },
          { { 2, 1.0f }, { 3, 1.0f }, { 4, 0.5f } } },
        { "both bands cross",
          { { 2, 1.0f }, { 3, 1.0f }, { 4, 1.0f }, { 5, 0.0f }, { 6, 1.0f }, { 7, 1.0f } },
          { { 2, 0.0f }, { 3, 0.9f }, { 4, 0.86f }, { 5, 1.0f }, { 6, 1.0f }, { 7, 0.5f } } },
        { "narrow boost at the top to wide cut at the top",
          { { 2, 1.0f }, { 3, 1.0f }, { 4, 0.0f } },
          { { 2, 0.0f }, { 3, 1.0f }, { 4, 1.0f } } },
        { "narrow boost at the top to wide cut at the bottom",
          { { 2, 1.0f }, { 3, 1.0f }, { 4, 0.0f } },
          { { 2, 0.0f }, { 3, 0.0f }, { 4, 1.0f } } },
    };
    constexpr float amplitude = 0.05f;
    constexpr int block = 256;
    for (float rate : { 44100.0f, 192000.0f })
        for (const auto& c : cases)
        {
            auto eq = flatEq (rate, c.from);
            const int settle = (int) (1.0f * rate) / block * block;
            const int total = settle + (int) (2.0f * rate);
            const int window = (int) (0.25f * rate);
            Frames frames = sine (total, measureHz, rate, amplitude);
            for (int start = 0; start < total; start += block)
            {
                if (start == settle)
                    for (auto s : c.to)
                        eq->setParameter (s.index, s.value);
                bool silent = false;
                eq->process (frames.data() + 2 * start, std::min (block, total - start), 0.0, &silent);
            }

            float largestGain = 1.0f;
            for (auto settings : { c.from, c.to })
                for (auto s : settings)
                    if (s.index == 2 || s.index == 5)
                        largestGain = std::max (largestGain, std::exp (4.6052f * s.value - 2.3026f));
            EXPECT_LE (peak (frames, settle, total), 2.0f * amplitude * largestGain) << c.what << " at " << rate;
            const float steadyStep = std::max (largestStep (frames, settle - window, settle),
                                               largestStep (frames, total - window, total));
            // At 44.1 kHz the top of the band's range lies near the Nyquist frequency, where the glide of any
            // boost there rings a little by itself (crossing or not, about 30 dB under the input for a few
            // milliseconds); the steps are judged where the range lies well below it.
            if (rate > 100000.0f)
            {
                EXPECT_LE (stepExcess (frames, settle, total, steadyStep, rate), clickLimit) << c.what << " at " << rate;
            }
            // Settled again: the last quarter second is as loud as the end settings give on their own.
            auto fresh = flatEq (rate, c.to);
            Frames reference = sine (total, measureHz, rate, amplitude);
            run (*fresh, reference, block);
            EXPECT_NEAR (peak (frames, total - window, total), peak (reference, total - window, total), 0.01f * amplitude)
                << c.what << " at " << rate;
        }
}
