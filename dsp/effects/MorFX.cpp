#include "dsp/effects/MorFX.h"

#include "dsp/common/TempoRule.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/ShownTextReading.h"
#include "dsp/effects/StereoLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr float lnOf400 = 5.9914646f;

constexpr const char* kindNames[] = { "",      "Mix",  "Sync",     "Rate",  "Depth",
                                      "Delay", "Gain", "Feedback", "Phase", "HF Damp" };
} // namespace

MorFX::MorFX() = default;

MorFX::MorFX (const ParameterTable& table) : tableName (table.name), readThroughShownText (table.readThroughShownText)
{
    for (int i = 0; i < numParameters; ++i)
    {
        parameterKinds[i] = table.kinds[i];
        parameterValues[i].store (table.defaults[i], std::memory_order_relaxed);
        tableNames[i] = table.names[i];
        tableTexts[i] = table.texts[i];
    }
}

MorFX::~MorFX() = default;

void MorFX::setSampleRate (float rate)
{
    rate = usableSampleRate (rate);
    sampleRate = rate;
    sampleTime = 1.0f / rate;
    prepare();
    applyStoredParameters();
    startSettled = true;
    afterRate();
}

void MorFX::process (float* frames, int count, double position, bool* silent)
{
    if (frames == nullptr || count <= 0 || ! isPrepared())
        return;
    takePendingChanges();
    afterChanges();
    if (passesUntouched())
    {
        // Switched out: what the working values settle on no longer matters, and once the effect is switched
        // back in they glide from where they are.
        startSettled = false;
        return;
    }
    inputSilent = silent != nullptr && *silent;
    if (! enterBlock (count, silent))
    {
        tailEnded (count);
        return;
    }
    if (! inputSilent)
        inaudibleTail.forget();
    blockSettles = startSettled;
    startSettled = false;
    render (frames, count, position, silent);
    // Whatever came in, nothing leaves above +24 dBFS.
    stereo_lanes::boundValues (frames, frames, 2 * count);
}

bool MorFX::enterBlock (int count, bool* silent)
{
    return enterBlockUnderTailRule (tailCounter, tailRearm(), count, silent);
}

void MorFX::render (float*, int, double, bool*) {}
void MorFX::setKeyTrackSource (const float*) {}
void MorFX::applyParameter (int) {}
void MorFX::applyTempo() {}

void MorFX::setTempo (float bpm, float)
{
    if (! isUsableTempo (bpm))
        return;
    pendingBpm.store (bpm, std::memory_order_relaxed);
    tempoPending.store (true, std::memory_order_release);
}

void MorFX::setParameter (int index, float value)
{
    if (! isValidIndex (index))
        return;
    parameterValues[index].store (unitValue (value), std::memory_order_relaxed);
    pendingParameters.fetch_or (1u << index, std::memory_order_release);
}

float MorFX::getParameter (int index) const
{
    return storedValue (index);
}

bool MorFX::takePendingTempo() noexcept
{
    if (! tempoPending.exchange (false, std::memory_order_acquire))
        return false;
    tempoBpm = pendingBpm.load (std::memory_order_relaxed);
    return true;
}

double MorFX::samplesPerBeat() const noexcept
{
    return framesPerBeat (tempoBpm, 0.0, sampleRate);
}

void MorFX::takePendingChanges()
{
    if (takePendingTempo())
        applyTempo();
    const auto pending = pendingParameters.exchange (0, std::memory_order_acquire);
    if (pending == 0)
        return;
    for (int i = 0; i < numParameters; ++i)
        if ((pending & (1u << i)) != 0)
            applyParameter (i);
}

void MorFX::applyStoredParameters()
{
    takePendingTempo();
    pendingParameters.store (0, std::memory_order_relaxed);
    for (int i = 0; i < numParameters; ++i)
        applyParameter (i);
}

MorFX::ParameterKind MorFX::kindOf (int index) const noexcept
{
    if (! isValidIndex (index))
        return kindPercent;
    const auto kind = parameterKinds[index];
    return kind >= kindPercent && kind <= kindHfDamp ? static_cast<ParameterKind> (kind) : kindPercent;
}

void MorFX::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == -1)
        copyText (text, capacity, tableName != nullptr ? tableName : "");
    else if (isValidIndex (index) && tableNames[index] != nullptr)
        copyText (text, capacity, tableNames[index]);
    else
        copyText (text, capacity, kindNames[kindOf (index)]);
}

void MorFX::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    formatParameterDisplay (index, text, capacity, value);
}

void MorFX::formatParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    if (isValidIndex (index) && tableTexts[index] != nullptr && tableTexts[index]->write != nullptr)
    {
        tableTexts[index]->write (text, capacity, v);
        return;
    }
    const double d = v;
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

bool MorFX::isSwitch (int index) const
{
    return isValidIndex (index) && parameterKinds[index] == kindSync;
}

float MorFX::parseParameterText (int index, const char* text) const
{
    if (isValidIndex (index) && (readThroughShownText >> index & 1u) != 0)
        return readShownText (
            text,
            [this, index] (float value, char* shown, std::size_t capacity)
            { getParameterDisplay (index, shown, capacity, value); },
            getParameter (index));
    if (isValidIndex (index) && tableTexts[index] != nullptr && tableTexts[index]->read != nullptr)
    {
        const float read = tableTexts[index]->read (text);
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
        case kindRate: result = x > 0.0f ? std::log (x) / lnOf400 + 0.5f : 0.0f; break;
        case kindDelay: result = x > 0.0f ? std::sqrt (x / 40.0f) : 0.0f; break;
        case kindPhase: result = x / 360.0f; break;
        case kindHfDamp: result = 1.0f - x / 100.0f; break;
        default: result = x / 100.0f; break;
    }
    return result >= 0.0f ? std::min (result, 1.0f) : 0.0f;
}

int MorFX::getNumSteps (int) const
{
    return 127;
}

bool MorFX::isParameterUsed (int) const
{
    return true;
}
