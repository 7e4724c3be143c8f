/*
 * Allocates one module's state, runs its init and destroy around that memory, and feeds
 * tempo-synced modules their division phases and lengths.
 */
#include "catalogue/modules/ModuleInstance.h"

#include <cmath>
#include <cstddef>
#include <new>

namespace
{
constexpr std::align_val_t stateAlignment { alignof (std::max_align_t) };
} // namespace

ModuleInstance::ModuleInstance (const EffectModuleDescriptor& descriptor) : module (descriptor)
{
    // A size of zero or less still gets one byte, so init receives a real pointer.
    const std::size_t bytes = descriptor.stateSize > 0 ? static_cast<std::size_t> (descriptor.stateSize) : 1;
    memory = ::operator new (bytes, stateAlignment);
    module.init (memory);
}

ModuleInstance::~ModuleInstance()
{
    module.destroy (memory);
    ::operator delete (memory, stateAlignment);
}

void ModuleInstance::driveTempo (double samplePosition, double samplesPerUnit)
{
    TempoSyncBlock* block = sync();
    if (block == nullptr)
        return;
    // Entry 0 is left untouched.
    for (int d = 1; d < 16; ++d)
    {
        const double length = samplesPerUnit * static_cast<double> (tempoDivisionLengths[d]);
        const double cycles = samplePosition / length;
        // At position 30000 with a division of 20000 samples, cycles is 1.5 and the phase 0.5.
        block->divisionPhase[d] = static_cast<float> (cycles - std::floor (cycles));
        block->divisionDelaySamples[d] = static_cast<float> (length);
    }
}
