#pragma once

#include "ui/model/NumericDataModelElement.h"

#include <optional>

// The number a typed text begins with, blanks around it ignored: "12", " 7 ", "-3", "12.7", ".5", "60 voices".
// Nothing when the text does not begin with one ("", "-", ".", "abc", "abc7") or it is not finite.
std::optional<double> typedNumber (const juce::String& text);

// The element value that a number typed in the element's display units stands for ("12" voices, "-3" dB).
// An element that converts texts to values itself is asked; otherwise the value is found among those the
// element shows: the nearest of its steps, or for a continuous element the value whose shown number meets
// the typed one. A number beyond either end of what the element shows gives that end. Nothing when the
// element is not valid or shows no numbers.
std::optional<double> valueForDisplayNumber (NumericDataModelElement& element, double number);
