// The host state chunk, as a host hands it to the instrument: any bytes restore without a crash, every
// parameter stays a finite value in range, and a chunk the instrument took saves and restores unchanged.

#include "fuzz/FuzzEntry.h"
#include "tests/shell/harness/InstrumentHarness.h"

#include <cmath>

namespace
{
vantor::harness::InstrumentHarness::Settings withoutContent()
{
    vantor::harness::InstrumentHarness::Settings settings;
    settings.withContent = false; // a restore reads no content
    return settings;
}

// The instance the inputs are restored into. It is untouched until the first input arrives (libFuzzer's
// first input is empty), so that input finds the instance as a host finds a fresh one.
vantor::harness::InstrumentHarness& instrument()
{
    static vantor::harness::InstrumentHarness harness (withoutContent());
    return harness;
}

// The instance the seeds are made with.
vantor::harness::InstrumentHarness& seedInstrument()
{
    static vantor::harness::InstrumentHarness harness (withoutContent());
    return harness;
}

FuzzInput bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return FuzzInput (data, data + block.getSize());
}
} // namespace

std::vector<FuzzInput> fuzzSeeds()
{
    auto& p = seedInstrument().processor();
    // Nothing at all first, as libFuzzer begins.
    std::vector<FuzzInput> seeds { FuzzInput() };
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    seeds.push_back (bytesOf (chunk));

    // Every parameter away from its default, and a later program.
    const auto& parameters = p.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValue (parameters[i]->getDefaultValue() > 0.5f ? 0.2f : 0.8f);
    if (p.getNumPrograms() > 1)
        p.setCurrentProgram (p.getNumPrograms() - 1);
    p.getStateInformation (chunk);
    seeds.push_back (bytesOf (chunk));

    // The body alone, without the header.
    if (chunk.getSize() > 8)
        seeds.push_back (FuzzInput (seeds.back().begin() + 8, seeds.back().end()));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto& p = instrument().processor();
    p.setStateInformation (data, (int) size);

    const auto& parameters = p.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        const float value = parameters[i]->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            fuzzFailure ("a parameter left its range after a restore");
    }

    // What the instrument holds now saves and restores to the same bytes.
    juce::MemoryBlock saved, again;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    p.getStateInformation (again);
    if (saved != again)
        fuzzFailure ("a saved state did not restore to the same bytes");
    return 0;
}
