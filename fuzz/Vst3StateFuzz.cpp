// The VST3 component state, as a host hands it back from a project to the built plug-in through
// IComponent::setState: the processor's chunk and the client's private-data trailer after it. Any bytes return
// (a hang is a finding), a refused state changes nothing (the instance saves the same bytes as before, bypass
// and program included), a state with a private section the bounded reader refuses is never taken, and a
// taken state leaves every parameter in range and saves and restores unchanged.

#include "fuzz/FuzzEntry.h"
#include "shell/Vst3StateTrailer.h"
#include "tools/vantor-host/HostedPlugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

#ifndef VANTOR_FUZZ_VST3_BUNDLE
#error "VANTOR_FUZZ_VST3_BUNDLE names the built Vantor.vst3"
#endif

namespace
{
// The built plug-in, loaded once on the thread that fuzzes, which becomes the message thread.
struct LoadedPlugin
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<vantor::host::HostedPlugin> plugin;

    LoadedPlugin()
    {
        juce::String error;
        plugin = vantor::host::loadHostedPlugin (juce::File (VANTOR_FUZZ_VST3_BUNDLE), error);
        if (plugin == nullptr)
            fuzzFailure (("cannot load the built plug-in: " + error).toRawUTF8());
    }
};

vantor::host::HostedPlugin& instance()
{
    static LoadedPlugin loaded;
    return *loaded.plugin;
}

FuzzInput bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return FuzzInput (data, data + block.getSize());
}

// The state with the client's bypass flag turned on in its private section (the value's marker 3, false,
// becomes 2, true).
FuzzInput withBypassOn (FuzzInput state)
{
    static constexpr std::uint8_t bypassOff[] = { 'B', 'y', 'p', 'a', 's', 's', 0, 1, 1, 3 };
    for (std::size_t i = 0; i + sizeof (bypassOff) <= state.size(); ++i)
        if (std::memcmp (state.data() + i, bypassOff, sizeof (bypassOff)) == 0)
            state[i + sizeof (bypassOff) - 1] = 2;
    return state;
}

void expectInRange (vantor::host::HostedPlugin& p)
{
    for (int i = 0; i < p.numParameters(); ++i)
    {
        const float value = p.parameterValue (i);
        if (! (value >= 0.0f && value <= 1.0f))
            fuzzFailure ("a parameter left its range after a restore");
    }
}
} // namespace

std::vector<FuzzInput> fuzzSeeds()
{
    auto& p = instance();
    const auto fresh = p.stateChunk();
    std::vector<FuzzInput> seeds { FuzzInput(), bytesOf (fresh) };

    // Values away from their defaults, a later program, and bypass on.
    for (int i = 0; i < p.numOwnParameters(); ++i)
        p.setParameterValue (i, p.parameterValue (i) > 0.5f ? 0.2f : 0.8f);
    if (p.numPrograms() > 1)
        p.selectProgram (p.numPrograms() - 1);
    seeds.push_back (withBypassOn (bytesOf (p.stateChunk())));

    // The processor's chunk alone, without the trailer.
    const auto parts = splitVst3State (seeds.back().data(), seeds.back().size());
    seeds.push_back (FuzzInput (seeds.back().begin(), seeds.back().begin() + (std::ptrdiff_t) parts.chunkSize));

    p.setStateChunk (fresh.getData(), fresh.getSize());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;

    auto& p = instance();
    const auto before = p.stateChunk();
    const auto taken = p.setStateChunk (data, size).value_or (false);
    const auto after = p.stateChunk();

    if (! taken)
    {
        if (after != before)
            fuzzFailure ("a refused state changed the instance");
        return 0;
    }

    if (splitVst3State (data, size).isRefused())
        fuzzFailure ("a state whose private section the bounded reader refuses was taken");
    expectInRange (p);

    // What the instance holds now saves and restores to the same bytes.
    if (p.setStateChunk (after.getData(), after.getSize()) != std::optional<bool> (true) || p.stateChunk() != after)
        fuzzFailure ("a saved state did not restore to the same bytes");
    return 0;
}
