#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The file that `name` names relative to `base`, when it stays inside `root`: names that are absolute,
// start with '~' or hold a ".." step are refused, and the result, with every link resolved, must lie
// inside the root's own resolved path. Nothing when the name is refused or empty.
std::optional<juce::File> resolveConfined (const juce::File& root, const juce::File& base, const juce::String& name);

// True for a name that could lead out of the folder it is relative to: absolute, starting with '~', or
// holding a ".." step (with either slash).
bool isEscapingName (const juce::String& name);

// True when `file`, with every link resolved, lies inside `root` (or is the root).
bool isInsideFolder (const juce::File& root, const juce::File& file);
