// vantor-host: a command-line host that loads a VST3 or VST2 plug-in, describes it, renders MIDI
// files through it and measures its speed.

#include "tools/vantor-host/CacheThrasher.h"
#include "tools/vantor-host/CommandLine.h"
#include "tools/vantor-host/HostedPlugin.h"
#include "tools/vantor-host/IdleFootprint.h"
#include "tools/vantor-host/InstrumentBench.h"
#include "tools/vantor-host/MemoryFootprint.h"
#include "tools/vantor-host/OfflineRenderer.h"
#include "tools/vantor-host/PluginReport.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <iostream>

#include <unistd.h>

using namespace vantor::host;

namespace
{
constexpr double defaultBenchSeconds = 10.0;

int fail (const juce::String& message)
{
    std::cerr << "vantor-host: " << message << std::endl;
    return 1;
}

bool applySettings (HostedPlugin& plugin, const std::vector<ParameterSetting>& settings, juce::String& error)
{
    for (const auto& setting : settings)
    {
        const int index = plugin.findParameter (setting.name);

        if (index < 0)
        {
            error = "the plug-in has no parameter named \"" + setting.name + "\"";
            return false;
        }

        plugin.setParameterValue (index, setting.value);
    }

    return true;
}

int run (const CommandLine& line)
{
    juce::String error;

    // Read the inputs before loading the plug-in, so that mistakes are reported quickly.
    std::optional<MidiSchedule> schedule;

    if (line.command == "render" || (line.command == "bench" && line.midi))
        if (schedule = MidiSchedule::fromFile (*line.midi, error); ! schedule)
            return fail (error);

    // A cache-thrashing neighbour on another processor for the whole bench, when asked for.
    std::unique_ptr<CacheThrasher> neighbour;
    if (line.command == "bench" && line.neighbourCpu)
        neighbour = std::make_unique<CacheThrasher> (*line.neighbourCpu);

    // Without a MIDI file the bench plays the instrument's scenarios, each on a fresh instance.
    if (line.command == "bench" && ! line.midi)
    {
        auto options = line.render;
        if (! options.seconds)
            options.seconds = defaultBenchSeconds;
        std::vector<std::pair<std::string, float>> extra;
        for (const auto& setting : line.settings)
            extra.push_back ({ setting.name.toStdString(), setting.value });
        BenchMode mode { line.paced, line.evict, line.fork, {} };
        if (line.paced && ! line.blockGiven)
            mode.pacedBlockSizes = pacedComparisonBlockSizes();
        const auto results = runInstrumentBench (line.plugin, options, extra, line.only, mode, error);
        if (results.empty())
            return fail (error);
        std::cout << instrumentBenchReport (results, options) << std::flush;
        if (line.json && ! line.json->replaceWithText (instrumentBenchJson (results, options) + "\n"))
            return fail ("cannot write " + line.json->getFullPathName());
        return 0;
    }

    if (line.command == "idle")
    {
        const auto footprint = measureIdleFootprint (line.plugin, line.render, error);
        if (! footprint)
            return fail (error);
        std::cout << idleFootprintReport (*footprint) << std::flush;
        if (line.json && ! line.json->replaceWithText (idleFootprintJson (*footprint) + "\n"))
            return fail ("cannot write " + line.json->getFullPathName());
        return 0;
    }

    if (line.command == "memory")
    {
        const auto footprint = measureMemoryFootprint (
            line.plugin, line.render, line.instances, error,
            [&line] { std::cerr << line.instances << " instances loaded; playing (process " << getpid() << ")\n"; });
        if (! footprint)
            return fail (error);
        std::cout << memoryFootprintReport (*footprint) << std::flush;
        if (line.json && ! line.json->replaceWithText (memoryFootprintJson (*footprint) + "\n"))
            return fail ("cannot write " + line.json->getFullPathName());
        return 0;
    }

    auto plugin = loadHostedPlugin (line.plugin, error);

    if (plugin == nullptr)
        return fail (error);

    if (! applySettings (*plugin, line.settings, error))
        return fail (error);

    if (line.command == "info")
    {
        std::cout << juce::JSON::toString (describePlugin (*plugin)) << std::endl;
        return 0;
    }

    if (line.command == "state")
    {
        const auto chunk = plugin->stateChunk();

        if (chunk.isEmpty())
            std::cerr << "vantor-host: the plug-in returned an empty state chunk" << std::endl;

        std::cout << hexLines (chunk) << std::flush;
        return 0;
    }

    if (line.command == "render")
    {
        RenderStats stats;

        if (! renderToWav (*plugin, *schedule, line.render, *line.out, line.floatSamples, stats, error))
            return fail (error);

        if (stats.nonFiniteSamples > 0)
            std::cerr << "vantor-host: warning: " << stats.nonFiniteSamples << " non-finite samples were written as 0"
                      << std::endl;

        std::cout << renderSummary (*line.out, stats, line.render) << std::flush;
        return 0;
    }

    // bench with a MIDI file
    const auto& options = line.render;
    const auto stats = renderThrough (*plugin, *schedule, options, nullptr);
    std::cout << benchReport (stats, options) << std::flush;
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h")
    {
        std::cout << usageText();
        return args.isEmpty() ? 2 : 0;
    }

    juce::String error;
    const auto line = parseCommandLine (args, error);

    if (! line)
    {
        std::cerr << "vantor-host: " << error << "\n" << usageText();
        return 2;
    }

    // JUCE's VST3 hosting needs a message manager; this thread is its message thread and does
    // everything else too, processing included.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // Like a host's audio thread: denormal tails of filters and reverbs are flushed to zero rather than
    // computed at many times the cost.
    juce::ScopedNoDenormals noDenormals;
    return run (*line);
}
