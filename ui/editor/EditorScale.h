#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <utility>

namespace EditorScale
{
// The factors the Scale menu offers, in menu order.
inline constexpr std::array<float, 11> factors { 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f };

// A stored factor made one of the menu's: the nearest one; 1.0 for a value that is not a positive number.
float sanitise (double stored);

// The menu text of a factor: "50%" ... "200%".
juce::String menuText (float factor);

// The editor's window never gets narrower than its top bar needs, nor larger than this either way: a page
// beyond it scrolls in its viewport.
inline constexpr int minimumEditorWidth = 400;
inline constexpr int maximumEditorExtent = 8192;

// The editor's (width, height) for a page of the given visible width and required height under a top
// bar of `topBarHeight`, within the limits above (a negative page size counts as 0).
std::pair<int, int> editorSize (int pageWidth, int pageHeight, int topBarHeight);
} // namespace EditorScale
