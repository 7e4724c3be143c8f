/*
 * Supplies the numeric parts that effect modules share: LFO shapes and rates, tempo-synced LFOs,
 * one-pole coefficients, a soft knee, a low-pass for fourfold oversampled blocks, ring line setup
 * and the input guard. Most functions work on a state the caller owns, so each channel or module
 * keeps its own. The one-pole tables are the exception: they are filled once on first use and then
 * shared. A synced LFO is set by resetSyncedLfo, receives new divisions through
 * requestSyncedDivision, and changes over as advanceSyncedLfo is called repeatedly.
 */
#include "catalogue/modules/ModuleHelpers.h"

#include <cmath>
#include <mutex>

int moduleShapeIndex (float phase)
{
    float x = phase * 1024.0f;
    if (! std::isfinite (x))
        return 0;
    // Reducing by whole multiples of 1024 keeps the truncation's sign and the low ten bits, and keeps the
    // value inside the integer range.
    x = std::fmod (x, 1024.0f);
    // The mask also wraps negative phases: -0.25 becomes -256, and its low ten bits are 768, the
    // entry for 0.75.
    return static_cast<int> (x) & (moduleShapeTableSize - 1);
}

float moduleSineShape (float phase)
{
    return moduleSineTable[static_cast<std::size_t> (moduleShapeIndex (phase))];
}

float moduleTriangleShape (float phase)
{
    return moduleTriangleTable[static_cast<std::size_t> (moduleShapeIndex (phase))];
}

// Reads a rate table with linear interpolation. A rate of 1 with a span of 0.5 lands on entry 512,
// so the span sets how much of the table a control can reach.
float lfoRateIncrement (float rate, float span)
{
    float x = rate * span * 1024.0f;
    constexpr float highest = 666.0f;
    // Written as a negated test so that NaN also becomes 0; the cast to an index below would be
    // undefined for it.
    if (! (x >= 0.0f))
        x = 0.0f;
    if (x > highest)
        x = highest;
    const auto i = static_cast<std::size_t> (x);
    const float f = x - static_cast<float> (i);
    // At the end of the table the last entry stands in for its missing neighbour.
    const float next = i + 1 < lfoRateTable.size() ? lfoRateTable[i + 1] : lfoRateTable[i];
    return ((1.0f - f) * lfoRateTable[i] + f * next) * 0.03125f;
}

// ---- Tempo-synced LFO --------------------------------------------------------------------------------

std::int32_t tempoDivisionOf (float working)
{
    // Negative values and NaN both give 0. Fractions are cut, not rounded, so 3.9 selects division
    // 3.
    if (! (working >= 0.0f))
        return 0;
    if (working >= 15.0f)
        return 15;
    return static_cast<std::int32_t> (working);
}

// Crossfades from one division to the next. A changed request sets nextDivision and clears
// fadeIdle; the following calls lower the weight by 0.01 each, and after about 100 of them the new
// division becomes current. A request made during a fade waits until that fade has ended.
void advanceSyncedLfo (SyncedLfoState& lfo)
{
    if (lfo.fadeIdle == 0.0f)
        lfo.fadeWeight = lfo.fadeWeight - 0.01f;
    // Tests against a small threshold because repeated subtraction of 0.01 need not land exactly
    // on zero.
    if (lfo.fadeWeight < 0.00001f && lfo.fadeIdle < 0.00001f)
    {
        lfo.currentDivision = lfo.nextDivision;
        lfo.fadeIdle = 1.0f;
        lfo.fadeWeight = 1.0f;
    }
    // Comes last, so a waiting request can start its fade in the same call that completes the
    // previous one.
    if (lfo.requestedDivision != lfo.nextDivision && lfo.nextDivision == lfo.currentDivision)
    {
        lfo.nextDivision = lfo.requestedDivision;
        lfo.fadeIdle = 0.0f;
    }
}

namespace
{
float divisionPhaseOf (const TempoSyncBlock& sync, std::int32_t division)
{
    // Division 0 gives a constant phase, so the LFO stands still at the offset it is read with.
    if (division <= 0 || division > 15)
        return 0.0f;
    return sync.divisionPhase[division];
}
} // namespace

float readSyncedLfo (const TempoSyncBlock& sync, const SyncedLfoState& lfo, float offset)
{
    const float a = lfo.shape (divisionPhaseOf (sync, lfo.currentDivision) + offset);
    if (lfo.nextDivision == lfo.currentDivision)
        return a;
    const float b = lfo.shape (divisionPhaseOf (sync, lfo.nextDivision) + offset);
    // The weight belongs to the old division: at 0.75 the result is three quarters of a and one
    // quarter of b, and as it reaches 0 just b is left, so the switch makes no jump.
    return (1.0f - lfo.fadeWeight) * b + lfo.fadeWeight * a;
}

