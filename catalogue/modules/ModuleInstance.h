#pragma once

#include "catalogue/modules/EffectModule.h"

#include <cstdint>

// A caller's owner of one module instance: allocates the descriptor's state (suitably aligned), runs init,
// and on destruction runs destroy and frees the state. For tools, tests and benchmarks; allocation happens
// only here, never on the audio path.
class ModuleInstance
{
public:
    explicit ModuleInstance (const EffectModuleDescriptor& descriptor);
    ~ModuleInstance();

    ModuleInstance (const ModuleInstance&) = delete;
    ModuleInstance& operator= (const ModuleInstance&) = delete;

    const EffectModuleDescriptor& descriptor() const { return module; }
    void* state() const { return memory; }

    std::int32_t get (std::int32_t index) const { return module.getParameter (memory, index); }
    std::int32_t set (std::int32_t index, std::int32_t value) { return module.setParameter (memory, index, value); }
    std::int32_t modulate (std::int32_t index, float value) { return module.setModulation (memory, index, value); }
    void reset() { module.reset (memory); }
    void snap() { module.snapParameters (memory); }
    void process (float* block) { module.process (memory, 0, block, 0); }
    // The TempoSyncBlock of a synced module, or null.
    TempoSyncBlock* sync() const { return static_cast<TempoSyncBlock*> (module.syncPhaseBlock (memory)); }

    // Fills every division phase from a running sample position and a length in samples of division 9,
    // and every division length; does nothing for a module that is not synced.
    void driveTempo (double samplePosition, double samplesPerUnit);

private:
    const EffectModuleDescriptor& module;
    void* memory = nullptr;
};
