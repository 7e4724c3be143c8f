// The shared measures over every built effect: parameter steps without clicks or transients, and bad input
// that neither blasts nor lingers.
#include "tests/dsp/effects/EffectRows.h"

#include "dsp/common/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

using namespace effect_test;

namespace
{
class EffectMeasures : public ::testing::TestWithParam<EffectRow>
{
protected:
    const EffectRow& row = GetParam();

    bool measured (int index) const
    {
        return std::find (row.unmeasured.begin(), row.unmeasured.end(), index) == row.unmeasured.end();
    }
};

std::string rowName (const ::testing::TestParamInfo<EffectRow>& info)
{
    return "id" + std::to_string (info.param.id);
}

// A step of one parameter of one effect (effect id, parameter, from, to).
struct ListedStep
{
    unsigned int id;
    int index;
    float from, to;
};

// Steps that still click or overshoot: faults not yet mended, or sounds the measure cannot judge (each row says
// why), listed so that every other step holds and none of these grows unseen. Remove a row once its step is
// smooth. (None at present.)
constexpr std::array<ListedStep, 0> openSteps {};

// Steps that do not click but whose peak after the step exceeds the steady ones by more than the transient
// limit, with the measured reason: the effect's own response to the change, held to the click limit still.
constexpr ListedStep swellingSteps[] = {
    // Diffuser Delay: Diffusion from the middle to 1 (2.0 times). At the row's settings the 440 Hz tone falls in
    // a notch of the echoes at Diffusion 0.5 and 1 (a steady 0.11 and 0.19 for 0.5 in) while the settings between
    // play up to 0.65 (at 0.62). When the sections change length, the echoes still in the feedback loop from the
    // old sections (heard through the 200 ms cross-fade to the new ones) meet the new ones out of that balance for
    // a few repeats, as the echoes build anew after a note's onset: the effect's own sound, no step in the output
    // (the click measure holds).
    { 16, 6, 0.5f, 1.0f },
};

// The measure of one step of one row's parameter at one rate. Two tests judge the five sections' steps, each by its
// own limits, on the same measure: it is taken once (the random numbers some effects draw start from the same seed
// for every step, so a step measures alike each time).
StepMeasure stepMeasure (const EffectRow& row, int index, float from, float to, float rate)
{
    static std::map<std::tuple<unsigned int, int, float, float, float>, StepMeasure> taken;
    const auto key = std::make_tuple (row.id, index, from, to, rate);
    if (const auto found = taken.find (key); found != taken.end())
        return found->second;
    seedRandom (0x2545f491u);
    return taken[key] = measureStep (row, index, from, to, rate);
}

// Steps that jumped at once and now move over: held to the stricter rule, no sample step 3 dB or more above the
// steady one, at settings where each is heard (the row's, or with a setting that brings the step out).
struct HeldStep
{
    unsigned int id;
    int index;
    std::vector<Setting> changes; // on top of the row's settings
    const char* why;
};

const HeldStep heldSteps[] = {
    // The envelope's share of the cutoff comes and goes with LFO Rate, where the envelope only speeds the LFO:
    // with a deep envelope the cutoff moved by five octaves at once (+13 dB from LFO Rate to A-R).
    { 70, 8, { { 7, 0.8f } }, "Env Mode with a deep envelope" },
    // A new pre-delay reads the tone at another phase: a short cross-fade lets the tank's echoes of the old
    // phase meet the new ones out of step (+3.0 dB at 0.75 -> 0.25).
    { 2, 3, {}, "Pre Del at the row's settings" },
    { 2, 3, { { 2, 0.5f }, { 3, 0.25f }, { 5, 0.0f }, { 6, 0.25f } }, "Pre Del at the effect's defaults" },
    // The input high-pass's corner turned the tone's phase within 5 ms: the room's echoes of the old phase met the
    // new ones out of step (+3.19 dB at 0.75 -> 0.25).
    { 3, 5, {}, "Room Reverb Low EQ at the row's settings" },
};

void PrintTo (const HeldStep& step, std::ostream* os)
{
    *os << step.why;
}

// The peak a row's effect reaches on full-scale noise at a rate, taken once for the tests that bound bursts by it.
float noiseCeiling (const EffectRow& row, float rate)
{
    static std::map<std::pair<unsigned int, float>, float> taken;
    const auto key = std::make_pair (row.id, rate);
    if (const auto found = taken.find (key); found != taken.end())
        return found->second;
    return taken[key] = fullScaleNoisePeak (row, rate);
}

template <typename Steps>
bool isListed (const Steps& steps, unsigned int id, int index, float from, float to)
{
    return std::any_of (std::begin (steps), std::end (steps),
                        [&] (const ListedStep& step)
                        { return step.id == id && step.index == index && step.from == from && step.to == to; });
}
} // namespace

