/*
 * Turns a parameter's value into text: the output in decibels (0.75 reads +10.0 dB), the others
 * through writeOwnText or as a percentage.
 */
#include "dsp/effects/dynamics/DynamicsEffect.h"

#include "dsp/effects/dynamics/EffectTexts.h"

void DynamicsEffect::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    if (index == outputParameter)
        writeSignedDecibels (text, capacity, 40.0 * v - 20.0);
    else if (! writeOwnText (index, v, text, capacity))
        writePercent (text, capacity, v);
}
