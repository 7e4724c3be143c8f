/*
 * Answers for the neutral effect: it drops parameter changes, supplies its name and sets a 50 ms
 * tail (2205 frames at 44100 Hz).
 */
#include "dsp/effects/FX_Noop.h"

#include "dsp/common/TextBuffer.h"

void FX_Noop::prepare()
{
    tailLength = static_cast<std::int32_t> (sampleRate * 0.05f);
}

void FX_Noop::setParameter (int, float) {}

void FX_Noop::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == effectNameIndex)
        copyText (text, capacity, "Noop");
    else
        MorFX::getParameterName (index, text, capacity);
}

void FX_Noop::getParameterDisplay (int index, char* text, std::size_t capacity, float) const
{
    // The passed value is ignored; the marker goes instead.
    formatParameterDisplay (index, text, capacity, storedValueMarker);
}
