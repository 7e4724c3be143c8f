#pragma once

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/MorFX.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowBank.h"
#include "engine/MorrowContent.h"
#include "engine/core/Morrow.h"
#include "engine/parts/MorrowElement.h"
#include "tests/support/ParameterValues.h"

#include <array>
#include <atomic>
#include <cmath>
#include <vector>

namespace engine_test
{
using vantor::test::valueFor;

// The sample rate and block size the engine's tests render at, unless a test needs others.
constexpr float rate = 48000.0f;
constexpr int block = 256;

// The sample bank of the tests' archives whose item 0 a sample patch plays.
constexpr int sampleBank = 10;

// Uses of item 0 of the sample bank (each part whose reference names it holds one, each voice that plays
// it another); -1 while the bank is not loaded.
inline int sampleUses (MorrowContent& content)
{
    const MorrowBank* bank = content.getBank (sampleBank, contentKindSample);
    return bank == nullptr ? -1 : bank->item (0)->a.useCount.load();
}

// Effect ids that the probe factory understands.
enum ProbeId : int
{
    probeAddOne = 1, // adds 1.0 to both channels of every frame
    probeSine = 2, // adds a 0.25 sine of 1/64 cycles per frame (its phase runs on across calls)
    probeDouble = 3, // doubles the signal; passes silence through
    probeSineHeld = 4, // the sine of probeSine, saying that its frames sound alike however they are cut
};

// Every process call of every probe: its frame count (test thread only).
inline std::vector<int>& processedCounts()
{
    static std::vector<int> counts;
    return counts;
}

inline std::atomic<int>& probesAlive()
{
    static std::atomic<int> alive { 0 };
    return alive;
}

// A small insert effect whose output is known exactly. Thread-safe where the engine needs it to be: its
// parameters are atomics.
class ProbeEffect final : public MorFX
{
public:
    explicit ProbeEffect (int effectId) : id (effectId) { probesAlive().fetch_add (1); }
    ~ProbeEffect() override { probesAlive().fetch_sub (1); }

    void setParameter (int index, float value) override
    {
        if (index >= 0 && index < numParameters)
            values[static_cast<std::size_t> (index)].store (value, std::memory_order_relaxed);
    }
    float getParameter (int index) const override
    {
        return index >= 0 && index < numParameters
                   ? values[static_cast<std::size_t> (index)].load (std::memory_order_relaxed)
                   : 0.0f;
    }
    void getParameterDisplay (int index, char* text, std::size_t capacity, float) const override
    {
        writeText (text, capacity, "%d", index);
    }

    static inline bool recordCalls = false;

    // The rate of every sizing the probe had, in order.
    const std::vector<float>& sizedRates() const noexcept { return rates; }

protected:
    void prepare() override { rates.push_back (sampleRate); }
    // Every block it is handed is rendered, silent or not.
    bool enterBlock (int, bool*) override { return true; }
    bool holdsStill() const noexcept override { return id == probeSineHeld; }
    void render (float* frames, int count, double, bool* silent) override
    {
        if (recordCalls)
            processedCounts().push_back (count);
        switch (id)
        {
            case probeAddOne:
                for (int i = 0; i < 2 * count; ++i)
                    frames[i] += 1.0f;
                *silent = false;
                break;
            case probeSine:
            case probeSineHeld:
                for (int j = 0; j < count; ++j, ++phase)
                {
                    const float v = 0.25f * std::sin (6.2831853f * static_cast<float> (phase % 64) / 64.0f);
                    frames[2 * j] += v;
                    frames[2 * j + 1] += v;
                }
                *silent = false;
                break;
            case probeDouble:
                for (int i = 0; i < 2 * count; ++i)
                    frames[i] *= 2.0f;
                break;
            default: break;
        }
    }

private:
    const int id;
    std::vector<float> rates;
    long phase = 0;
    std::array<std::atomic<float>, numParameters> values {};
};

inline MorFX* probeFactory (unsigned int id, char* nameOut, std::size_t capacity, int tag)
{
    if (nameOut != nullptr)
    {
        writeText (nameOut, capacity, "Probe %u", id);
        return nullptr;
    }
    if (id == 0 || id > 4)
        return nullptr;
    auto* fx = new ProbeEffect (static_cast<int> (id));
    fx->setTag (tag);
    return fx;
}

// Makes element `index` an unmuted effect part that holds probe `id`.
inline void installProbe (Morrow& engine, int index, int id)
{
    engine.element (index).setEffectFactory (&probeFactory);
    engine.setParameter (index + 1, PartParameterId::elementType, 0.0f);
    engine.setParameter (index + 1, PartParameterId::kindItem, valueFor (id, 128.9f));
    engine.setParameter (index + 1, PartParameterId::mute, 0.0f);
}

// The largest sample-to-sample step of a channel between two indexes.
inline float largestStep (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    float step = 0.0f;
    for (std::size_t i = from + 1; i < to && i < x.size(); ++i)
        step = std::max (step, std::fabs (x[i] - x[i - 1]));
    return step;
}
} // namespace engine_test
