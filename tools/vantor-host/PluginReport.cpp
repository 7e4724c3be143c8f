/*
 * Turns a hosted plug-in and the figures of a render into output: a juce::var tree for the
 * description, plain text for the rest. describePlugin starts from the object identityOf makes and
 * adds the parameters and programs to it, asking the plug-in as it goes. The bench and summary
 * texts need no plug-in; they are worked out from RenderStats and RenderOptions, and both divide
 * by options.sampleRate, so it has to be above zero.
 */
#include "tools/vantor-host/PluginReport.h"

#include <cmath>

namespace vantor::host
{
namespace
{
juce::var identityOf (const HostedIdentity& id)
{
    // DynamicObject is reference-counted: the returned var takes it over, so nothing here deletes
    // it.
    auto* object = new juce::DynamicObject();
    object->setProperty ("format", id.format);
    object->setProperty ("name", id.name);
    object->setProperty ("manufacturer", id.manufacturer);
    object->setProperty ("version", id.version);
    object->setProperty ("category", id.category);
    object->setProperty ("uniqueId", id.uniqueId);
    object->setProperty ("uniqueIdValue", id.uniqueIdValue);
    object->setProperty ("isInstrument", id.isInstrument);
    object->setProperty ("inputChannels", id.numInputChannels);
    object->setProperty ("outputChannels", id.numOutputChannels);
    object->setProperty ("midiInput", id.acceptsMidi);
    return object;
}

juce::var parameterOf (const HostedParameter& p)
{
    auto* texts = new juce::DynamicObject();
    texts->setProperty ("0", p.textAtZero);
    texts->setProperty ("0.5", p.textAtHalf);
    texts->setProperty ("1", p.textAtOne);

    auto* object = new juce::DynamicObject();
    object->setProperty ("index", p.index);

    // The key is left out when there is no id, so a reader has to treat "id" as optional.
    if (p.id.isNotEmpty())
        object->setProperty ("id", p.id);

    object->setProperty ("name", p.name);
    object->setProperty ("label", p.label);
    object->setProperty ("default", p.defaultValue);
    // An unknown step count becomes a void var, which JSON shows as null; the key itself is
    // present either way.
    object->setProperty ("steps", p.numSteps.has_value() ? juce::var (*p.numSteps) : juce::var());
    object->setProperty ("automatable", p.automatable);
    object->setProperty ("text", texts);
    return object;
}

juce::var programsOf (HostedPlugin& plugin)
{
    juce::Array<juce::var> names;

    for (int i = 0; i < plugin.numPrograms(); ++i)
        names.add (plugin.programName (i));

    auto* object = new juce::DynamicObject();
    object->setProperty ("count", plugin.numPrograms());
    object->setProperty ("current", plugin.currentProgram());
    object->setProperty ("names", names);
    return object;
}
} // namespace

juce::var describePlugin (HostedPlugin& plugin)
{
    juce::Array<juce::var> parameters;

    // Describing can move the parameter for a moment: the VST2 host sets 0, 0.5 and 1 to read the
    // texts, then puts the old value back.
    for (int i = 0; i < plugin.numParameters(); ++i)
        parameters.add (parameterOf (plugin.describeParameter (i)));

    juce::var result = identityOf (plugin.identity());
    // The var from identityOf holds an object, so getDynamicObject is not null here, and these
    // properties land beside the identity.
    result.getDynamicObject()->setProperty ("ownParameterCount", plugin.numOwnParameters());
    result.getDynamicObject()->setProperty ("parameters", parameters);
    result.getDynamicObject()->setProperty ("programs", programsOf (plugin));
    return result;
}

juce::String hexLines (const juce::MemoryBlock& bytes)
{
    constexpr size_t bytesPerLine = 32;
    juce::String text;
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());

    for (size_t start = 0; start < bytes.getSize(); start += bytesPerLine)
    {
        // The last line may be shorter: 70 bytes give lines of 32, 32 and 6. The group size of 0
        // below keeps spaces out of the hex.
        const auto count = std::min (bytesPerLine, bytes.getSize() - start);
        text << juce::String::toHexString (data + start, (int) count, 0) << "\n";
    }

    return text;
}

juce::String benchReport (const RenderStats& stats, const RenderOptions& options)
{
    // For example, 480000 samples at 48000 Hz are 10 s of audio; processed in 0.5 s, that is a
    // factor of 20 and a load of 5 percent.
    const double audioSeconds = (double) stats.samples / options.sampleRate;
    // The time one block may take before it is late: 512 samples at 48000 Hz allow 10.667 ms.
    const double blockBudget = (double) options.blockSize / options.sampleRate;
    const double factor = stats.processSeconds > 0.0 ? audioSeconds / stats.processSeconds : 0.0;
    const double load = audioSeconds > 0.0 ? 100.0 * stats.processSeconds / audioSeconds : 0.0;

    juce::String text;
    text << "sample rate: " << juce::String (options.sampleRate, 0) << " Hz\n"
         << "block size: " << options.blockSize << "\n"
         << "audio seconds: " << juce::String (audioSeconds, 3) << "\n"
         << "process seconds: " << juce::String (stats.processSeconds, 6) << "\n"
         << "real-time factor: " << juce::String (factor, 2) << "\n"
         << "cpu load percent: " << juce::String (load, 3) << "\n"
         << "worst block ms: " << juce::String (stats.worstBlockSeconds * 1000.0, 3) << "\n"
         << "block budget ms: " << juce::String (blockBudget * 1000.0, 3) << "\n"
         << "non-finite samples: " << juce::String (stats.nonFiniteSamples) << "\n";
    return text;
}

juce::String renderSummary (const juce::File& out, const RenderStats& stats, const RenderOptions& options)
{
    // The logarithm has no finite value at zero, hence the separate text. A level of 0.5 reads
    // "-6.0 dBFS".
    const auto decibels = [] (double level)
    { return level > 0.0 ? juce::String (20.0 * std::log10 (level), 1) + " dBFS" : juce::String ("-inf dBFS"); };

    return "wrote " + out.getFullPathName() + ": " + juce::String ((double) stats.samples / options.sampleRate, 3)
           + " s (" + juce::String (stats.samples) + " samples at " + juce::String (options.sampleRate, 0)
           + " Hz), peak " + decibels (stats.peak) + ", RMS " + decibels (stats.rms()) + "\n";
}
} // namespace vantor::host
