// "PEQ 4-Band" and "PEQ 2-Band, 2-Shelf": four stereo kernels in series over the whole block, fully wet.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

namespace
{
// The slots hold what the audio runs on, so a parameter change is not heard until push copies its
// smoothed value into a slot.
struct PeqState
{
    FilterSlot slots[4];
    ParameterBlock<12> params;
};
static_assert (sizeof (PeqState) == 1056);

// Which slot field a parameter feeds.
enum class SlotField
{
    frequency,
    resonance,
    gain,
    none
};

// Result of bindingOf; the slot number carries no meaning when the field is none.
struct SlotBinding
{
    int slot;
    SlotField field;
};

// The tables are indexed by slot and hold parameter indices, so a parameter may appear in one
// table entry only: bindingOf stops at the first match.
struct FourBandLayout
{
    static constexpr const char* name = "PEQ 4-Band";
    static const EffectModuleParameter* rows() { return peqFourBandParameters; }
    static constexpr int types[4] = { 6, 6, 6, 6 };
    static constexpr int slopes[4] = { 1, 1, 1, 1 };
    // Frequency, resonance and gain parameter of each slot (-1: resonance 0).
    static constexpr int frequencyOf[4] = { 0, 1, 2, 3 };
    static constexpr int resonanceOf[4] = { 4, 5, 6, 7 };
    static constexpr int gainOf[4] = { 8, 9, 10, 11 };
    static constexpr int order[4] = { 0, 1, 2, 3 };
};

// Slot 1 runs last and takes the fourth frequency and gain, so parameters 0 to 3 follow the
// processing order 0, 2, 3, 1 rather than the slot numbers. Parameters 4 and 7 are in no table and
// feed nothing.
struct ShelfLayout
{
    static constexpr const char* name = "PEQ 2-Band, 2-Shelf";
    static const EffectModuleParameter* rows() { return peqShelfParameters; }
    static constexpr int types[4] = { 2, 4, 6, 6 };
    static constexpr int slopes[4] = { 0, 0, 1, 1 };
    static constexpr int frequencyOf[4] = { 0, 3, 1, 2 };
    static constexpr int resonanceOf[4] = { -1, -1, 5, 6 };
    static constexpr int gainOf[4] = { 8, 11, 9, 10 };
    static constexpr int order[4] = { 0, 2, 3, 1 };
};

template <class Layout>
struct ParametricEq
{
    using State = PeqState;
    static constexpr const char* name = Layout::name;
    static constexpr int count = 12;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return Layout::rows(); }

    // Searches the layout tables for the entry that names this parameter: in ShelfLayout index 11
    // is found in gainOf[1] and gives slot 1, gain. The -1 entries cannot match, because push is
    // called with 0 to 11.
    static SlotBinding bindingOf (int index)
    {
        for (int slot = 0; slot < 4; ++slot)
        {
            if (Layout::frequencyOf[slot] == index)
                return { slot, SlotField::frequency };
            if (Layout::resonanceOf[slot] == index)
                return { slot, SlotField::resonance };
            if (Layout::gainOf[slot] == index)
                return { slot, SlotField::gain };
        }
        return { 0, SlotField::none };
    }

    static void push (State& s, int index)
    {
        const SlotBinding b = bindingOf (index);
        const float value = s.params.smoothed[index];
        switch (b.field)
        {
            case SlotField::frequency: setSlotFrequency (s.slots[b.slot], value); break;
            case SlotField::resonance: setSlotResonance (s.slots[b.slot], value); break;
            case SlotField::gain: s.slots[b.slot].gain = value; break;
            case SlotField::none: break;
        }
    }

    static void updateParameter (State&, int) {}
    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    // Builds each slot from the working values, then snaps. The snap comes last because its pushes
    // write into slots that must already be initialised.
    static void reset (State& s)
    {
        const float* w = s.params.working;
        for (int slot = 0; slot < 4; ++slot)
        {
            const int resonance = Layout::resonanceOf[slot];
            // The -1 of a slot without resonance is tested before it could be used as an index
            // into the working values.
            initFilterSlot (s.slots[slot], Layout::types[slot], Layout::slopes[slot], true,
                            w[Layout::frequencyOf[slot]], resonance < 0 ? 0.0f : w[resonance], w[Layout::gainOf[slot]]);
        }
        snap (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        for (int i = 0; i < count; ++i)
            push (s, i);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        for (int i = 0; i < count; ++i)
        {
            const float previous = s.params.smoothed[i];
            // A settled parameter compares equal and costs no coefficient update; NaN never
            // compares equal, so it is pushed on every block.
            if (! (s.params.smooth (i, c) == previous))
                push (s, i);
        }
        // Each slot works on the block in place, so its output is the input of the next one in the
        // layout's order.
        for (const int slot : Layout::order)
            runFilterSlot (s.slots[slot], block);
    }
};
} // namespace

const EffectModuleDescriptor peqFourBandModule = ModuleEntryPoints<ParametricEq<FourBandLayout>>::descriptor (
    peqFourBandParameters, 2, peqFourBandGroups);
const EffectModuleDescriptor peqShelfModule = ModuleEntryPoints<ParametricEq<ShelfLayout>>::descriptor (
    peqShelfParameters, 2, peqShelfGroups);
