#pragma once

#include "tools/vantor-host/OfflineRenderer.h"

#include <optional>
#include <vector>

namespace vantor::host
{
struct ParameterSetting
{
    juce::String name;
    float value = 0.0f; // normalised, 0 to 1
};

struct CommandLine
{
    juce::String command; // info, render, state, bench, idle or memory
    juce::File plugin;
    std::optional<juce::File> midi;
    std::optional<juce::File> out;
    std::optional<juce::File> json; // bench, idle, memory: the results as JSON, for a later run to compare against
    juce::String only; // bench: run only the scenarios whose name contains this text
    int instances = 4; // memory: how many instances to load
    bool paced = false; // bench: every scenario wholly at real-time pace
    bool evict = false; // bench --paced: the host thread evicts the caches between blocks
    bool fork = false; // bench --paced: the process forks once half way through each scenario
    bool blockGiven = false; // --block was on the line (bench --paced then plays that block size alone)
    std::optional<int> neighbourCpu; // bench: a cache-thrashing thread runs on this processor meanwhile
    RenderOptions render;
    bool floatSamples = false;
    std::vector<ParameterSetting> settings;
};

// Parses the arguments after the program name. Null with a message in error when they are invalid.
std::optional<CommandLine> parseCommandLine (const juce::StringArray& args, juce::String& error);

juce::String usageText();
} // namespace vantor::host
