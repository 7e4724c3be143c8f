#include "tools/vantor-host/MemoryFootprint.h"

#include "tools/vantor-host/HostedPlugin.h"

#include <fstream>
#include <memory>
#include <string>

namespace vantor::host
{
namespace
{
double firstInstanceMegabytes (const MemoryFootprint& footprint)
{
    return footprint.residentMegabytes.empty() ? 0.0
                                               : footprint.residentMegabytes.front() - footprint.residentMegabytesBefore;
}

double extraInstanceMegabytes (const MemoryFootprint& footprint)
{
    const auto count = footprint.residentMegabytes.size();
    if (count < 2)
        return 0.0;
    return (footprint.residentMegabytes.back() - footprint.residentMegabytes.front()) / (double) (count - 1);
}
} // namespace

double residentMegabytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0; // given in kB
    return 0.0;
}

std::optional<MemoryFootprint> measureMemoryFootprint (const juce::File& pluginFile, const RenderOptions& options,
                                                       int instances, juce::String& error)
{
    MemoryFootprint footprint;
    footprint.residentMegabytesBefore = residentMegabytes();

    const int block = juce::jmax (1, options.blockSize);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    std::vector<std::unique_ptr<HostedPlugin>> plugins;

    for (int i = 0; i < instances; ++i)
    {
        auto plugin = loadHostedPlugin (pluginFile, error);
        if (plugin == nullptr)
            return std::nullopt;

        plugin->prepare (options.sampleRate, block, false);
        for (int64_t done = 0; done < (int64_t) options.sampleRate; done += block)
        {
            buffer.clear();
            plugin->process (buffer, midi);
        }
        plugins.push_back (std::move (plugin));
        footprint.residentMegabytes.push_back (residentMegabytes());
    }

    for (auto& plugin : plugins)
        plugin->release();
    return footprint;
}

juce::String memoryFootprintReport (const MemoryFootprint& footprint)
{
    juce::String text;
    text << "resident before loading: " << juce::String (footprint.residentMegabytesBefore, 1) << " MB\n";
    double previous = footprint.residentMegabytesBefore;
    for (std::size_t i = 0; i < footprint.residentMegabytes.size(); ++i)
    {
        const double now = footprint.residentMegabytes[i];
        text << (int) i + 1 << (i == 0 ? " instance:  " : " instances: ") << juce::String (now, 1) << " MB (+"
             << juce::String (now - previous, 1) << " MB)\n";
        previous = now;
    }
    text << "first instance: " << juce::String (firstInstanceMegabytes (footprint), 1)
         << " MB, each further instance: " << juce::String (extraInstanceMegabytes (footprint), 1) << " MB\n";
    return text;
}

juce::String memoryFootprintJson (const MemoryFootprint& footprint)
{
    auto* root = new juce::DynamicObject();
    root->setProperty ("resident_mb_before", footprint.residentMegabytesBefore);
    juce::Array<juce::var> sizes;
    for (const double size : footprint.residentMegabytes)
        sizes.add (size);
    root->setProperty ("resident_mb", sizes);
    root->setProperty ("first_instance_mb", firstInstanceMegabytes (footprint));
    root->setProperty ("extra_instance_mb", extraInstanceMegabytes (footprint));
    return juce::JSON::toString (juce::var (root));
}
} // namespace vantor::host
