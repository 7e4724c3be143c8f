#pragma once

#include "catalogue/modules/EffectModule.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleHelpers.h"

#include <cstdint>

// Builds the entry points of a module without parameters. A module class provides:
//
//   static constexpr const char* name;
//   static constexpr std::uint64_t stateSize;
//   static void init (void* state);      must not rely on what the memory held before
//   static void reset (void* state);
//   static void process (void* state, float* block);
//   static void destroy (void* state);
//
// Every index is at or past the parameter count of 0, so the three index entries refuse it with -1 and
// touch nothing; blocks are guarded on their way in as for every module.
template <class Module>
struct ParameterlessEntryPoints
{
    static std::int32_t getParameter (void*, std::int32_t) { return -1; }
    static std::int32_t setParameter (void*, std::int32_t, std::int32_t) { return -1; }
    static std::int32_t setModulation (void*, std::int32_t, float) { return -1; }

    static std::int32_t init (void* memory)
    {
        Module::init (memory);
        return 0;
    }

    static std::int32_t reset (void* memory)
    {
        Module::reset (memory);
        return 0;
    }

    static void process (void* memory, std::int64_t, float* block, std::int64_t)
    {
        guardModuleBlock (block);
        Module::process (memory, block);
    }

    static void destroy (void* memory) { Module::destroy (memory); }

    static constexpr EffectModuleDescriptor descriptor()
    {
        return EffectModuleDescriptor {
            Module::name,   nullptr, 0,      0,          noModuleGroups, Module::stateSize, &getParameter,
            &setParameter,  &init,   &reset, &doNothing, &process,       &setModulation,    &destroy,
            &syncPhaseBlock
        };
    }

    static void* syncPhaseBlock (void*) { return nullptr; }
};
