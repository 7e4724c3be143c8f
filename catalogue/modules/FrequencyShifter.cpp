// "Frequency Shifter": per channel, the low-passed input is split into a quadrature pair by two chains of
// six allpass sections; two sine oscillators a quarter cycle apart multiply the pair, and the sum and the
// difference of the products are the two single-sideband shifts, each with its own pan and gain.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

#include <array>
#include <cmath>

namespace
{
constexpr int quadratureSections = 6;
constexpr float shiftAtFullScale = 5000.0f; // Hz at "Frequency" +-1000

// The shift curve: entry i moves by i / 1024 of the full-scale shift; value x 0.0625 is the oscillator
// increment in cycles per sample. The position grows with the square of the control, so small settings
// give fine shifts (about 0.5 Hz at "Frequency" 10, 1250 Hz at 500).
const std::array<float, 1032> frequencyShiftTable = []
{
    // The lookup clamps its position below 1024 and reads entries i and i + 1, so index 1024 is
    // the highest one used and must exist.
    std::array<float, 1032> table {};
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const double hertz = static_cast<double> (i) / 1024.0 * shiftAtFullScale;
        // Dividing by 0.0625 here is undone in updateShiftIncrements. Entry 1024 holds about
        // 1.814, which becomes about 0.113 cycles per sample, or 5000 Hz at 44100.
        table[i] = static_cast<float> (hertz / 44100.0 / 0.0625);
    }
    return table;
}();

// Angles in radians per sample at which each section lags by a quarter cycle. The values of the
// two sets interleave, which keeps the outputs of the two chains about a quarter cycle apart over
// a wide band; changing one value disturbs that spacing.
constexpr float quadratureFrequenciesA[quadratureSections] = { 1.3669244f,   0.39825463f,  0.121217944f,
                                                               0.036997717f, 0.011149359f, 0.0028780850f };
constexpr float quadratureFrequenciesB[quadratureSections] = { 0.72827548f,  0.21946767f,   0.066985138f,
                                                               0.020388465f, 0.0059402031f, 0.00085621839f };

// Turns an angle into a first-order allpass coefficient; 0.398 gives about 0.664. The angle must
// stay below a quarter turn (about 1.571), where the cosine reaches zero; the largest in the
// tables is about 1.367.
float quadratureCoefficient (float w)
{
    const auto s = static_cast<float> (std::sin (static_cast<double> (w)));
    const auto c = static_cast<float> (std::cos (static_cast<double> (w)));
    return (1.0f - s) / c;
}

// Filters one block in place, with one stored value per section. A section changes phase but not
// level: with a coefficient of 0.5, an input of 1 then zeros gives -0.5, 0.75, 0.375 and so on,
// whose squares add up to 1.
void quadratureAllpassChain (const float* coefficients, float* states, float* samples)
{
    // Checked once per block, because a non-finite state would otherwise recirculate for good.
    for (int i = 0; i < quadratureSections; ++i)
        if (! std::isfinite (states[i]))
            states[i] = 0.0f;
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        float x = samples[k];
        for (int i = 0; i < quadratureSections; ++i)
        {
            const float y = states[i] - coefficients[i] * x;
            // Uses the new output y together with the section's input x, so it must run before x
            // is replaced for the next section.
            states[i] = denormalGuard (coefficients[i] * y + x);
            x = y;
        }
        samples[k] = x;
    }
}

struct FrequencyShifterState
{
    FilterSlot filterLeft;
    FilterSlot filterRight;
    // Increments are in cycles per sample and may be negative. The target is set by the
    // parameters, and lastIncrement carries the glide towards it from block to block.
    float targetIncrement[2];
    float lastIncrement[2];
    float phase[2];
    float sidebandGains[4]; // A left, A right, B left, B right
    float chains[4][quadratureSections]; // left A, left B, right A, right B
    float coefficients[2][quadratureSections];
    ParameterBlock<12> params;
    float unused[2];
};
static_assert (sizeof (FrequencyShifterState) == 816);

