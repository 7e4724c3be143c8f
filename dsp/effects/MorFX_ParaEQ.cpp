#include "dsp/effects/MorFX_ParaEQ.h"

#include "dsp/effects/Decibels.h"
#include "dsp/effects/EffectConstants.h"
#include "dsp/effects/ParaEQTuneTable.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/StereoLanes.h"
#include "dsp/effects/TailRule.h"
#include "dsp/common/RarePath.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cmath>

namespace
{
// A band rings at its frequency f, decaying as e^(-damping pi f t), from its gain (and the shelves' lift) above
// full scale (measured on the sound: full-scale bursts, each band at its narrowest, lowest and highest gain);
// the shelves and a wide band ring out within the shortest tail.
constexpr double shortestEqualiserTailSeconds = 0.1;
} // namespace

namespace
{
constexpr float shelfQ = 0.57f;
constexpr float lowShelfHz = 100.0f;
constexpr float highShelfHz = 6000.0f;

// A band's gain: -20 dB .. +20 dB (shown so), exponentially.
constexpr float logOfBandGainSpan = 4.6052f; // ln 100
constexpr float halfLogOfBandGainSpan = 2.3026f; // ln 10
constexpr double shownBandGainSpanDb = 40.0;
constexpr double shownDeepestBandCutDb = 20.0;
// A band's frequency: 31.25 Hz .. 16 kHz, exponentially.
constexpr float logOfBandFrequencySpan = 6.2383f; // ln 512
constexpr float logOfLowestBandHz = 3.442f; // ln 31.25
constexpr double hertzPerKilohertz = 1000.0;
// The Hype shelves: -12 dB .. +12 dB, in proportion.
constexpr float shelfSpanDb = 24.0f;
constexpr float deepestShelfCutDb = 12.0f;
// A band's damping: 1/16 (a boost) or 1/2 (a cut) at its narrowest, eight times that at its widest,
// exponentially; the width shows 0.25 to 2 octaves.
constexpr float logOfDampingSpan = 2.07944f; // ln 8
constexpr float logOfNarrowestBoostDamping = -2.7726f; // ln 1/16
constexpr float logOfNarrowestCutDamping = -0.69315f; // ln 1/2
constexpr double logOfShownWidthSpan = 2.0794; // ln 8
constexpr double logOfNarrowestShownOctaves = 1.3863; // -ln 0.25
// The most the frequency coefficient may move: 20 octaves a second.
constexpr float steepestOctavesPerSecond = 20.0f;
// The tuning table's columns: frequency over rate, 20 columns per unit, the last pair from rate / 2.5 up; its rows:
// three per set along the width, the boosts' set first, then the cuts'.
constexpr float tuneColumnsPerRateShare = 20.0f;
constexpr float lastTuneColumn = 8.0f;
constexpr float tuneRowsPerWidth = 3.0f;
constexpr int firstCutRow = 3;
// A glide of the frequency coefficient: a ratio this close counts as reached; further than `closeRatioDistance`
// it covers a thousandth of its distance (in octaves) a frame, nearer than that the rest in one block.
constexpr double reachedRatioDistance = 1.0e-6;
constexpr double closeRatioDistance = 0.001;
constexpr double glideSharePerFrame = 0.001;
constexpr int longestGlideBlock = 1000;

float gainFactor (float v) noexcept
{
    return std::exp (logOfBandGainSpan * v - halfLogOfBandGainSpan);
}

float bandFrequency (float v) noexcept
{
    return std::exp (logOfBandFrequencySpan * v + logOfLowestBandHz);
}

float shelfGain (float v) noexcept
{
    return gainOfDecibels (shelfSpanDb * v - deepestShelfCutDb);
}

float bandDamping (float width, bool boost) noexcept
{
    return std::exp (logOfDampingSpan * width + (boost ? logOfNarrowestBoostDamping : logOfNarrowestCutDamping));
}

float steepestTuneRatioAt (float sampleTime) noexcept
{
    return std::exp2 (steepestOctavesPerSecond * sampleTime);
}

float tuneAt (int row, int column, float columnFraction) noexcept
{
    const float a = paraEqTuneTable[row][column];
    return a + (paraEqTuneTable[row][column + 1] - a) * columnFraction;
}
} // namespace

