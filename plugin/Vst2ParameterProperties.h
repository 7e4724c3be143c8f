#pragma once

#include "plugin/Vst2Interface.h"

#include <span>
#include <string>

// The client includes this before it sets up JUCE's modules as it needs them: no JUCE header here.
namespace juce
{
class AudioProcessor;
class AudioProcessorParameter;
} // namespace juce

namespace vantor::vst2
{
// What a host learns of one parameter through effGetParameterProperties.
struct ParameterFacts
{
    std::string name; // UTF-8
    int numSteps = 0; // JUCE's count of values; its default for a continuous parameter
    bool discrete = false;
    std::string group; // UTF-8; empty: in no group
};

// The properties of parameters[index]: its name as label and (cut to fit) short label, its index as display
// index, and its group as category (numbered from 1 in the order the groups first appear, with the number of
// parameters in it). A two-step parameter is a switch with the integer range 0..1. A parameter of more steps
// gives its step as a float step of the normalised value (with its integer range and step filled in but not
// flagged: hosts that read a flagged integer range take it as the range of the values they send, which are
// always normalised in this interface). A continuous parameter has no step.
ParameterProperties describeParameter (std::span<const ParameterFacts> parameters, int index);

// Answers effGetParameterProperties for parameter `index` of the processor's list (the client's), writing the
// properties to the host's structure at destination. The groups are those the processor names through its extended
// parameter interface. False (nothing written) for an index out of range or no destination.
bool answerParameterProperties (juce::AudioProcessor& processor, int index, void* destination);
} // namespace vantor::vst2
