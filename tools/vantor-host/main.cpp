// vantor-host: a command-line host that loads a VST3 or VST2 plug-in, describes it, renders MIDI
// files through it and measures its speed.

#include "tools/vantor-host/CommandLine.h"
#include "tools/vantor-host/HostedPlugin.h"
#include "tools/vantor-host/OfflineRenderer.h"
#include "tools/vantor-host/PluginReport.h"

#include <juce_events/juce_events.h>

#include <iostream>

using namespace vantor::host;

namespace
{
constexpr double defaultBenchSeconds = 10.0;

int fail (const juce::String& message)
{
    std::cerr << "vantor-host: " << message << std::endl;
    return 1;
}

// A chord held for most of the given time, for benchmarking without a MIDI file.
MidiSchedule heldChord (double seconds)
{
    juce::MidiMessageSequence sequence;
    const double release = std::max (0.0, seconds - 1.0);

    for (int note : { 48, 52, 55, 60, 64, 67 })
    {
        sequence.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0.0);
        sequence.addEvent (juce::MidiMessage::noteOff (1, note), release);
    }

    return MidiSchedule::fromSequence (sequence);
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

std::optional<MidiSchedule> scheduleFor (const CommandLine& line, juce::String& error)
{
    if (line.midi)
        return MidiSchedule::fromFile (*line.midi, error);

    return heldChord (line.render.seconds.value_or (defaultBenchSeconds));
}

int run (const CommandLine& line)
{
    juce::String error;

    // Read the inputs before loading the plug-in, so that mistakes are reported quickly.
    std::optional<MidiSchedule> schedule;

    if (line.command == "render" || line.command == "bench")
        if (schedule = scheduleFor (line, error); ! schedule)
            return fail (error);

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
            std::cerr << "vantor-host: warning: " << stats.nonFiniteSamples
                      << " non-finite samples were written as 0" << std::endl;

        std::cout << renderSummary (*line.out, stats, line.render) << std::flush;
        return 0;
    }

    // bench
    auto options = line.render;

    if (! line.midi && ! options.seconds)
        options.seconds = defaultBenchSeconds;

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
    return run (*line);
}