struct FrequencyShifter
{
    using State = FrequencyShifterState;
    static constexpr const char* name = "Frequency Shifter";
    static constexpr int count = 12;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return frequencyShifterParameters; }

    static void updateShiftIncrements (State& s)
    {
        const float f = s.params.working[1];
        const float sign = f < 0.0f ? -1.0f : 1.0f;
        // The square loses the sign, which is kept apart and applied to the increment. A working
        // value of 5 gives 0.25 * 1024 = 256, a quarter of the full shift.
        float x = ((f * 0.01f) * f) * 1024.0f;
        // The largest float below 1024 keeps i + 1 inside the table. NaN fails both comparisons
        // and ends as 0, so the cast below stays defined.
        x = x >= 0.0f && x < 1024.0f ? x : (x >= 1024.0f ? 1023.99994f : 0.0f);
        const auto i = static_cast<std::size_t> (x);
        const float fr = x - static_cast<float> (i);
        const float t = (1.0f - fr) * frequencyShiftTable[i] + fr * frequencyShiftTable[i + 1];
        s.targetIncrement[0] = t * (sign * 0.0625f);
        // The second oscillator runs slower by 5 percent per unit of working[2]; at 2 it has 90
        // percent of the first one's increment. At 0 both run at the same rate.
        s.targetIncrement[1] = (1.0f - s.params.working[2] * 0.05f) * s.targetIncrement[0];
        // Unequal rates let the oscillators drift from their quarter-cycle spacing. When the
        // offset returns to zero the phases are set afresh, since equal rates would otherwise
        // freeze whatever spacing was left.
        if (s.params.working[2] == 0.0f && s.params.smoothed[2] != 0.0f)
        {
            s.phase[0] = 0.0f;
            s.phase[1] = 0.25f;
        }
    }

    static void sideband (State& s, int which)
    {
        const float p = s.params.smoothed[which == 0 ? 5 : 6];
        const float g = s.params.smoothed[which == 0 ? 9 : 10];
        // Linear pan with doubled gain: at pan 0.5 each side receives exactly g, and at 0 the left
        // side receives 2g and the right side nothing.
        s.sidebandGains[2 * which] = (g + g) * (1.0f - p);
        s.sidebandGains[2 * which + 1] = (g + g) * p;
    }

    static void updateParameter (State& s, int index)
    {
        if (index == 1 || index == 2)
        {
            updateShiftIncrements (s);
            // Must follow the call above, which compares the new working value with this one to
            // notice a return to zero. Here smoothed[2] serves as the previous value, not as a
            // glide.
            s.params.smoothed[2] = s.params.working[2];
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        for (int i = 0; i < quadratureSections; ++i)
        {
            s.coefficients[0][i] = quadratureCoefficient (quadratureFrequenciesA[i]);
            s.coefficients[1][i] = quadratureCoefficient (quadratureFrequenciesB[i]);
        }
        updateShiftIncrements (s);
        s.phase[0] = 0.0f;
        s.phase[1] = 0.25f;
        for (auto& chain : s.chains)
            for (float& state : chain)
                state = 0.0f;
        const float position = std::log (500000.0f) / std::log (1102500.0f);
        initFilterSlot (s.filterLeft, 1, 4, false, position, 0.0f, 0.0f);
        initFilterSlot (s.filterRight, 1, 4, false, position, 0.0f, 0.0f);
        // The increments start from zero, so after a reset the shift glides up to its target
        // instead of starting there.
        s.lastIncrement[0] = s.lastIncrement[1] = 0.0f;
        snap (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        // process recomputes these gains when a smoothed pan or gain moves. After a snap nothing
        // moves any more, so they have to be brought up to date here.
        sideband (s, 0);
        sideband (s, 1);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float wet = s.params.smooth (0, c);
        const float dry = 1.0f - wet;
        float gains[4];
        // Copied before the smoothing below, so a pan or gain change reaches the output one block
        // later.
        for (int i = 0; i < 4; ++i)
            gains[i] = s.sidebandGains[i];
        for (const int i : { 5, 9, 6, 10 })
        {
            const float before = s.params.smoothed[i];
            if (! (s.params.smooth (i, c) == before))
                sideband (s, i == 5 || i == 9 ? 0 : 1);
        }

        float buffers[4][moduleBlockFrames]; // left A, left B, right A, right B
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            buffers[0][k] = block[2 * k];
            buffers[2][k] = block[2 * k + 1];
        }
        runFilterSlot (s.filterLeft, buffers[0]);
        runFilterSlot (s.filterRight, buffers[2]);
        // The copy follows the low-pass, so both chains of a channel start from the same filtered
        // samples.
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            buffers[1][k] = buffers[0][k];
            buffers[3][k] = buffers[2][k];
        }
        for (int chain = 0; chain < 4; ++chain)
            quadratureAllpassChain (s.coefficients[chain % 2], s.chains[chain], buffers[chain]);

        const float q = delaySmoothingCoefficient.load (std::memory_order_relaxed);
        float increment[2] = { s.lastIncrement[0], s.lastIncrement[1] };
        float phase[2] = { s.phase[0], s.phase[1] };
        // The increment and phase of an oscillator restart together if either is not finite, since
        // both recursions would keep the bad value.
        for (int o = 0; o < 2; ++o)
            if (! (std::isfinite (increment[o]) && std::isfinite (phase[o])))
            {
                increment[o] = 0.0f;
                phase[o] = o == 0 ? 0.0f : 0.25f;
            }
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            const auto sA = static_cast<float> (std::sin (static_cast<double> (phase[0] * 6.2831855f)));
            const auto sB = static_cast<float> (std::sin (static_cast<double> (phase[1] * 6.2831855f)));
            const float la = buffers[0][k];
            const float lb = buffers[1][k];
            const float ra = buffers[2][k];
            const float rb = buffers[3][k];
            // With oscillator B a quarter cycle ahead, sA and sB act as sine and cosine. If the
            // pair were cos x and sin x, the sum would be sin(a + x) and the difference sin(a -
            // x), one sideband each.
            const float left = (sA * la - sB * lb) * gains[2] + (sB * lb + sA * la) * gains[0];
            const float right = (sA * ra - sB * rb) * gains[3] + (sB * rb + sA * ra) * gains[1];
            for (int o = 0; o < 2; ++o)
            {
                increment[o] = q * increment[o] + (1.0f - q) * s.targetIncrement[o];
                phase[o] += increment[o];
                // A negative shift runs the phase downwards, so it is wrapped at both ends. Full
                // scale is about 0.113 cycles per sample, so one correction per step is enough for
                // the first oscillator.
                if (phase[o] >= 1.0f)
                    phase[o] -= 1.0f;
                if (phase[o] <= -1.0f)
                    phase[o] += 1.0f;
            }
            // The dry part comes from the untouched input still in the block, not from the
            // low-passed buffers.
            block[2 * k] = (wet * left) * 1.25f + dry * block[2 * k];
            block[2 * k + 1] = (wet * right) * 1.25f + dry * block[2 * k + 1];
        }
        for (int o = 0; o < 2; ++o)
        {
            s.phase[o] = phase[o];
            s.lastIncrement[o] = increment[o];
        }
    }
};
} // namespace

const EffectModuleDescriptor frequencyShifterModule = ModuleEntryPoints<FrequencyShifter>::descriptor (
    frequencyShifterParameters, 0, noModuleGroups);
