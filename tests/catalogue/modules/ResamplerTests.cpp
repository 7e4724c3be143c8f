// "Resampler": exact dry passage, the hold's first frame, unity gain at DC, the corner that follows "Rate",
// and the pitch of a tone through changes of "Rate" and "Decim".
#include "ModuleTestSupport.h"

#include <complex>

using namespace vantor::test;

namespace
{
// Magnitude of a Hann-windowed stretch of one channel at a frequency.
double windowedMagnitude (const std::vector<float>& channel, std::size_t from, std::size_t length, double hertz)
{
    std::complex<double> sum;
    const double w = 2.0 * M_PI * hertz / 44100.0;
    for (std::size_t n = 0; n < length; ++n)
    {
        // The window fades both ends to zero, so a tone that does not fit a whole number of cycles
        // spreads less into other frequencies. The sum is not normalised: results compare only for
        // equal lengths.
        const double hann = 0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (n) / static_cast<double> (length));
        sum += hann * static_cast<double> (channel[from + n]) * std::polar (1.0, -w * static_cast<double> (n));
    }
    return std::abs (sum);
}

// Frequency of the strongest component between low and high, found on a 5 Hz grid and refined to 0.05 Hz.
double strongestHertz (const std::vector<float>& channel, std::size_t from, std::size_t length, double low, double high)
{
    double best = low;
    double bestMagnitude = -1.0;
    // For the 2048 frames used below, the main lobe of the window is about 86 Hz wide, so a 5 Hz
    // grid cannot step over the peak.
    for (double step : { 5.0, 0.05 })
    {
        // Both limits are fixed before the inner loop, so a new best does not shift the range
        // being searched. The best magnitude is kept from the coarse pass, and a fine point must
        // exceed it.
        const double start = step == 5.0 ? low : best - 5.0;
        const double stop = step == 5.0 ? high : best + 5.0;
        for (double f = start; f <= stop; f += step)
        {
            const double m = windowedMagnitude (channel, from, length, f);
            if (m > bestMagnitude)
            {
                bestMagnitude = m;
                best = f;
            }
        }
    }
    return best;
}

double cents (double hertz, double reference)
{
    return 1200.0 * std::log2 (hertz / reference);
}

TEST (Resampler, DryWetZeroPassesTheInputExactly)
{
    ModuleInstance instance (moduleNamed ("Resampler"));
    instance.set (0, 0);
    // A strong "Decim" would show in the output if any of the wet path leaked through.
    instance.set (2, 80);
    const std::vector<float> in = sineInput (1024, 700.0, 0.9f);
    EXPECT_EQ (renderModule (instance, in), in);
}

TEST (Resampler, AConstantReachesTheOutputUnchangedAfterTheFirstHeldFrame)
{
    for (const int rate : { 0, 50, 100 })
    {
        ModuleInstance instance (moduleNamed ("Resampler"));
        instance.set (1, rate);
        const std::vector<float> out = renderModule (instance, std::vector<float> (2 * 4096, 0.5f));
        EXPECT_EQ (out[0], 0.0f) << rate; // the phase reaches exactly 1 on the first frame: nothing held yet
        // 4096 frames give the filters time to settle, even at the lowest "Rate".
        EXPECT_NEAR (out.back(), 0.5f, 1.0e-5f) << rate;
    }
}

TEST (Resampler, RateMovesThePrefilterCorner)
{
    const auto levelAt = [] (int rate, double hertz)
    {
        ModuleInstance instance (moduleNamed ("Resampler"));
        instance.set (1, rate);
        // Each call uses a fresh instance, and the level is measured over the second half only,
        // past the start-up.
        const std::vector<float> in = sineInput (4096, hertz, 0.5f);
        return gainDb (in, renderModule (instance, in), 2048);
    };
    EXPECT_GT (levelAt (100, 5000.0), -3.0) << "Rate 100 keeps most of the audio band";
    EXPECT_LT (levelAt (0, 5000.0), -30.0) << "Rate 0 is dull";
    // Rules out that "Rate" 0 simply lowers the level of everything.
    EXPECT_GT (levelAt (0, 100.0), -1.0) << "Rate 0 still passes the bass";
}

TEST (Resampler, ChangingRateAndDecimationKeepsThePitch)
{
    struct Setting
    {
        int rate;
        int decim;
    };
    const Setting settings[] = { { 100, 0 }, { 60, 50 }, { 100, 100 }, { 30, 20 } };
    // A multiple of 64, because renderModule processes whole blocks only and would leave leftover
    // frames as unprocessed input.
    constexpr std::size_t stretch = 64 * 96; // frames per setting
    // One instance runs through all the settings and the sine continues across the changes, so
    // state from one setting carries into the next.
    ModuleInstance instance (moduleNamed ("Resampler"));
    const std::vector<float> in = sineInput (stretch * std::size (settings), 1000.0, 0.5f);
    std::vector<float> out (in.size());
    for (std::size_t k = 0; k < std::size (settings); ++k)
    {
        instance.set (1, settings[k].rate);
        instance.set (2, settings[k].decim);
        const std::vector<float> part (in.begin() + static_cast<std::ptrdiff_t> (2 * k * stretch),
                                       in.begin() + static_cast<std::ptrdiff_t> (2 * (k + 1) * stretch));
        const std::vector<float> rendered = renderModule (instance, part);
        std::copy (rendered.begin(), rendered.end(), out.begin() + static_cast<std::ptrdiff_t> (2 * k * stretch));
    }
    const std::vector<float> left = channelOf (out, 0);
    for (std::size_t k = 0; k < std::size (settings); ++k)
    {
        // Frames 1024 to 3071 of each 6144-frame stretch, clear of the change at its start.
        const double hertz = strongestHertz (left, k * stretch + 1024, 2048, 900.0, 1100.0);
        // Two cents at 1000 Hz are about 1.16 Hz, well above the 0.05 Hz search step.
        EXPECT_NEAR (cents (hertz, 1000.0), 0.0, 2.0)
            << "Rate " << settings[k].rate << ", Decim " << settings[k].decim << ": " << hertz << " Hz";
    }
}
} // namespace
