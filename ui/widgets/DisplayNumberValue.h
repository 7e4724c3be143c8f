#pragma once

#include "ui/model/NumericDataModelElement.h"

#include <optional>

// The number a typed text names, blanks around it ignored: "12", " 7 ", "-3", "12.7", ".5", and with `unit`
// (the field's own, as it shows it) "60 voices" too. Nothing when the text does not begin with a number ("",
// "-", ".", "abc", "abc7"), when anything but the field's unit follows it ("2 kHz" or "1/4T" in a plain number
// field: read by their leading number they would name another value), or when it is not finite.
std::optional<double> typedNumber (const juce::String& text, const juce::String& unit = {});

// What a shown value text has after its number ("voices" of "12 voices"; empty for "12").
juce::String unitOfShownText (const juce::String& shown);

// The element value that a number typed in the element's display units stands for ("12" voices, "-3" dB).
// An element that converts texts to values itself is asked; otherwise the value is found among those the
// element shows: the nearest of its steps, or for a continuous element the value whose shown number meets
// the typed one. A number beyond either end of what the element shows gives that end. Nothing when the
// element is not valid or shows no numbers.
std::optional<double> valueForDisplayNumber (NumericDataModelElement& element, double number);
