#pragma once

#include "ui/model/NumericDataModelElement.h"

#include <cstddef>
#include <cstdint>

// The most positions of one list built from an element's steps (a menu, a filtered list). A finely stepped
// element would otherwise ask for millions of texts; beyond this it is not offered as a list.
constexpr std::int64_t maxElementListPositions = 4096;

// Conversions between an element's value and an integer position. Every helper answers 0 for a missing or
// invalid element, and a value that is not a number, or a position that does not fit 32 bits, reads as 0.

// Position `index` of `count` evenly spread over the value range.
double countIndexToValue (NumericDataModelElement* element, std::uint32_t index, std::uint64_t count);
// The nearest of `count` evenly spread positions (halves away from zero), the value clamped into the range.
int countValueToIndex (NumericDataModelElement* element, double value, std::uint64_t count);
// The value `index` fine increments above the range start.
double stepIndexToValue (NumericDataModelElement* element, std::uint32_t index);
// The nearest multiple of the fine increment above the range start, the value clamped into the range.
int stepValueToIndex (NumericDataModelElement* element, double value);

// Rounds halves away from zero; 0 for a value that is not a number or does not fit an int.
int roundToIndex (double value) noexcept;

// What a leaf element stores for a written value: the value clamped into the range (start first, so a
// reversed range gives its start).
double clampIntoRange (double value, ElementRange range) noexcept;

// Both empty or the same pointer: true; exactly one empty: false; otherwise whether a's innermost element
// under `mode` says it is b's.
bool isSameElement (const ElementPtr& a, const ElementPtr& b, int mode);
