#pragma once

#include "dsp/common/UnitValue.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/MorFXFactory.h"
#include "tests/dsp/effects/EffectTestSupport.h"
#include "tests/support/OptimisationNamespace.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

// Measures of how an effect sounds around a change, shared by the effect tests: effects configured as the
// engine does it, clicks and transients of a parameter step on a 440 Hz sine, the level full-scale noise
// reaches, and bursts of non-finite input. Everything is table-friendly: an EffectRow per effect id.
namespace effect_test
{
inline namespace VANTOR_TEST_OPTIMISATION
{
// How an effect is set up for the measures: its id, the settings that make every parameter audible (the
// others keep their constructed values), and how long its tail lasts at most.
struct EffectRow
{
    unsigned int id;
    const char* name;
    std::vector<Setting> settings;
    double tailSeconds;
    // Parameters left out of the step measures: those whose sound is random (noise), and those whose step the
    // measure cannot judge or the effect does not smooth (each row says why).
    std::vector<int> unmeasured {};
    bool blockSizeIndependent = false; // steady settings sound the same whatever the block size
    // How long the tone plays before a measured step: long enough for the effect's echoes of the tone's start
    // to have become steady, so that a step reading back into them is not taken for a click.
    double toneSeconds = 1.5;
    // How long the stretches before and after a step are over which the effect's steady sound is taken: at least
    // one period of the slowest movement the effect makes by itself (a sweep), so that all of it counts as steady.
    double steadySeconds = 0.5;
    // Parameters the effect glides from one setting to the next rather than switching: the sound on the way is
    // that of the settings in between, so a step of one is judged against the steady sound of those too.
    std::vector<int> glided {};
};

inline constexpr float measureBpm = 120.0f;

inline void PrintTo (const EffectRow& row, std::ostream* os)
{
    *os << row.name;
}

// The engine's order: tempo, sample rate, then parameters 0 to 11 (each with its setting, or the value the
// effect holds). A setting outside 0..1 is handed on as the instrument's entries hand such a value on (see
// UnitValue.h; 0 for a NaN).
inline void configure (MorFX& effect, float rate, const std::vector<Setting>& settings, float bpm = measureBpm)
{
    effect.setTempo (bpm, bpm / (60.0f * rate));
    effect.setSampleRate (rate);
    for (int i = 0; i < MorFX::numParameters; ++i)
    {
        float value = effect.getParameter (i);
        for (const auto& s : settings)
            if (s.index == i)
                value = unitValueFromOutside (s.value, 0.0f);
        effect.setParameter (i, value);
    }
}

inline void configure (MorFX& effect, float rate, std::initializer_list<Setting> settings, float bpm = measureBpm)
{
    configure (effect, rate, std::vector<Setting> (settings), bpm);
}

// A new effect of one class with the given tag, configured as above, that has taken its values (one silent
// frame processed).
template <typename Effect>
std::unique_ptr<Effect> made (float rate, const std::vector<Setting>& settings, float bpm = measureBpm, int tag = 0)
{
    auto effect = std::make_unique<Effect>();
    effect->setTag (tag);
    configure (*effect, rate, settings, bpm);
    takeChanges (*effect);
    return effect;
}

inline std::unique_ptr<MorFX> makeConfigured (const EffectRow& row, float rate, int tag = 0)
{
    std::unique_ptr<MorFX> effect (createMorFX (row.id, nullptr, tag));
    if (effect != nullptr)
        configure (*effect, rate, row.settings);
    return effect;
}

// The row's settings with one parameter replaced.
inline std::vector<Setting> with (std::vector<Setting> settings, int index, float value)
{
    settings.erase (std::remove_if (settings.begin(), settings.end(), [&] (const Setting& s) { return s.index == index; }),
                    settings.end());
    settings.push_back ({ index, value });
    return settings;
}

inline float largestStep (const Frames& frames, int fromFrame, int toFrame)
{
    float largest = 0.0f;
    for (int i = std::max (1, fromFrame); i < toFrame; ++i)
        for (int ch = 0; ch < 2; ++ch)
            largest = std::max (largest, std::fabs (frames[2 * (std::size_t) i + (std::size_t) ch]
                                                    - frames[2 * (std::size_t) (i - 1) + (std::size_t) ch]));
    return largest;
}

inline float peak (const Frames& frames, int fromFrame, int toFrame)
{
    float largest = 0.0f;
    for (std::size_t i = 2 * (std::size_t) fromFrame; i < 2 * (std::size_t) toFrame; ++i)
        largest = std::max (largest, std::fabs (frames[i]));
    return largest;
}

// What a parameter step does to a 440 Hz sine (amplitude 0.5) once the effect has settled.
struct StepMeasure
{
    double clickExcess; // largest sample step after the change beyond the steady one (absolute)
    double transientRatio; // peak after the change over the larger steady peak before or after
    double stepRatio; // largest sample step after the change over the larger steady one before or after
};

inline constexpr double measureHz = 440.0;

// The largest step frames [fromFrame, toFrame) take beyond what a steady signal allows there: the larger of
// the steady effect's largest step (`steadyStep`) and the step of a 440 Hz sine as loud as the output within
// one period around the frame (effects whose level wanders slowly, like a chorus, stay steady by this).
inline float stepExcess (const Frames& frames, int fromFrame, int toFrame, float steadyStep, float rate)
{
    const int period = (int) std::ceil (rate / measureHz);
    const int count = (int) (frames.size() / 2);
    // The peak of each period-long cell; only the cells around [fromFrame, toFrame) are read.
    std::vector<float> cellPeaks ((std::size_t) (count / period + 1), 0.0f);
    const int firstCell = std::max (0, std::max (1, fromFrame) / period - 1);
    const int lastCell = std::min ((int) cellPeaks.size() - 1, (toFrame - 1) / period + 1);
    for (int cell = firstCell; cell <= lastCell; ++cell)
        cellPeaks[(std::size_t) cell] = peak (frames, cell * period, std::min ((cell + 1) * period, count));
    const float sineStep = 2.0f * (float) std::sin (M_PI * measureHz / rate);
    float excess = 0.0f;
    for (int i = std::max (1, fromFrame); i < toFrame; ++i)
    {
        const int cell = i / period;
        float local = cellPeaks[(std::size_t) cell];
        if (cell > 0)
            local = std::max (local, cellPeaks[(std::size_t) cell - 1]);
        if (cell + 1 < (int) cellPeaks.size())
            local = std::max (local, cellPeaks[(std::size_t) cell + 1]);
        const float allowed = std::max (steadyStep, sineStep * local);
        for (int ch = 0; ch < 2; ++ch)
        {
            const float step = std::fabs (frames[2 * (std::size_t) i + (std::size_t) ch]
                                          - frames[2 * (std::size_t) (i - 1) + (std::size_t) ch]);
            excess = std::max (excess, step - allowed);
        }
    }
    return excess;
}

// A 440 Hz sine of amplitude 0.5 at its crest on frame `crestFrame`, where a step hurts most. It fades in over
// its first 50 ms (a raised cosine): a tone that began with a jump would come back as a click from any delay
// that reaches back past its start, which the step measure would count against the step.
inline constexpr double toneFadeInSeconds = 0.05;

inline Frames sineWithCrestAt (int count, float rate, int crestFrame)
{
    const double fadeFrames = toneFadeInSeconds * rate;
    Frames frames (2 * (std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const double fade = i < fadeFrames ? 0.5 - 0.5 * std::cos (M_PI * i / fadeFrames) : 1.0;
        frames[2 * (std::size_t) i] = frames[2 * (std::size_t) i + 1] =
            (float) (0.5 * fade * std::cos (2.0 * M_PI * measureHz * (i - crestFrame) / rate));
    }
    return frames;
}

// The frames `make` gives, kept from the last call with the same `key` at the same place in the code (each lambda
// is a type of its own, so each caller keeps its own): the measures play the same signal into a fresh effect for
// every step or burst of an effect at one rate, and computing it (a sine or cosine per frame) costs more than
// copying it.
template <typename Key, typename Make>
inline const Frames& keptFrames (const Key& key, Make&& make)
{
    thread_local std::optional<std::pair<Key, Frames>> last;
    if (! last || last->first != key)
        last.emplace (key, make());
    return last->second;
}

inline const Frames& reusedSineWithCrestAt (int count, float rate, int crestFrame)
{
    return keptFrames (std::make_tuple (count, rate, crestFrame),
                       [&] { return sineWithCrestAt (count, rate, crestFrame); });
}

// The largest sample step and the peak of the row's steady sound with one parameter at `value`: the sine played
// as long as before a measured step, taken over the last steady stretch.
struct SteadySound
{
    float step = 0.0f, peak = 0.0f;
};

inline SteadySound steadySoundAt (const EffectRow& row, int index, float value, float rate, int block)
{
    const int window = (int) (row.steadySeconds * rate);
    const int total = std::max ((int) (row.toneSeconds * rate), window + (int) rate) / block * block;
    auto effect = makeConfigured ({ row.id, row.name, with (row.settings, index, value), row.tailSeconds }, rate);
    Frames frames = reusedSineWithCrestAt (total, rate, total);
    for (int start = 0; start < total; start += block)
    {
        bool silent = false;
        effect->process (frames.data() + 2 * start, std::min (block, total - start), 0.0, &silent);
    }
    return { largestStep (frames, total - window, total), peak (frames, total - window, total) };
}

// Settings between the two ends of a glided step at which its steady sound is taken.
inline constexpr int glideSettings = 8;

inline StepMeasure measureStep (const EffectRow& row, int index, float from, float to, float rate, int block = 256)
{
    // A second to settle, then the steady stretch, before and after the step (which comes at a block start).
    const int window = (int) (row.steadySeconds * rate);
    const int settle = std::max ((int) (row.toneSeconds * rate), window + (int) rate) / block * block;
    const int after = std::max ((int) (1.5f * rate), window + (int) rate);
    auto effect = makeConfigured ({ row.id, row.name, with (row.settings, index, from), row.tailSeconds }, rate);
    Frames frames = reusedSineWithCrestAt (settle + after, rate, settle);

    const int total = settle + after;
    for (int start = 0; start < total; start += block)
    {
        if (start == settle)
            effect->setParameter (index, to);
        bool silent = false;
        effect->process (frames.data() + 2 * start, std::min (block, total - start), 0.0, &silent);
    }

    float steadyStep = std::max (largestStep (frames, settle - window, settle),
                                 largestStep (frames, total - window, total));
    float steadyPeak = std::max (peak (frames, settle - window, settle), peak (frames, total - window, total));
    // A glided parameter passes through the settings in between, each with its own steady sound.
    if (std::find (row.glided.begin(), row.glided.end(), index) != row.glided.end() && ! effect->isSwitch (index))
        for (int k = 1; k < glideSettings; ++k)
        {
            const auto between = steadySoundAt (row, index, from + (to - from) * (float) k / glideSettings, rate, block);
            steadyStep = std::max (steadyStep, between.step);
            steadyPeak = std::max (steadyPeak, between.peak);
        }
    StepMeasure m;
    m.clickExcess = stepExcess (frames, settle, total, steadyStep, rate);
    m.transientRatio = steadyPeak > 0.0f ? peak (frames, settle, total) / steadyPeak : 0.0;
    m.stepRatio = steadyStep > 0.0f ? largestStep (frames, settle, total) / steadyStep : 0.0;
    return m;
}

// The steps a parameter is measured on: a switch both ways; otherwise mid-range both ways, and from the middle to
// 0 and to 1, where most clicks hide.
inline std::vector<std::pair<float, float>> stepValues (const MorFX& effect, int index)
{
    if (effect.isSwitch (index))
        return { { 0.0f, 1.0f }, { 1.0f, 0.0f } };
    return { { 0.25f, 0.75f }, { 0.75f, 0.25f }, { 0.5f, 0.0f }, { 0.5f, 1.0f } };
}

inline constexpr double clickLimit = 0.001; // -60 dBFS
inline constexpr double transientLimit = 1.5;

// The peak an effect reaches on two seconds of full-scale white noise.
inline float fullScaleNoisePeak (const EffectRow& row, float rate)
{
    auto effect = makeConfigured (row, rate);
    Frames frames = noise ((int) (2.0f * rate), 1.0f);
    run (*effect, frames);
    return peak (frames, 0, (int) (frames.size() / 2));
}

// A sine with a burst of `burstFrames` frames of `bad` (both channels) at `at`, processed in blocks by a fresh
// effect. With 0 in place of `bad`, the reference that bursts are compared against (one serves every bad value).
inline Frames runBurst (const EffectRow& row, float rate, float bad, int at, int burstFrames, int total)
{
    auto effect = makeConfigured (row, rate);
    Frames frames = keptFrames (std::make_pair (total, rate), [&] { return sine (total, measureHz, rate, 0.5f); });
    for (int i = at; i < at + burstFrames; ++i)
        frames[2 * (std::size_t) i] = frames[2 * (std::size_t) i + 1] = bad;
    run (*effect, frames, 256);
    return frames;
}

inline float largestDifference (const Frames& a, const Frames& b, int fromFrame, int toFrame)
{
    float largest = 0.0f;
    for (std::size_t i = 2 * (std::size_t) fromFrame; i < 2 * (std::size_t) toFrame; ++i)
        largest = std::max (largest, std::fabs (a[i] - b[i]));
    return largest;
}
} // namespace VANTOR_TEST_OPTIMISATION
} // namespace effect_test