TEST_P (EffectMeasures, ParameterStepsNeitherClickNorOvershoot)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        auto probe = makeConfigured (row, rate);
        ASSERT_NE (probe, nullptr);
        for (int index = 0; index < MorFX::numParameters; ++index)
        {
            if (! measured (index))
                continue;
            for (auto [from, to] : stepValues (*probe, index))
            {
                if (isListed (openSteps, row.id, index, from, to))
                    continue;
                // Effects that draw random numbers (Timbre's vinyl and flutter) play the same sequence in every
                // run, so that a step is measured alike each time (see stepMeasure).
                const auto m = stepMeasure (row, index, from, to, rate);
                EXPECT_LE (m.clickExcess, clickLimit)
                    << row.name << " parameter " << index << " " << from << " -> " << to << " at " << rate;
                if (! isListed (swellingSteps, row.id, index, from, to))
                {
                    EXPECT_LE (m.transientRatio, transientLimit)
                        << row.name << " parameter " << index << " " << from << " -> " << to << " at " << rate;
                }
            }
        }
    }
}

// The instrument's five sections (NuDelay, Spring Reverb, Quad Chorus, Parametric EQ, Timbre) are held to the
// stricter rule too: after no step does a sample step exceed twice the largest steady one.
TEST (FiveSectionMeasures, NoStepTakesASampleStepOverTwiceTheSteadyOne)
{
    constexpr double stepRatioLimit = 2.0;
    for (const auto& row : builtEffectRows())
    {
        if (row.id != 17 && row.id != 18 && row.id != 21 && row.id != 81 && row.id != 106)
            continue;
        for (float rate : { 44100.0f, 96000.0f })
        {
            auto probe = makeConfigured (row, rate);
            for (int index = 0; index < MorFX::numParameters; ++index)
            {
                if (std::find (row.unmeasured.begin(), row.unmeasured.end(), index) != row.unmeasured.end())
                    continue;
                for (auto [from, to] : stepValues (*probe, index))
                {
                    const auto m = stepMeasure (row, index, from, to, rate);
                    EXPECT_LE (m.stepRatio, stepRatioLimit)
                        << row.name << " parameter " << index << " " << from << " -> " << to << " at " << rate;
                    EXPECT_LE (m.transientRatio, transientLimit)
                        << row.name << " parameter " << index << " " << from << " -> " << to << " at " << rate;
                }
            }
        }
    }
}

class HeldSteps : public ::testing::TestWithParam<HeldStep>
{
};