MorFX_ParaEQ::BandTargets MorFX_ParaEQ::designBand (float gainValue, float frequency, float widthValue, float rate) noexcept
{
    const float width = unitValue (widthValue);
    const float g = gainFactor (unitValue (gainValue));
    const bool boost = g > 1.0f;

    BandTargets targets;
    targets.cut = (1.0f - g) * 0.5f;

    // Frequencies above rate / 2.5 read the last column pair.
    const float a = rate > 0.0f && frequency > 0.0f
                        ? std::min (lastTuneColumn, tuneColumnsPerRateShare * frequency / rate)
                        : 0.0f;
    const int column = static_cast<int> (a);
    const float columnFraction = a - static_cast<float> (column);

    targets.damp = bandDamping (width, boost);

    // A width of 1 reads the last row of its set with weight 0 on the row after it.
    const float rows = tuneRowsPerWidth * width;
    const int rowStep = static_cast<int> (rows);
    const int row = (boost ? 0 : firstCutRow) + rowStep;
    const float rowFraction = rows - static_cast<float> (rowStep);
    const float lower = tuneAt (row, column, columnFraction);
    const float upper = tuneAt (row + 1, column, columnFraction);
    targets.tune = lower + (upper - lower) * rowFraction;
    return targets;
}

void MorFX_ParaEQ::RatioRamp::beginBlock (int count, float steepest) noexcept
{
    if (! (value > 0.0f) || ! (target > 0.0f) || count <= 0)
    {
        snap();
        return;
    }
    const double ratio = static_cast<double> (target) / static_cast<double> (value);
    const double distance = std::fabs (ratio - 1.0);
    if (distance <= reachedRatioDistance)
    {
        snap();
        return;
    }
    // Within 0.1 % the rest is covered over this block.
    const double share = distance > closeRatioDistance && count <= longestGlideBlock ? glideSharePerFrame : 1.0 / count;
    factor = std::clamp (static_cast<float> (std::pow (ratio, share)), 1.0f / steepest, steepest);
}

MorFX_ParaEQ::MorFX_ParaEQ()
{
    readThroughShownText = parameterBits ({ 0, 2, 4, 5, 7, 8, 9 });
    parameterKinds[1] = kindPercent;
    steepestTuneRatio = steepestTuneRatioAt (sampleTime);
    applyStoredParameters();
}

void MorFX_ParaEQ::prepare()
{
    resting = false;
    const float rate = sampleRate;
    for (auto& band : bands)
    {
        band.cut.reset();
        band.tune.reset();
        band.damp.reset();
    }
    for (auto& channel : states)
        for (auto& state : channel)
            state = {};
    for (int ch = 0; ch < 2; ++ch)
    {
        highShelf[ch].clearState();
        lowShelf[ch].clearState();
    }

    tailLength = static_cast<std::int32_t> (0.5f * rate);
    outputGainNow.setRate (rate);
    steepestTuneRatio = steepestTuneRatioAt (sampleTime);
}

void MorFX_ParaEQ::afterRate()
{
    designShelves (true);
    designBands();
    for (auto& band : bands)
    {
        band.tune.snap();
        band.damp.snap();
    }
}

void MorFX_ParaEQ::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    const float v = storedValue (index);
    switch (index)
    {
        case output:
            outputGain = gainFactor (v);
            resting = false;
            return;
        case freq1Index: freq1 = bandFrequency (v); break;
        case freq2Index: freq2 = bandFrequency (v); break;
        case hypeLow: lowShelfGain = shelfGain (v); break;
        case hypeHigh: highShelfGain = shelfGain (v); break;
        case gain1:
        case width1:
        case gain2:
        case width2: break;
        default: return;
    }
    changeCount.fetch_add (1, std::memory_order_relaxed);
    resting = false;
}

float MorFX_ParaEQ::getBandFrequency (int band) const noexcept
{
    return bandFrequency (storedValue (band == 0 ? freq1Index : freq2Index));
}

void MorFX_ParaEQ::designShelves (bool snap) noexcept
{
    resting = false;
    for (int ch = 0; ch < 2; ++ch)
    {
        designBiquad (highShelf[ch], highShelfHz, highShelfGain, shelfQ, 1.0f, sampleRate, snap,
                      GlidingBiquad::highShelf);
        designBiquad (lowShelf[ch], lowShelfHz, lowShelfGain, shelfQ, 1.0f, sampleRate, snap, GlidingBiquad::lowShelf);
    }
}

void MorFX_ParaEQ::designBands() noexcept
{
    resting = false;
    designedCount = changeCount.load (std::memory_order_relaxed);

    const float frequencies[2] = { freq1, freq2 };
    const int gainIndex[2] = { gain1, gain2 };
    const int widthIndex[2] = { width1, width2 };
    for (int k = 0; k < 2; ++k)
    {
        const auto targets = designBand (storedValue (gainIndex[k]), frequencies[k], storedValue (widthIndex[k]),
                                         sampleRate);
        bands[k].cut.target = targets.cut;
        bands[k].tune.target = targets.tune;
        bands[k].damp.target = targets.damp;
    }
    designShelves (false);
}

