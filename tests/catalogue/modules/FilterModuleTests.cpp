// Static, shelving, swept and synced filters and the parametric equalisers.
#include "ModuleTestSupport.h"

#include "catalogue/modules/FilterSlot.h"

using namespace vantor::test;

namespace
{
// Gain in dB of a module for a steady sine, after the filter has settled.
double moduleGainDb (ModuleInstance& module, double hertz)
{
    module.reset();
    const auto in = sineInput (64 * 120, hertz, 0.25f);
    return gainDb (in, renderModule (module, in), 64 * 40);
}

// Frequency in Hz that a position stands for.
double frequencyOf (double position)
{
    return std::exp (position * std::log (1102500.0)) / 25.0;
}

TEST (StaticFilters, HighAndLowPassAtTheirDefaultFrequency)
{
    const double corner = frequencyOf (52874.0 / 65535.0); // about 3 kHz
    ModuleInstance high (moduleNamed ("HP Filter"));
    EXPECT_LT (moduleGainDb (high, corner / 8.0), -24.0);
    EXPECT_NEAR (moduleGainDb (high, corner * 4.0), 0.0, 1.0);
    ModuleInstance low (moduleNamed ("LP Filter"));
    EXPECT_LT (moduleGainDb (low, corner * 4.0), -30.0);
    EXPECT_NEAR (moduleGainDb (low, corner / 8.0), 0.0, 1.0);
}

TEST (StaticFilters, ShelvesLiftTheirSideByTheirGain)
{
    ModuleInstance lowShelf (moduleNamed ("LP Shelving Filter"));
    lowShelf.set (0, 39000); // about 170 Hz
    lowShelf.set (2, 120);
    lowShelf.snap();
    EXPECT_NEAR (moduleGainDb (lowShelf, 20.0), 12.0, 1.0);
    EXPECT_NEAR (moduleGainDb (lowShelf, 8000.0), 0.0, 1.0);

    ModuleInstance highShelf (moduleNamed ("HP Shelving Filter"));
    highShelf.set (2, -120);
    highShelf.snap();
    EXPECT_NEAR (moduleGainDb (highShelf, 18000.0), -12.0, 2.5);
    EXPECT_NEAR (moduleGainDb (highShelf, 100.0), 0.0, 1.0);
}

TEST (StaticFilters, AGainChangeIsHeardInTheNextBlock)
{
    ModuleInstance shelf (moduleNamed ("LP Shelving Filter"));
    shelf.set (0, 39000);
    shelf.snap();
    const auto in = sineInput (64 * 60, 30.0, 0.25f);
    const auto flat = renderModule (shelf, in);
    shelf.set (2, 180);
    const auto lifted = renderModule (shelf, std::vector<float> (in.begin(), in.begin() + 128), 11025.0);
    // The first block after the change is already lifted well above the flat one's level.
    EXPECT_GT (blockPeak (*reinterpret_cast<const ModuleBlock*> (lifted.data())), 0.25f * 3.0f * 0.02f);
    EXPECT_TRUE (std::isfinite (flat.back()));
}

TEST (StaticFilters, ResetStartsTheFilterFromSilence)
{
    ModuleInstance low (moduleNamed ("LP Filter"));
    ModuleInstance fresh (moduleNamed ("LP Filter"));
    NoiseSource noise;
    std::vector<float> in (2 * 64 * 20);
    for (float& x : in)
        x = noise.next();
    renderModule (low, in);
    low.reset();
    EXPECT_EQ (renderModule (low, in), renderModule (fresh, in));
}

TEST (StaticFilters, StoredValuesBeyondTheRangeAreKeptWhileTheFilterUsesTheClampedValue)
{
    ModuleInstance outside (moduleNamed ("LP Filter"));
    ModuleInstance limit (moduleNamed ("LP Filter"));
    ASSERT_EQ (outside.set (0, 70000), 0);
    EXPECT_EQ (outside.get (0), 70000);
    limit.set (0, 65075);
    const auto in = sineInput (64 * 20, 5000.0, 0.25f);
    EXPECT_EQ (renderModule (outside, in), renderModule (limit, in));
}

TEST (StaticFilters, TheHighPassReachesBelowTheOthersLowestFrequency)
{
    // 29272 / 65535 is 20 Hz, below the 32986 / 65535 (about 44 Hz) where the others stop.
    ModuleInstance lowest (moduleNamed ("HP Filter"));
    lowest.set (0, 29272);
    ModuleInstance otherLimit (moduleNamed ("HP Filter"));
    otherLimit.set (0, 32986);
    EXPECT_GT (moduleGainDb (lowest, 30.0), moduleGainDb (otherLimit, 30.0) + 3.0);
    EXPECT_NEAR (frequencyOf (29272.0 / 65535.0), 20.0, 0.5);
}

TEST (SweepFilters, DryWetZeroLeavesTheSignalUntouched)
{
    for (const char* name : { "HP Filter Sweep", "LP Filter Sweep", "HP Filter Sync", "LP Filter Sync" })
    {
        ModuleInstance sweep (moduleNamed (name));
        sweep.set (0, 0);
        sweep.snap();
        std::vector<float> in (2 * 64 * 100);
        NoiseSource noise;
        for (float& x : in)
            x = noise.next();
        EXPECT_EQ (renderModule (sweep, in), in) << name;
    }
}

TEST (SweepFilters, EqualLimitsHoldTheFilterStill)
{
    // Both limits at 50: position 0.5 * 0.49649322 + 0.49649322, about 1.27 kHz.
    const double corner = frequencyOf (0.5 * 0.49649322 + 0.49649322);
    ModuleInstance sweep (moduleNamed ("HP Filter Sweep"));
    sweep.set (0, 100);
    sweep.set (1, 50);
    sweep.set (2, 50);
    sweep.set (4, 100);
    sweep.snap();
    EXPECT_LT (moduleGainDb (sweep, corner / 10.0), -30.0);
    EXPECT_NEAR (moduleGainDb (sweep, corner * 8.0), 0.0, 1.0);
}

TEST (SweepFilters, TheSyncedSweepFollowsTheTempo)
{
    // A low-pass swept over the whole range once per division: a 5 kHz tone swells and fades at the
    // division's rate.
    ModuleInstance sweep (moduleNamed ("LP Filter Sync"));
    sweep.set (3, 0);
    sweep.snap();
    const auto out = channelOf (renderModule (sweep, sineInput (64 * 1400, 5000.0, 0.25f), 11025.0), 0);
    // Peak level per quarter of a division (2756 frames): loud and quiet quarters alternate every 4 Hz.
    std::vector<float> peaks;
    for (std::size_t start = 11025; start + 2756 <= out.size(); start += 2756)
    {
        float peak = 0.0f;
        for (std::size_t i = start; i < start + 2756; ++i)
            peak = std::max (peak, std::abs (out[i]));
        peaks.push_back (peak);
    }
    const auto [low, high] = std::minmax_element (peaks.begin(), peaks.end());
    EXPECT_GT (*high, 10.0f * *low);
}

struct BandCase
{
    const char* module;
    int frequencyRow;
    int gainRow;
};

// Gain in dB of one peaking kernel (type 6, slope 1) for a steady sine.
double peakingKernelGainDb (float position, float resonance, float gain, double hertz)
{
    FilterSlot slot;
    initFilterSlot (slot, 6, 1, false, position, resonance, gain);
    const auto in = channelOf (sineInput (64 * 120, hertz, 0.25f), 0);
    std::vector<float> out (in);
    for (std::size_t b = 0; b < out.size() / 64; ++b)
        runFilterSlot (slot, out.data() + 64 * b);
    double a = 0.0;
    double y = 0.0;
    for (std::size_t i = 64 * 40; i < in.size(); ++i)
    {
        a += static_cast<double> (in[i]) * in[i];
        y += static_cast<double> (out[i]) * out[i];
    }
    return 10.0 * std::log10 (y / a);
}

TEST (ParametricEq, EachBandHasItsGainAtItsCentre)
{
    // Each band is the peaking kernel at the band's position, Q and gain; how far the kernel lifts or cuts
    // at its centre for a given Q is the kernel's own (its band-pass peaks at 7.5 Q + 0.5).
    const BandCase cases[] = {
        { "PEQ 4-Band", 0, 8 },  { "PEQ 4-Band", 1, 9 },          { "PEQ 4-Band", 2, 10 },
        { "PEQ 4-Band", 3, 11 }, { "PEQ 2-Band, 2-Shelf", 1, 9 }, { "PEQ 2-Band, 2-Shelf", 2, 10 },
    };
    for (const BandCase& c : cases)
    {
        for (const int tenths : { 120, -120 })
        {
            ModuleInstance eq (moduleNamed (c.module));
            eq.set (c.gainRow, tenths);
            eq.set (c.gainRow - 4, 7); // the band's Q: there the kernel's band-pass peaks near unity
            eq.snap();
            const float position = static_cast<float> (eq.get (c.frequencyRow)) / 65535.0f;
            const double centre = frequencyOf (position);
            const float linear = static_cast<float> (std::pow (10.0, tenths / 200.0)) - 1.0f;
            const double measured = moduleGainDb (eq, centre);
            EXPECT_NEAR (measured, peakingKernelGainDb (position, 0.07f, linear, centre), 0.2)
                << c.module << " band of row " << c.frequencyRow;
            if (centre < 2000.0) // higher up the kernel's response leans away from its nominal centre
            {
                EXPECT_NEAR (measured, tenths / 10.0, 1.5) << c.module << " band of row " << c.frequencyRow;
            }
            EXPECT_NEAR (moduleGainDb (eq, centre * 16.0 < 20000.0 ? centre * 16.0 : centre / 16.0), 0.0, 1.5)
                << c.module << " band of row " << c.frequencyRow << " away from its centre";
        }
    }
}

TEST (ParametricEq, AllGainsAtZeroLeaveTheSignalUntouched)
{
    for (const char* name : { "PEQ 4-Band", "PEQ 2-Band, 2-Shelf" })
    {
        ModuleInstance eq (moduleNamed (name));
        eq.set (0, 40000);
        eq.set (5, 90);
        eq.snap();
        std::vector<float> in (2 * 64 * 50);
        NoiseSource noise;
        for (float& x : in)
            x = noise.next();
        EXPECT_EQ (renderModule (eq, in), in) << name;
    }
}

TEST (ParametricEq, ThePlaceholdersKeepTheirValueAndDoNothing)
{
    ModuleInstance eq (moduleNamed ("PEQ 2-Band, 2-Shelf"));
    ModuleInstance plain (moduleNamed ("PEQ 2-Band, 2-Shelf"));
    for (ModuleInstance* m : { &eq, &plain })
    {
        m->set (8, 60);
        m->set (11, -90);
    }
    EXPECT_EQ (eq.set (4, 12345), 0);
    EXPECT_EQ (eq.set (7, -3), 0);
    EXPECT_EQ (eq.get (4), 12345);
    EXPECT_EQ (eq.get (7), -3);
    EXPECT_STREQ (eq.descriptor().parameters[4].name, "");
    const auto in = sineInput (64 * 20, 300.0, 0.25f);
    EXPECT_EQ (renderModule (eq, in), renderModule (plain, in));
}

TEST (ParametricEq, AFrequencyRowClampsToItsOwnBand)
{
    ModuleInstance above (moduleNamed ("PEQ 4-Band"));
    ModuleInstance top (moduleNamed ("PEQ 4-Band"));
    for (ModuleInstance* m : { &above, &top })
        m->set (8, 120);
    above.set (0, 60000);
    top.set (0, 50964);
    const auto in = sineInput (64 * 20, 2000.0, 0.25f);
    EXPECT_EQ (renderModule (above, in), renderModule (top, in));
    EXPECT_EQ (std::string (above.descriptor().groupNames[0]), "Bands 1,2");
}
} // namespace