TEST_P (HeldSteps, StayWithinThreeDbOfTheSteadySampleStep)
{
    constexpr double heldStepDb = 3.0;
    const auto& held = GetParam();
    const auto& rows = builtEffectRows();
    const auto found = std::find_if (rows.begin(), rows.end(), [&] (const EffectRow& r) { return r.id == held.id; });
    ASSERT_NE (found, rows.end());
    EffectRow row = *found;
    for (const auto& change : held.changes)
        row.settings = with (row.settings, change.index, change.value);
    for (const auto& [rate, block] :
         { std::pair { 44100.0f, 256 }, std::pair { 48000.0f, 128 }, std::pair { 96000.0f, 256 } })
    {
        auto probe = makeConfigured (row, rate);
        for (auto [from, to] : stepValues (*probe, held.index))
        {
            const auto m = measureStep (row, held.index, from, to, rate, block);
            EXPECT_LT (20.0 * std::log10 (m.stepRatio), heldStepDb) << from << " -> " << to << " at " << rate;
            EXPECT_LE (m.clickExcess, clickLimit) << from << " -> " << to << " at " << rate;
            EXPECT_LE (m.transientRatio, transientLimit) << from << " -> " << to << " at " << rate;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (OnceJumping, HeldSteps, ::testing::ValuesIn (heldSteps));

TEST_P (EffectMeasures, NonFiniteBurstsCountAsSilence)
{
    const float bads[] = { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN() };
    for (float rate : testRates)
    {
        const float ceiling = noiseCeiling (row, rate);
        const int at = (int) (0.5f * rate), burst = 64;
        const int backBy = at + burst + (int) (row.tailSeconds * rate);
        const int total = backBy + (int) (0.5f * rate);
        const Frames withSilence = runBurst (row, rate, 0.0f, at, burst, total);
        for (float bad : bads)
        {
            const Frames withBurst = runBurst (row, rate, bad, at, burst, total);
            ASSERT_TRUE (allFinite (withBurst)) << row.name << " " << bad << " at " << rate;
            // Never louder than full-scale noise makes the effect, or than the signal makes it anyway.
            EXPECT_LE (peak (withBurst, 0, total), std::max (ceiling, peak (withSilence, 0, total)))
                << row.name << " " << bad << " at " << rate;
            EXPECT_LE (largestDifference (withBurst, withSilence, backBy, total), 1.0e-4f)
                << row.name << " " << bad << " at " << rate;
        }
    }
}

// A single finite sample far beyond full scale is held to a bounded level; the effect is back to its usual
// sound once its tail has passed.
TEST_P (EffectMeasures, OneHugeSampleStaysBounded)
{
    for (float rate : testRates)
    {
        const float ceiling = noiseCeiling (row, rate);
        const int at = (int) (0.5f * rate);
        const int backBy = at + 1 + (int) (row.tailSeconds * rate);
        const int total = backBy + (int) (0.5f * rate);
        const Frames withSilence = runBurst (row, rate, 0.0f, at, 1, total);
        for (float huge : { 3.0e38f, -1.0e30f })
        {
            const Frames withBurst = runBurst (row, rate, huge, at, 1, total);
            ASSERT_TRUE (allFinite (withBurst)) << row.name;
            // (Full-scale white noise peaks a hair below 1, so a unity-gain effect needs the small margin.)
            EXPECT_LE (peak (withBurst, 0, total), 16.0001f * std::max (ceiling, peak (withSilence, 0, total)))
                << row.name << " " << huge << " at " << rate;
            EXPECT_LE (largestDifference (withBurst, withSilence, backBy, total), 1.0e-3f)
                << row.name << " " << huge << " at " << rate;
        }
    }
}

// Effects that echo one huge sample (held at +24 dBFS) for longer than a second: the Long Delay's echoes come
// back after up to 4 s, which is the delay doing its job (OneHugeSampleStaysBounded bounds its tail).
constexpr unsigned int echoHugeSamplesPastASecond[] = { 12 };

// A burst of NaN or infinity, or one sample of +-1e30, in a playing sine: the output never goes above +24 dBFS.
// Within a second of a burst of no number (which counts as silence), or of a huge sample (held at +24 dBFS), the
// effect plays within 12 dB of its level.
TEST_P (EffectMeasures, BurstsStayBelowPlus24DbAndRecoverWithinASecond)
{
    const float rate = 48000.0f;
    const int at = (int) (1.0f * rate);
    const int back = at + 64 + (int) rate, window = (int) (0.25f * rate);
    const int total = back + window;
    // The references: the sine with one frame or a burst's 64 frames of silence.
    const Frames withSilenceOf[2] = { runBurst (row, rate, 0.0f, at, 64, total),
                                      runBurst (row, rate, 0.0f, at, 1, total) };
    for (float bad :
         { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f })
    {
        const bool huge = std::isfinite (bad);
        const Frames withBurst = runBurst (row, rate, bad, at, huge ? 1 : 64, total);
        const Frames& withSilence = withSilenceOf[huge ? 1 : 0];
        EXPECT_LE (peak (withBurst, 0, total), 16.0f) << row.name << " " << bad;
        if (huge
            && std::find (std::begin (echoHugeSamplesPastASecond), std::end (echoHugeSamplesPastASecond), row.id)
                   != std::end (echoHugeSamplesPastASecond))
            continue;
        // Its level: what it plays there without the burst (a delay's echoes of the onset still build up).
        const float level = peak (withSilence, back, total);
        const float after = peak (withBurst, back, total);
        EXPECT_LE (after, 4.0f * level) << row.name << " " << bad;
        EXPECT_GE (after, 0.25f * level) << row.name << " " << bad;
    }
}

INSTANTIATE_TEST_SUITE_P (BuiltEffects, EffectMeasures, ::testing::ValuesIn (builtEffectRows()), rowName);

// Parameters arriving after the sample rate, as the engine sends them, take effect at once on a new effect:
// it sounds exactly like one that held them before the rate arrived.
TEST_P (EffectMeasures, EngineOrderStartsAtTheConfiguredSettings)
{
    for (float rate : { 44100.0f, 192000.0f })
    {
        auto engineOrder = makeConfigured (row, rate);
        std::unique_ptr<MorFX> preset (createMorFX (row.id, nullptr, 0));
        for (const auto& s : row.settings)
            preset->setParameter (s.index, s.value);
        configure (*preset, rate, row.settings);

        Frames a = sine ((int) (0.1f * rate), measureHz, rate, 0.5f);
        Frames b = a;
        run (*engineOrder, a);
        run (*preset, b);
        EXPECT_LE (largestDifference (a, b, 0, (int) (a.size() / 2)), 1.0e-6f) << row.name << " at " << rate;
    }
}