namespace
{
// Far above what a band can reach from a bounded input at its largest boost.
constexpr float runawayBound = 4096.0f;

// The band recursion's poles lie inside the unit circle while tune * (tune + 2 damp) < 4 (with tune and
// damp positive); at 4 one pole reaches -1. The edge of that region bends (damp < 2 / tune - tune / 2), so
// two settings inside it can be joined by a glide that leaves it: tune moves by ratios and at most 20
// octaves a second, damp by steps and much faster, so a boost high up turning into a wide cut passes
// through wide bands at high frequencies that the recursion cannot take. Every frame, damp is held below
// the edge with a margin that keeps the pole near -1 from ringing; the widest cuts at the top of the range
// (which reach 3.995 on their own) lose a little of their width there.
constexpr float stableEdge = 3.95f;
constexpr float largestTune = 1.95f; // largestTune^2 < stableEdge leaves room for a positive damp

float stableTune (float tune) noexcept
{
    return tune > 0.0f ? std::min (tune, largestTune) : 0.0f; // NaN reads as 0
}

float stableDamp (float tune, float damp) noexcept
{
    if (! (damp > 0.0f))
        return 0.0f;
    if (tune > 0.0f)
        return std::min (damp, (stableEdge - tune * tune) / (2.0f * tune));
    return damp;
}
} // namespace

void MorFX_ParaEQ::Band::advance() noexcept
{
    cut.advance();
    tune.advance();
    damp.advance();
    tuneNow = stableTune (tune.value);
    dampNow = stableDamp (tuneNow, damp.value);
}

namespace
{
// One band section on one channel: the band-pass term of `y`, scaled by `cut`, added to it.
inline float runBand (MorFX_ParaEQ::BandState& s, float y, float tune, float damp, float cut) noexcept
{
    s.bp -= tune * ((s.bp + y + s.xPrev) * damp + s.lp);
    s.lp += tune * s.bp;
    // Last resort: tune and damp stay inside the stable region, so only a state damaged some other way
    // gets here; it starts again from rest rather than growing into a blast.
    if (! (std::abs (s.bp) < runawayBound && std::abs (s.lp) < runawayBound))
        s = {};
    s.xPrev = y;
    return y + cut * s.bp;
}

// The offset keeps the recursions clear of denormals.
inline float bandInput (float input) noexcept
{
    return boundedInput (input) + antiDenormal;
}

// One band section on both channels in lanes: runBand's recursion, operation for operation.
struct BandLanes
{
    stereo_lanes::Lanes bp, lp, xPrev;

    BandLanes (const MorFX_ParaEQ::BandState& left, const MorFX_ParaEQ::BandState& right) noexcept
        : bp { left.bp, right.bp, 0.0f, 0.0f }, lp { left.lp, right.lp, 0.0f, 0.0f }, xPrev { left.xPrev, right.xPrev, 0.0f, 0.0f }
    {
    }

    stereo_lanes::Lanes run (stereo_lanes::Lanes y, stereo_lanes::Lanes tune, stereo_lanes::Lanes damp,
                             stereo_lanes::Lanes cut) noexcept
    {
        bp -= tune * ((bp + y + xPrev) * damp + lp);
        lp += tune * bp;
        // As runBand: a state damaged some other way starts again from rest (both channels here).
        if (! (stereo_lanes::allWithin (bp, runawayBound) && stereo_lanes::allWithin (lp, runawayBound)))
            restartRunaways();
        xPrev = y;
        return y + cut * bp;
    }

    void restartRunaways() noexcept
    {
        for (int lane = 0; lane < 2; ++lane)
            if (! (std::abs (bp[lane]) < runawayBound && std::abs (lp[lane]) < runawayBound))
                bp[lane] = lp[lane] = 0.0f;
    }

