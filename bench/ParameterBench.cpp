// Cost of a parameter change: the instrument's routing and texts, and an engine part's cooking.
//   build/bench/vantor_bench [--benchmark_filter=...]

#include "engine/parts/MorrowElement.h"
#include "engine/parts/QZH.h"
#include "engine/parts/MorrowSharedState.h"
#include "shell/MorrowVantor.h"

#include <benchmark/benchmark.h>

namespace
{
// An engine with content whose every operation is as cheap as possible.
class NullEngine final : public MorrowEngineAccess
{
public:
    int getPatchCount() const override { return 2; }
    // Only "EN00" resolves, to slot 1; every other name gives 0.
    int makePatchResident (const juce::String& name) override { return name == "EN00" ? 1 : 0; }
    void chooseSoundingSlot (int) noexcept override {}
    // DoNotOptimize makes the value count as used, so the compiler cannot drop the work that
    // produced it.
    void setParameter (int, int, float v) override { benchmark::DoNotOptimize (v); }
    float getParameter (int, int) const override { return 1.0f; }
    juce::String getParameterText (int, int, float) const override { return "x"; }
    double getEffectTailSeconds (int, double, double) const override { return 0.0; }
    OwnSoundTail getEffectOwnSoundTail (int, double) const override { return {}; }
    double getReleaseTailSeconds (double, int) const override { return 0.0; }
    void setControl (int, float v) override { benchmark::DoNotOptimize (v); }
    juce::String getControlText (int, float) const override { return "x"; }
    int findFirstPart (int, int, bool) const override { return 1; }
    int findLastPart (int, int, bool) const override { return 2; }
    int findPartFromEnd (int, int n, bool) const override { return 3 + n; }
    void setOverrideProgramType (int) override {}
    void setReleaseHeadroom (int) override {}
};

// Discards whatever the part hands over. retireEffect takes its effect by value, so the effect is
// destroyed as soon as the call ends.
class NullOwner final : public QZH
{
public:
    void queueContentRelease (std::uint32_t) override {}
    void retireEffect (std::unique_ptr<MorFX>) override {}
};

// Times the instrument's routing alone, since the engine behind it does next to nothing.
void instrumentSetEveryParameter (benchmark::State& state)
{
    NullEngine engine;
    MorrowVantor instrument (engine);

    float v = 0.0f;
    for (auto _ : state)
    {
        // Parameter 0 is left out, which is why the item count below subtracts 1.
        for (int i = 1; i < kNumInstrumentParameters; ++i)
            instrument.setParameterValue (i, v);
        // Each pass writes a different value from the one before, so a shortcut for unchanged
        // values cannot flatter the result. The wrap keeps v within 0 to 1.
        v = v > 0.99f ? 0.0f : v + 0.01f;
    }
    state.SetItemsProcessed (state.iterations() * (kNumInstrumentParameters - 1));
}
BENCHMARK (instrumentSetEveryParameter);

// Asks for the texts at a fixed value and includes parameter 0, so the item count is the full
// number of parameters.
void instrumentValueTexts (benchmark::State& state)
{
    NullEngine engine;
    MorrowVantor instrument (engine);
    for (auto _ : state)
        for (int i = 0; i < kNumInstrumentParameters; ++i)
            benchmark::DoNotOptimize (instrument.getParameterTextForValue (i, 0.37f));
    state.SetItemsProcessed (state.iterations() * kNumInstrumentParameters);
}
BENCHMARK (instrumentValueTexts);

void partCookEveryParameter (benchmark::State& state)
{
    // Declared before the part, which is given their addresses, so both are destroyed after it.
    MorrowSharedState shared;
    NullOwner owner;
    MorrowElement part (nullptr, &owner, &shared, 1);
    part.setParameter (1, ((float) state.range (0) + 0.5f) / 15.9f); // the part kind

    float v = 0.0f;
    for (auto _ : state)
    {
        // Starts after id 1 so that the kind chosen above stays in force for the whole run.
        for (int id = 2; id < MorrowElement::parameterCount; ++id)
            part.setParameter (id, v);
        v = v > 0.99f ? 0.0f : v + 0.01f;
    }
    state.SetItemsProcessed (state.iterations() * (MorrowElement::parameterCount - 2));
}
// Runs once for each kind from 0 to 5; kind 5, for instance, is set as 5.5 / 15.9.
BENCHMARK (partCookEveryParameter)->DenseRange (0, 5);
} // namespace
