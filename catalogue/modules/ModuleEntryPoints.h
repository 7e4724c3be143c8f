#pragma once

#include "catalogue/modules/EffectModule.h"
#include "catalogue/modules/ModuleHelpers.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

// Builds a descriptor's nine entry points from a module class. A module class provides:
//
//   using State = ...;                       trivially copyable; holds `ParameterBlock<count> params`
//   static constexpr const char* name;
//   static constexpr int count;               parameter rows
//   static const EffectModuleParameter* rows();
//   static constexpr bool synced;             the state begins with its TempoSyncBlock
//   static void updateParameter (State&, int index);     after W[index] was mapped
//   static void beforeParameters (State&);   init steps before the parameter loop
//   static void afterParameters (State&);    init steps after it
//   static void reset (State&);
//   static void snap (State&);
//   static void process (State&, float* block);
//
// The shared entry points check every parameter index (negative or at/past the count: -1, nothing
// changes), clear the whole state before init (so nothing is ever read uninitialised), and guard every
// block on its way in (see guardModuleBlock).
template <class State>
constexpr bool syncBlockFirst()
{
    if constexpr (requires { &State::sync; })
        return offsetof (State, sync) == 0;
    else
        return false;
}

template <class Module>
struct ModuleEntryPoints
{
    using State = typename Module::State;
    static_assert (std::is_trivially_copyable_v<State>);
    static_assert (! Module::synced || syncBlockFirst<State>(), "a synced state begins with its sync block");

    static State& state (void* memory) { return *static_cast<State*> (memory); }

    static bool validIndex (std::int32_t index) { return index >= 0 && index < Module::count; }

    static void mapParameter (State& s, int index)
    {
        const EffectModuleParameter& row = Module::rows()[index];
        s.params.working[index] = mapModuleParameterValue (
            row.type, truncateToInt32 (s.params.stored[index]), static_cast<float> (row.minValue),
            static_cast<float> (row.maxValue), row.scale, s.params.modulation[index]);
        Module::updateParameter (s, index);
    }

    static std::int32_t getParameter (void* memory, std::int32_t index)
    {
        if (! validIndex (index))
            return -1;
        return truncateToInt32 (state (memory).params.stored[index]);
    }

    static std::int32_t setParameter (void* memory, std::int32_t index, std::int32_t value)
    {
        if (! validIndex (index))
            return -1;
        State& s = state (memory);
        s.params.stored[index] = static_cast<float> (value);
        mapParameter (s, index);
        return 0;
    }

    static std::int32_t setModulation (void* memory, std::int32_t index, float modulation)
    {
        if (! validIndex (index))
            return -1;
        State& s = state (memory);
        s.params.modulation[index] = modulation;
        mapParameter (s, index);
        return 0;
    }

    static std::int32_t init (void* memory)
    {
        std::memset (memory, 0, sizeof (State));
        State& s = *new (memory) State;
        Module::beforeParameters (s);
        for (int i = 0; i < Module::count; ++i)
        {
            s.params.modulation[i] = 0.0f;
            s.params.stored[i] = static_cast<float> (Module::rows()[i].defaultValue);
            mapParameter (s, i);
            s.params.smoothed[i] = s.params.working[i];
        }
        Module::afterParameters (s);
        return 0;
    }

    static std::int32_t reset (void* memory)
    {
        Module::reset (state (memory));
        return 0;
    }

    static void snapParameters (void* memory) { Module::snap (state (memory)); }

    static void process (void* memory, std::int64_t, float* block, std::int64_t)
    {
        guardModuleBlock (block);
        Module::process (state (memory), block);
    }

    static void* syncPhaseBlock (void* memory) { return Module::synced ? memory : nullptr; }

    static constexpr EffectModuleDescriptor descriptor (const EffectModuleParameter* rows, std::int32_t groupCount,
                                                        const char* const* groupNames)
    {
        return EffectModuleDescriptor { Module::name,    rows,          Module::count,  groupCount, groupNames,
                                        sizeof (State),  &getParameter, &setParameter,  &init,      &reset,
                                        &snapParameters, &process,      &setModulation, &doNothing, &syncPhaseBlock };
    }
};

// The group list of a module without named groups.
extern const char* const noModuleGroups[1];