    void storeInto (MorFX_ParaEQ::BandState& left, MorFX_ParaEQ::BandState& right) const noexcept
    {
        left = { bp[0], lp[0], xPrev[0] };
        right = { bp[1], lp[1], xPrev[1] };
    }
};

// A block in which nothing moves: the band and shelf recursions of both channels run side by side in vector
// lanes, on copies held in registers (the members could alias the frames and would be reloaded after every
// store). Bands that add nothing are left out. The frames arrive bounded as boundedInput takes them.
template <bool firstOn, bool secondOn>
void runSettled (float* frames, int count, MorFX_ParaEQ::BandState (&states)[2][2], const float (&tune)[2],
                 const float (&damp)[2], const float (&cut)[2], float gain, GlidingBiquad (&low)[2],
                 GlidingBiquad (&high)[2]) noexcept
{
    using stereo_lanes::splat;
    BandLanes first (states[0][0], states[1][0]), second (states[0][1], states[1][1]);
    stereo_lanes::SeriesBiquadPairs shelves (low[0], low[1], high[0], high[1]);
    const stereo_lanes::Lanes tune0 = splat (tune[0]), damp0 = splat (damp[0]), cut0 = splat (cut[0]);
    const stereo_lanes::Lanes tune1 = splat (tune[1]), damp1 = splat (damp[1]), cut1 = splat (cut[1]);
    const stereo_lanes::Lanes gains = splat (gain), offset = splat (antiDenormal);
    // The shelves run one frame apart in the four lanes.
    stereo_lanes::runInSeries (frames, count, shelves,
                               [&] (int i)
                               {
                                   stereo_lanes::Lanes y = stereo_lanes::load (frames + 2 * i) + offset;
                                   if constexpr (firstOn)
                                       y = first.run (y, tune0, damp0, cut0);
                                   if constexpr (secondOn)
                                       y = second.run (y, tune1, damp1, cut1);
                                   return y * gains;
                               });
    // A band left out keeps the state it was left at.
    if constexpr (firstOn)
        first.storeInto (states[0][0], states[1][0]);
    if constexpr (secondOn)
        second.storeInto (states[0][1], states[1][1]);
    shelves.storeInto (low[0], low[1], high[0], high[1]);
}
} // namespace

float MorFX_ParaEQ::processChannel (int channel, float input, float gain) noexcept
{
    float y = bandInput (input);
    for (int k = 0; k < 2; ++k)
        if (bandOn[k])
            y = runBand (states[channel][k], y, bands[k].tuneNow, bands[k].dampNow, bands[k].cut.value);
    return highShelf[channel].process (lowShelf[channel].process (y * gain));
}

void MorFX_ParaEQ::afterChanges()
{
    if (changeCount.load (std::memory_order_relaxed) != designedCount)
        designBands();
}

void MorFX_ParaEQ::renderSettled (float* frames, int count) noexcept
{
    const float tune[2] = { bands[0].tuneNow, bands[1].tuneNow };
    const float damp[2] = { bands[0].dampNow, bands[1].dampNow };
    const float cut[2] = { bands[0].cut.value, bands[1].cut.value };
    const float gain = outputGainNow.current();
    // The input as boundedInput takes it, bounded in place ahead of the loop.
    boundInput (frames, count);
    if (bandOn[0] && bandOn[1])
        runSettled<true, true> (frames, count, states, tune, damp, cut, gain, lowShelf, highShelf);
    else if (bandOn[0])
        runSettled<true, false> (frames, count, states, tune, damp, cut, gain, lowShelf, highShelf);
    else if (bandOn[1])
        runSettled<false, true> (frames, count, states, tune, damp, cut, gain, lowShelf, highShelf);
    else
        runSettled<false, false> (frames, count, states, tune, damp, cut, gain, lowShelf, highShelf);
}

// Out of line, so that the code of the block a held setting plays stays short.
[[gnu::noinline]] void MorFX_ParaEQ::renderMoving (float* frames, int count, bool bandsSettled) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        if (! bandsSettled)
            for (auto& band : bands)
                band.advance();
        float* frame = frames + 2 * i;
        const float gain = outputGainNow.next();
        frame[0] = processChannel (0, frame[0], gain);
        frame[1] = processChannel (1, frame[1], gain);
    }
}

