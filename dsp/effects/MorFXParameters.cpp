/*
 * Keeps the twelve normalised values of an effect and translates them to and from text. A write
 * stores the value and then sets its bit in the pending word, which the sound side later takes in
 * one exchange. Names and texts are resolved in layers: what the effect's table supplies comes
 * first, and the parameter's kind fills in the rest. The display and parsing formulas for a kind
 * are inverses of each other for rate, delay, phase and percentages, so a change to one needs the
 * matching change in the other.
 */
#include "dsp/effects/MorFXParameters.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/ShownTextReading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Natural log of 400, the ratio between the fastest and slowest rate: values 0, 0.5 and 1 map to
// 0.05, 1 and 20 Hz.
constexpr float lnOf400 = 5.9914646f;

// Indexed by `ParameterKind`, so the order must follow the enum; the plain percentage has no name
// of its own.
constexpr const char* kindNames[] = { "",      "Mix",  "Sync",     "Rate",  "Depth",
                                      "Delay", "Gain", "Feedback", "Phase", "HF Damp" };
} // namespace

MorFXParameters::MorFXParameters() = default;

MorFXParameters::MorFXParameters (const ParameterTable& table)
    : tableName (table.name), readThroughShownText (table.readThroughShownText)
{
    // Names and text laws are copied as pointers, so what they point to must outlive the effect.
    // No pending bit is set for these defaults; they reach the working values when a sample rate
    // is set.
    for (int i = 0; i < numParameters; ++i)
    {
        parameterKinds[i] = table.kinds[i];
        parameterValues[i].store (table.defaults[i], std::memory_order_relaxed);
        tableNames[i] = table.names[i];
        tableTexts[i] = table.texts[i];
    }
}

MorFXParameters::~MorFXParameters() = default;

void MorFXParameters::setParameter (int index, float value)
{
    // Also protects the pending word: a shift by 12 or more would land in the bits reserved for
    // the sound side's own changes.
    if (! isValidIndex (index))
        return;
    assertUnitValue (value);
    parameterValues[index].store (value, std::memory_order_relaxed);
    // The store must come before this mark. Release here pairs with the acquire in
    // `takePendingMarks`, so whoever sees the bit also sees this value or a later one. Several
    // writes before the next block collapse into one mark with the newest value.
    pendingParameters.fetch_or (1u << index, std::memory_order_release);
}

float MorFXParameters::getParameter (int index) const
{
    return storedValue (index);
}

MorFXParameters::ParameterKind MorFXParameters::kindOf (int index) const noexcept
{
    if (! isValidIndex (index))
        return kindPercent;
    // Anything outside the enum counts as a percentage, which also keeps the lookup in `kindNames`
    // within bounds.
    const auto kind = parameterKinds[index];
    return kind >= kindPercent && kind <= kindHfDamp ? static_cast<ParameterKind> (kind) : kindPercent;
}

void MorFXParameters::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == effectNameIndex)
        copyText (text, capacity, tableName != nullptr ? tableName : "");
    else if (isValidIndex (index) && tableNames[index] != nullptr)
        copyText (text, capacity, tableNames[index]);
    else
        copyText (text, capacity, kindNames[kindOf (index)]);
}

void MorFXParameters::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    formatParameterDisplay (index, text, capacity, value);
}

// Not virtual, so an effect that overrides `getParameterDisplay` can call it for the parameters it
// doesn't treat specially.
void MorFXParameters::formatParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (isValidIndex (index) && tableTexts[index] != nullptr && tableTexts[index]->write != nullptr)
    {
        tableTexts[index]->write (text, capacity, v);
        return;
    }
    const double d = v;
    // Worked values: a delay of 0.5 shows 40 * 0.25 = 10.0 ms, a gain of 0.5 shows 0.0 dB, and an
    // HF damp of 0.25 shows 75 %.
    switch (kindOf (index))
    {
        case kindSync: copyText (text, capacity, v > 0.5f ? "ON" : "OFF"); break;
        case kindRate: writeText (text, capacity, "%.2f Hz", std::exp ((d - 0.5) * lnOf400)); break;
        case kindDelay: writeText (text, capacity, "%.1f ms", 40.0 * d * d); break;
        case kindGain: writeText (text, capacity, "%.1f dB", 36.0 * d - 18.0); break;
        case kindPhase: writeText (text, capacity, "%.0f deg", 360.0 * d); break;
        case kindHfDamp: writeText (text, capacity, "%.0f %%", 100.0 * (1.0 - d)); break;
        default: writeText (text, capacity, "%.0f %%", 100.0 * d); break;
    }
}

bool MorFXParameters::isSwitch (int index) const
{
    return isValidIndex (index) && parameterKinds[index] == kindSync;
}

float MorFXParameters::parseParameterText (int index, const char* text) const
{
    // Comes before the table's own reader, so this bit wins when both are present. The lambda goes
    // through the virtual display, so the text matched is the one the effect really shows.
    if (isValidIndex (index) && (readThroughShownText >> index & 1u) != 0)
        return readShownText (
            text,
            [this, index] (float value, char* shown, std::size_t capacity)
            { getParameterDisplay (index, shown, capacity, value); },
            getParameter (index));
    if (isValidIndex (index) && tableTexts[index] != nullptr && tableTexts[index]->read != nullptr)
    {
        const float read = tableTexts[index]->read (text);
        // A result other than NaN is passed on as the law gave it, without the clamping applied to
        // the kinds below.
        return std::isnan (read) ? getParameter (index) : read;
    }
    const auto kind = kindOf (index);
    if (kind == kindSync)
        return text != nullptr && std::strcmp (text, "OFF") == 0 ? 0.0f : 1.0f;
    if (kind == kindGain)
        return 0.0f;

    float x = 0.0f;
    if (! readTextNumber (text, x))
        return 0.0f;

    float result = 0.0f;
    switch (kind)
    {
        // The logarithm needs a positive number, so zero and below go to the bottom of the range.
        // Typing 4.47 gives 1.497 / 5.991 + 0.5, about 0.75.
        case kindRate: result = x > 0.0f ? std::log (x) / lnOf400 + 0.5f : 0.0f; break;
        case kindDelay: result = x > 0.0f ? std::sqrt (x / 40.0f) : 0.0f; break;
        case kindPhase: result = x / 360.0f; break;
        case kindHfDamp: result = 1.0f - x / 100.0f; break;
        default: result = x / 100.0f; break;
    }
    // The comparison is false for NaN as well, so NaN ends up as 0 along with negatives; 200 % is
    // held to 1.
    return result >= 0.0f ? std::min (result, 1.0f) : 0.0f;
}

int MorFXParameters::getNumSteps (int) const
{
    return 127;
}

bool MorFXParameters::isParameterUsed (int) const
{
    return true;
}

double MorFXParameters::tailSeconds (double, double) const noexcept
{
    return 0.0;
}

OwnSoundTail MorFXParameters::ownSoundTail (double) const noexcept
{
    return {};
}
