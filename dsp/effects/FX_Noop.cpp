#include "dsp/effects/FX_Noop.h"

#include "dsp/common/TextBuffer.h"

void FX_Noop::setSampleRate (float rate)
{
    sampleRate = rate;
    sampleTime = 1.0f / rate;
    tailLength = static_cast<std::int32_t> (rate * 0.05f);
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, parameterValues[i]);
}

void FX_Noop::setParameter (int, float) {}

void FX_Noop::process (float*, int, double, bool*) {}

void FX_Noop::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == -1)
        copyText (text, capacity, "Noop");
    else
        MorFX::getParameterName (index, text, capacity);
}

void FX_Noop::getParameterDisplay (int index, char* text, std::size_t capacity, float) const
{
    formatParameterDisplay (index, text, capacity, -1.0f);
}
