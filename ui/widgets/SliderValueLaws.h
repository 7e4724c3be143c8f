#pragma once

#include <juce_core/juce_core.h>

#include <utility>

// The value laws of the touch sliders: how a value becomes the text under the control, how a typed number
// becomes a value again, and the angles of the knobs.
namespace SliderValueLaws
{
// Scale types 0-4 are TouchSliderTypes::ScaleTypes; these three have no name there.
enum ExtraScaleTypes : int
{
    faderLaw = 5,
    frequency = 6,
    plainNumber = 7
};

// The texts and ranges a law reads besides the value.
struct LinearTexts
{
    double minimum = 0.0;
    double maximum = 1.0;
    double displayMinimum = 0.0;
    double displayMaximum = 1.0;
    bool showMinusSign = true;
    juce::String negativeSuffix;
    juce::String zeroText;
    juce::String positiveSuffix;
};

// The value mapped linearly from minimum..maximum onto displayMinimum..displayMaximum (the display maximum
// for an empty range).
double displayValueFor (double v, const LinearTexts& t);

// "+6.02dB", "-20.0dB", "0.00dB", "-INF dB" (at or below -96 dB).
juce::String decibelText (float gain);

// The text of value `v` under law `scaleType`; "?" for an unknown law.
juce::String valueText (int scaleType, double v, const LinearTexts& t);

// The value whose text reads as the typed number `n`. For the dB laws n is in dB, for the frequency law in
// Hz. The caller clamps the result into the range.
double valueForTypedNumber (int scaleType, double n, const LinearTexts& t);

// The value for a pointer angle in degrees (0 straight up, growing counter-clockwise) on a knob whose
// pointer sweeps `sweepDegrees` centred on the top.
double knobAngleToValue (double angleDegrees, double sweepDegrees, double low, double high);

// The ring arc of proportion p as (start, end) radians, clockwise from twelve o'clock.
std::pair<float, float> knobRingArcAngles (double proportion, double sweepDegrees, bool bipolar);
} // namespace SliderValueLaws
