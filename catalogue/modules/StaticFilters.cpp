// "HP Filter", "LP Filter", "HP Shelving Filter" and "LP Shelving Filter": one stereo kernel over the whole
// block, fully wet, fed the smoothed frequency position, resonance and (for the shelves) gain.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

namespace
{
template <int Count>
struct StaticFilterState
{
    FilterSlot slot;
    ParameterBlock<Count> params;
};

static_assert (sizeof (StaticFilterState<2>) == 248);
static_assert (sizeof (StaticFilterState<3>) == 264);

struct HighPassKind
{
    static constexpr const char* name = "HP Filter";
    static constexpr int type = 3;
    static constexpr int slope = 1;
    static constexpr int count = 2;
    static const EffectModuleParameter* rows() { return highPassFilterParameters; }
};

struct LowPassKind
{
    static constexpr const char* name = "LP Filter";
    static constexpr int type = 1;
    static constexpr int slope = 2;
    static constexpr int count = 2;
    static const EffectModuleParameter* rows() { return lowPassFilterParameters; }
};

struct HighShelfKind
{
    static constexpr const char* name = "HP Shelving Filter";
    static constexpr int type = 4;
    static constexpr int slope = 1;
    static constexpr int count = 3;
    static const EffectModuleParameter* rows() { return shelvingFilterParameters; }
};

struct LowShelfKind
{
    static constexpr const char* name = "LP Shelving Filter";
    static constexpr int type = 2;
    static constexpr int slope = 1;
    static constexpr int count = 3;
    static const EffectModuleParameter* rows() { return shelvingFilterParameters; }
};

template <class Kind>
struct StaticFilter
{
    using State = StaticFilterState<Kind::count>;
    static constexpr const char* name = Kind::name;
    static constexpr int count = Kind::count;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return Kind::rows(); }

    static void updateParameter (State&, int) {}

    static void push (State& s, int index)
    {
        if (index == 0)
            setSlotFrequency (s.slot, s.params.smoothed[0]);
        else if (index == 1)
            setSlotResonance (s.slot, s.params.smoothed[1]);
        else if constexpr (count > 2)
            s.slot.gain = s.params.smoothed[2];
    }

    static void pushAll (State& s)
    {
        for (int i = 0; i < count; ++i)
            push (s, i);
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        const float gain = count > 2 ? s.params.working[count - 1] : 0.0f;
        initFilterSlot (s.slot, Kind::type, Kind::slope, true, s.params.working[0], s.params.working[1], gain);
        s.params.snap();
        pushAll (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        pushAll (s);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        for (int i = 0; i < count; ++i)
        {
            const float previous = s.params.smoothed[i];
            const float now = s.params.smooth (i, c);
            if (! (now == previous))
                push (s, i);
        }
        runFilterSlot (s.slot, block);
    }
};
} // namespace

const EffectModuleDescriptor highPassFilterModule = ModuleEntryPoints<StaticFilter<HighPassKind>>::descriptor (
    highPassFilterParameters, 0, noModuleGroups);
const EffectModuleDescriptor lowPassFilterModule = ModuleEntryPoints<StaticFilter<LowPassKind>>::descriptor (
    lowPassFilterParameters, 0, noModuleGroups);
const EffectModuleDescriptor highShelvingFilterModule = ModuleEntryPoints<StaticFilter<HighShelfKind>>::descriptor (
    shelvingFilterParameters, 0, noModuleGroups);
const EffectModuleDescriptor lowShelvingFilterModule = ModuleEntryPoints<StaticFilter<LowShelfKind>>::descriptor (
    shelvingFilterParameters, 0, noModuleGroups);
