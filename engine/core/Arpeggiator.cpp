#include "engine/core/Arpeggiator.h"

void Arpeggiator::setTempo (int, double bpm, double) noexcept
{
    tempo.store (bpm, std::memory_order_relaxed);
}

void Arpeggiator::setParameter (int index, float value) noexcept
{
    if (index >= 0 && index < settingCount)
        settings[static_cast<std::size_t> (index)].store (value, std::memory_order_relaxed);
}

float Arpeggiator::getParameter (int index) const noexcept
{
    return index >= 0 && index < settingCount
               ? settings[static_cast<std::size_t> (index)].load (std::memory_order_relaxed)
               : 0.0f;
}

void Arpeggiator::setStepField (int step, int field, float value) noexcept
{
    if (step < 0 || step >= stepCount || field < 0 || field >= stepFields)
        return;
    float stored = value;
    if (field == 1)
        stored = 2.0f * value;
    else if (field >= 3)
        stored = static_cast<float> (static_cast<int> (126.9f * value));
    steps[static_cast<std::size_t> (step * stepFields + field)].store (stored, std::memory_order_relaxed);
}

float Arpeggiator::getStepField (int step, int field) const noexcept
{
    if (step < 0 || step >= stepCount || field < 0 || field >= stepFields)
        return 0.0f;
    return steps[static_cast<std::size_t> (step * stepFields + field)].load (std::memory_order_relaxed);
}

int Arpeggiator::mode() const noexcept
{
    return static_cast<int> (15.9f * getParameter (2));
}

int Arpeggiator::samplesToNextEvent (int span, std::uint8_t*) noexcept
{
    return span;
}

bool Arpeggiator::takeInput (const std::uint8_t*, int) noexcept
{
    return false;
}

void Arpeggiator::setSequence (const std::int32_t* words, int count) noexcept
{
    sequenceWords = words;
    sequenceCount = words == nullptr ? 0 : count;
}
