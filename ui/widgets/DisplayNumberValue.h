#pragma once

#include "ui/model/NumericDataModelElement.h"

#include <optional>

// The element value that a number typed in the element's display units stands for ("12" voices, "-3" dB).
// An element that converts texts to values itself is asked; otherwise the value is found among those the
// element shows: the nearest of its steps, or for a continuous element the value whose shown number meets
// the typed one. A number beyond either end of what the element shows gives that end. Nothing when the
// element is not valid or shows no numbers.
std::optional<double> valueForDisplayNumber (NumericDataModelElement& element, double number);