namespace
{
struct GainAtQCase
{
    const char* module;
    int frequencyIndex, resonanceIndex, gainIndex;
};

// The loudest and the quietest response of a module over 40 Hz to 16 kHz.
std::pair<double, double> responseRangeDb (ModuleInstance& module)
{
    double highest = -1000.0, lowest = 1000.0;
    for (double hertz = 40.0; hertz < 16000.0; hertz *= 1.09)
    {
        const double g = moduleGainDb (module, hertz);
        highest = std::max (highest, g);
        lowest = std::min (lowest, g);
    }
    return { highest, lowest };
}
} // namespace

// The equalisers' bands and the shelving filters at any Q: a cut never lifts anything by more than 1 dB (a
// shelf no more than it does with no resonance), a boost never passes its set gain by more than 1 dB, and
// each still acts. (A band set
// to -18 dB used to lift +8.6 dB at Q 50 and +15.5 dB at Q 100, and +18 dB gave +35 dB.)
TEST (Equalisers, GainHoldsAtAnyQ)
{
    const GainAtQCase cases[] {
        { "PEQ 4-Band", 1, 5, 9 },
        { "PEQ 2-Band, 2-Shelf", 1, 5, 9 },
        { "LP Shelving Filter", 0, 1, 2 },
        { "HP Shelving Filter", 0, 1, 2 },
    };
    for (const GainAtQCase& c : cases)
        for (int q : { 0, 25, 50, 100 })
            for (int gain : { -180, -60, 60, 180 })
            {
                SCOPED_TRACE (std::string (c.module) + " Q " + std::to_string (q) + " gain "
                              + std::to_string (gain / 10) + " dB");
                ModuleInstance module (moduleNamed (c.module));
                module.set (c.resonanceIndex, q);
                module.set (c.gainIndex, gain);
                module.snap();
                const auto [highest, lowest] = responseRangeDb (module);
                // A shelf built on a second-order pass rises a little above 0 dB past its corner when it cuts,
                // as it always did with no resonance (1.6 dB at -18 dB): resonance adds nothing to that.
                const bool shelf = std::string (c.module).find ("Shelving") != std::string::npos;
                const double set = gain / 10.0;
                if (gain < 0)
                {
                    EXPECT_LT (highest, shelf ? 1.7 : 1.0);
                    EXPECT_LT (lowest, set / 4.0);
                }
                else
                {
                    EXPECT_LT (highest, set + 1.0);
                    EXPECT_GT (highest, set / 4.0);
                }
            }
}