void requestSyncedDivision (SyncedLfoState& lfo, float working)
{
    const std::int32_t division = tempoDivisionOf (working);
    lfo.requestedDivision = division;
    // Zero means no division is running yet. If both are zero they take the new one at once, since
    // there is nothing to fade from.
    if (lfo.nextDivision == 0)
    {
        lfo.nextDivision = division;
        if (lfo.currentDivision == 0)
            lfo.currentDivision = division;
    }
}

void resetSyncedLfo (SyncedLfoState& lfo, float working, ModuleShape shape)
{
    const std::int32_t division = tempoDivisionOf (working);
    lfo.shape = shape;
    lfo.currentDivision = division;
    lfo.nextDivision = division;
    lfo.requestedDivision = division;
    lfo.fadeWeight = 1.0f;
    lfo.fadeIdle = 1.0f;
}

// ---- One-pole coefficient tables ----------------------------------------------------------------------

void onePoleCoefficients (float* out, const float* frequencies, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Solves for the feedback coefficient whose one-pole low-pass is 3 dB down at the given
        // frequency in Hz, at 44100 samples per second. 0 Hz gives 1, and 1000 Hz gives about
        // 0.867.
        const double c = std::cos (2.0 * 3.14159265358979323846 * static_cast<double> (frequencies[i]) / 44100.0);
        out[i] = static_cast<float> (2.0 - c - std::sqrt ((1.0 - c) * (3.0 - c)));
    }
}

namespace
{
OnePoleTables makeOnePoleTables()
{
    static constexpr float a[] = { 360.09201f, 0.42100000f };
    static constexpr float b[] = { 5.6170001f, 1001.7640f, 0.35f, 3.51f };
    static constexpr float c[] = { 5.0f, 1001.6950f, 0.049f, 0.70099998f };
    static constexpr float d[] = { 3.51f, 1003.3920f, 0.35f, 4.9140000f };
    static constexpr float e[] = { 2.1050000f, 740.18201f, 0.07f, 3.51f };
    static constexpr float f[] = { 0.099f, 4.0f, 0.0099999998f, 4.0f };
    OnePoleTables tables {};
    onePoleCoefficients (tables.b, b, 4);
    onePoleCoefficients (tables.c, c, 4);
    onePoleCoefficients (tables.d, d, 4);
    onePoleCoefficients (tables.e, e, 4);
    onePoleCoefficients (tables.a, a, 2);
    onePoleCoefficients (tables.f, f, 4);
    return tables;
}

// Holds zeros until the first call of onePoleTables, so read it through that function.
OnePoleTables sharedOnePoleTables {};
std::once_flag onePoleTablesFilled;
} // namespace

const OnePoleTables& onePoleTables()
{
    // Concurrent first callers wait here until a single fill has finished, so none sees a
    // half-filled table.
    std::call_once (onePoleTablesFilled, [] { sharedOnePoleTables = makeOnePoleTables(); });
    return sharedOnePoleTables;
}

// Forces the table fill ahead of first use. A null record is accepted when just the tables are
// wanted.
void initSharedCoefficientTables (LevelDetectorRecord* record)
{
    onePoleTables();
    if (record != nullptr)
    {
        record->envelope = 0.01f;
        record->second = 0.0f;
        record->third = 0;
        record->fourth = 0;
        record->flag = 0;
    }
}

// ---- Soft knee -----------------------------------------------------------------------------------------

float setSoftKnee (SoftKnee& knee, float threshold, float slope, float halfWidth)
{
    // The knee is the parabola A * x * x + B * x + C, with slope 1 at kneeLow and `slope` at
    // kneeHigh. Threshold -20, slope 0.25 and half width 5 give B = -0.875, A = -0.0375 and C =
    // -23.4375; the curve then passes -25 at -25 and -18.75 at -15, meeting both straight lines.
    knee.kneeLow = threshold - halfWidth;
    knee.kneeHigh = threshold + halfWidth;
    const float yHigh = threshold > knee.kneeHigh ? knee.kneeHigh : (1.0f - slope) * threshold + slope * knee.kneeHigh;
    // Divides by the half width, and the next line by kneeLow, so neither may be zero.
    knee.kneeB = (slope * knee.kneeLow - knee.kneeHigh) / (-2.0f * halfWidth);
    knee.kneeA = (1.0f - knee.kneeB) / (2.0f * knee.kneeLow);
    knee.kneeC = yHigh - (knee.kneeA * knee.kneeHigh * knee.kneeHigh + knee.kneeB * knee.kneeHigh);
    return knee.kneeC;
}