MorFX_ParaEQ::BlockPlan MorFX_ParaEQ::beginBlock (int count) noexcept
{
    if (blockSettles)
    {
        // Settings that arrived after the rate take effect at once, as if they had been there before it.
        designShelves (true);
        for (auto& band : bands)
        {
            band.tune.snap();
            band.damp.snap();
        }
        outputGainNow.jumpTo (outputGain);
    }
    outputGainNow.moveTo (outputGain);

    for (int k = 0; k < 2; ++k)
    {
        auto& band = bands[k];
        // A band that adds nothing takes its new frequency and width at once: only its gain then moves, so
        // that its sound grows or fades with the gain alone.
        if (band.cut.value == 0.0f)
        {
            band.tune.snap();
            band.damp.snap();
        }
        band.cut.beginBlock (count);
        band.tune.beginBlock (count, steepestTuneRatio);
        band.damp.beginBlock (count);
        // A band that adds nothing and stays so is left out; it starts again from rest when its gain moves.
        bandOn[k] = band.cut.value != 0.0f || band.cut.step != 0.0f;
        if (! bandOn[k])
            states[0][k] = states[1][k] = {};
    }

    // Settled bands hold their values for the whole block: one advance gives what every frame's would.
    const bool bandsSettled = std::all_of (
        std::begin (bands), std::end (bands),
        [] (const Band& band) { return band.cut.step == 0.0f && band.tune.factor == 1.0f && band.damp.step == 0.0f; });
    if (bandsSettled)
        for (auto& band : bands)
            band.advance();

    const bool shelvesSettled = ! (lowShelf[0].isGliding() || lowShelf[1].isGliding() || highShelf[0].isGliding()
                                   || highShelf[1].isGliding());
    const bool settled = bandsSettled && shelvesSettled && ! outputGainNow.isGliding();
    // Once every band stands on its targets (and was advanced once there, which leaves values the next advance
    // keeps) and the shelves and the output gain stand too, this set-up leaves everything as it finds it until
    // something changes.
    resting = settled
              && std::all_of (std::begin (bands), std::end (bands),
                              [] (const Band& band)
                              {
                                  return band.cut.value == band.cut.target && band.tune.value == band.tune.target
                                         && band.damp.value == band.damp.target;
                              });
    return { bandsSettled, settled };
}

void MorFX_ParaEQ::render (float* frames, int count, double, bool* silent)
{
    if (resting && ! blockSettles)
    {
        renderSettled (frames, count);
    }
    else
    {
        rare_path::taken();
        const BlockPlan plan = beginBlock (count);
        if (plan.settled)
            renderSettled (frames, count);
        else
            renderMoving (frames, count, plan.bandsSettled);
    }

    if (inputSilent)
    {
        rare_path::taken();
        inaudibleTail.endAfter (frames, count, std::max (count, shortestInaudibleRun (sampleRate)), tailCounter, silent);
    }
}

void MorFX_ParaEQ::getParameterName (int index, char* text, std::size_t capacity) const
{
    static constexpr const char* names[numParameters] = { "Output",   "",          "Gain 1", "Freq 1",
                                                          "Width 1",  "Gain 2",    "Freq 2", "Width 2",
                                                          "Hype Low", "Hype High", "",       "" };
    copyText (text, capacity, index == effectNameIndex ? "Parametric EQ" : isValidIndex (index) ? names[index] : "");
}

void MorFX_ParaEQ::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case output:
        case gain1:
        case gain2: writeText (text, capacity, "%+.1f dB", shownBandGainSpanDb * v - shownDeepestBandCutDb); break;
        case freq1Index:
        case freq2Index:
        {
            // Shows the band's working frequency, whatever value is asked about.
            const double f = getBandFrequency (index == freq1Index ? 0 : 1);
            if (f > hertzPerKilohertz)
                writeText (text, capacity, "%.2f kHz", f / hertzPerKilohertz);
            else
                writeText (text, capacity, "%.0f Hz", f);
            break;
        }
        case width1:
        case width2:
            writeText (text, capacity, "%.2f oct", std::exp (logOfShownWidthSpan * v - logOfNarrowestShownOctaves));
            break;
        case hypeLow:
        case hypeHigh:
            writeText (text, capacity, "%+.1f dB",
                       static_cast<double> (shelfSpanDb) * v - static_cast<double> (deepestShelfCutDb));
            break;
        default: formatParameterDisplay (index, text, capacity, value); break;
    }
}

double MorFX_ParaEQ::tailSeconds (double, double floorDb) const noexcept
{
    const double decibelsPerNeper = 20.0 / std::log (10.0);
    const double shelves = std::max (
        { 1.0f, shelfGain (unitValue (storedValue (hypeLow))), shelfGain (unitValue (storedValue (hypeHigh))) });
    // An input the bands cannot lift above the floor is not heard at all.
    double longest = floorDb < 0.0 ? shortestEqualiserTailSeconds : 0.0;
    for (const int gainIndex : { gain1, gain2 })
    {
        // Each band's gain, frequency and width follow one another.
        const float g = gainFactor (unitValue (storedValue (gainIndex)));
        const float hz = bandFrequency (unitValue (storedValue (gainIndex + 1)));
        const float damping = bandDamping (unitValue (storedValue (gainIndex + 2)), g > 1.0f);
        const double startDb = decibelsPerNeper * std::log (std::max (1.0, static_cast<double> (g)) * shelves);
        const double decayDbPerSecond = decibelsPerNeper * static_cast<double> (damping) * M_PI
                                        * static_cast<double> (hz);
        if (startDb > floorDb)
            longest = std::max (longest, (startDb - floorDb) / decayDbPerSecond);
    }
    return longest;
}
