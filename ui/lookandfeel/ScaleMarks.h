#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One mark of a fader or meter scale: position 0 is the top of the travel, 1 the bottom.
struct ScaleMark
{
    float position = 0.0f;
    juce::String label;
    bool major = false;
};

// The label of the bottom meter mark: a hyphen-minus followed by the infinity sign.
juce::String minusInfinityLabel();

// Fader scale, top to bottom: "+6", "0", "-6", "-12", "-18", "-24", "-30", "-36", "-48", "-60"; each at
// 1 - the fader-law position of its gain.
const std::vector<ScaleMark>& volumeFaderScaleMarks();

// Meter scale: "0", "-3", "-9", "-20", "-30" at 1 - 10^(dB / 40), and "-∞" at 1.
const std::vector<ScaleMark>& meterScaleMarks();

// Meter scale with 6 dB of headroom: "+6", "+3", "0", "-3", "-9", "-20", "-30" at
// 1 - sqrt(10^(dB / 20) / 10^0.3), and "-∞" at 1.
const std::vector<ScaleMark>& meterScaleMarksWithHeadroom();