// ---- Oversampled low-pass ------------------------------------------------------------------------------

OversampledLowpassCoefficients designOversampledLowpass (float cutoff)
{
    // The negated test sends NaN to the upper limit along with values that are too high.
    if (! (cutoff <= 22050.0f))
        cutoff = 22050.0f;
    constexpr float pi = 3.14159265f;
    // The filter runs at 176400 samples per second, four times 44100. The tangent compensates for
    // the warping of the digital frequency scale; at 22050 Hz g is about 0.828.
    const float g = static_cast<float> (2.0 * std::tan (static_cast<double> (cutoff * pi / 176400.0f)));
    const float half = g / 2.0f;
    const float root2 = 1.41421356f;
    const float d = 1.0f / ((half + root2) * half + 1.0f);
    OversampledLowpassCoefficients c;
    c.g = g;
    c.b = d * g;
    c.a = 1.0f - (d * root2 + d * g * 0.5f) * g;
    return c;
}

namespace
{
// One sub-sample through both stages. The guard additions flush values too small to matter to zero before
// they turn subnormal.
inline float oversampledLowpassStep (const OversampledLowpassCoefficients& c, OversampledLowpassState& s, float x)
{
    constexpr float guard = 1.0e-18f;
    const float oldBand1 = s.band1;
    const float oldLow1 = s.low1;
    // Both updates of a stage use the values from before this step, which is why they are saved
    // first. For a constant input x the first stage settles at -x; the second follows it, and the
    // minus sign on return restores x.
    s.low1 = oldLow1 + c.g * oldBand1;
    s.band1 = ((c.a * oldBand1 + guard) - guard) - c.b * (((oldLow1 + x) + guard) - guard);
    const float oldBand2 = s.band2;
    const float oldLow2 = s.low2;
    s.low2 = oldLow2 + c.g * oldBand2;
    s.band2 = ((c.a * oldBand2 + guard) - guard) - c.b * (((oldLow2 - s.low1) + guard) - guard);
    return -s.low2;
}
} // namespace

void runOversampledLowpass (const OversampledLowpassCoefficients& c, OversampledLowpassState& state, float* block)
{
    OversampledLowpassState s = state;
    // The block holds four runs of moduleBlockFrames values, and frame n has one sub-sample in
    // each. Frames form the outer loop so that the filter meets the sub-samples in time order;
    // swapping the loops would scramble its input.
    for (int n = 0; n < moduleBlockFrames; ++n)
        for (int k = 0; k < 4; ++k)
            block[moduleBlockFrames * k + n] = oversampledLowpassStep (c, s, block[moduleBlockFrames * k + n]);
    state = s;
}

void runOversampledLowpassPair (const OversampledLowpassCoefficients& c, OversampledLowpassState& leftState,
                                float* left, OversampledLowpassState& rightState, float* right)
{
    // The two channels' recursions do not depend on each other: run side by side, each one's latency hides
    // the other's.
    OversampledLowpassState l = leftState;
    OversampledLowpassState r = rightState;
    for (int n = 0; n < moduleBlockFrames; ++n)
        for (int k = 0; k < 4; ++k)
        {
            const int i = moduleBlockFrames * k + n;
            const float yLeft = oversampledLowpassStep (c, l, left[i]);
            const float yRight = oversampledLowpassStep (c, r, right[i]);
            left[i] = yLeft;
            right[i] = yRight;
        }
    leftState = l;
    rightState = r;
}

// ---- Ring delay line -----------------------------------------------------------------------------------

void resetDelayLine (RingDelayLine& line, float* storage, std::int32_t size)
{
    // The line borrows this storage, which must hold `size` floats and outlive it. The contents
    // are left as they are.
    line.buffer = storage;
    line.size = size;
    line.writeIndex = size - 1;
    line.validFrom = size;
}

// ---- Block guard ---------------------------------------------------------------------------------------

void guardModuleBlock (float* block)
{
    constexpr float limit = 1.0e6f;
    for (int i = 0; i < moduleBlockFloats; ++i)
    {
        const float x = block[i];
        // NaN fails both comparisons and so reaches the test below. Infinities become 0 like NaN,
        // while finite values are clamped: 2.0e6 turns into 1.0e6.
        if (x >= -limit && x <= limit)
            continue;
        if (! std::isfinite (x))
            block[i] = 0.0f;
        else
            block[i] = x > limit ? limit : -limit;
    }
}
