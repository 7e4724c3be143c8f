/*
 * Turns what is known of a processor's parameters into the fixed-size structure a VST2 host reads.
 * answerParameterProperties gathers facts for the whole parameter list, even though one index is
 * asked for, because describeParameter numbers and counts groups across all of them. The result is
 * built on the stack and copied to the host's memory only after the index and destination have
 * been checked.
 */
#include "plugin/Vst2ParameterProperties.h"

#include "shell/PluginExtensions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

namespace vantor::vst2
{
namespace
{
// Whole characters of UTF-8 text that fit into a field of `size` bytes with its terminating zero.
template <std::size_t size>
void copyText (char (&field)[size], const std::string& text)
{
    std::fill (std::begin (field), std::end (field), '\0');
    // At most size - 1 bytes, so the last zero stays. Six ASCII letters and a two-byte character
    // in an 8-byte field: length starts at 7, byte 7 continues the character, so 6 bytes are
    // copied.
    auto length = std::min (text.size(), size - 1);
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char> (text[length]) & 0xc0) == 0x80)
            --length; // not inside a character
    std::copy_n (text.begin(), length, field);
}

// Steps past which a large step moves by several.
constexpr int kStepsPerLargeStep = 8;
} // namespace

ParameterProperties describeParameter (std::span<const ParameterFacts> parameters, int index)
{
    ParameterProperties properties {};

    if (index < 0 || (std::size_t) index >= parameters.size())
        return properties;

    const auto& parameter = parameters[(std::size_t) index];
    copyText (properties.label, parameter.name);
    copyText (properties.shortLabel, parameter.name);

    properties.flags |= kParameterSupportsDisplayIndex;
    properties.displayIndex = (std::int16_t) index;

    if (parameter.discrete && parameter.numSteps == 2)
    {
        properties.flags |= kParameterIsSwitch | kParameterUsesIntegerMinMax | kParameterUsesIntStep;
        properties.minInteger = 0;
        properties.maxInteger = 1;
        properties.stepInteger = 1;
        properties.largeStepInteger = 1;
    }
    else if (parameter.discrete && parameter.numSteps > 2)
    {
        const int largest = parameter.numSteps - 1;
        // With 21 steps, largest is 20 and a large step is 2, or 0.1 normalised; with 5 steps, 4 /
        // 8 gives 0, which the maximum raises to 1.
        const int largeStep = std::max (1, largest / kStepsPerLargeStep);
        properties.flags |= kParameterUsesFloatStep;
        properties.stepFloat = 1.0f / (float) largest;
        properties.smallStepFloat = properties.stepFloat;
        properties.largeStepFloat = (float) largeStep / (float) largest;
        properties.minInteger = 0;
        properties.maxInteger = largest;
        properties.stepInteger = 1;
        properties.largeStepInteger = largeStep;
    }

    if (! parameter.group.empty())
    {
        // Groups in order of first appearance: for A, none, B, A, a parameter in B gets category 2
        // with one member, and A has two.
        std::vector<std::string> groups;
        for (const auto& other : parameters)
            if (! other.group.empty() && std::find (groups.begin(), groups.end(), other.group) == groups.end())
                groups.push_back (other.group);

        const auto position = std::find (groups.begin(), groups.end(), parameter.group) - groups.begin();
        properties.flags |= kParameterSupportsDisplayCategory;
        properties.category = (std::int16_t) (position + 1);
        properties.numParametersInCategory = (std::int16_t) std::count_if (
            parameters.begin(), parameters.end(), [&] (const auto& other) { return other.group == parameter.group; });
        copyText (properties.categoryLabel, parameter.group);
    }

    return properties;
}

bool answerParameterProperties (juce::AudioProcessor& processor, int index, void* destination)
{
    const auto& parameters = processor.getParameters();
    if (destination == nullptr || index < 0 || index >= parameters.size())
        return false;

    // Null when the processor lacks the interface: every group name is then empty and no category
    // is flagged.
    auto* groups = dynamic_cast<AudioPluginInstanceExtendedParameters*> (&processor);
    std::vector<ParameterFacts> facts;
    facts.reserve ((std::size_t) parameters.size());

    for (std::size_t i = 0; i < (std::size_t) parameters.size(); ++i)
    {
        const auto* parameter = parameters[(int) i];
        if (parameter == nullptr)
        {
            // An empty entry keeps facts aligned with the processor's list; skipping it would
            // shift every later index.
            facts.emplace_back();
            continue;
        }
        const auto group = groups != nullptr ? groups->getParameterGroupNameOfIndex ((int) i) : juce::String();
        // The name is limited in characters here and again in bytes by copyText, since a UTF-8
        // character can take several.
        facts.push_back ({ parameter->getName (kMaxLabelLength - 1).toStdString(), parameter->getNumSteps(),
                           parameter->isDiscrete(), group.toStdString() });
    }

    const auto properties = describeParameter (facts, index);
    std::memcpy (destination, &properties, sizeof (properties));
    return true;
}
} // namespace vantor::vst2
