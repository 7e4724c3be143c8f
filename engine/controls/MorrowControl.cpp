/*
 * Implements one quick-edit row: a position that moves several part parameters together. Assigning
 * a row resolves its targets, records each one's starting value as its base and derives the mean
 * and the first position. A move then computes each target's new value from those bases and queues
 * it as a write, so repeated moves never add up and the starting balance can be reached again.
 * Text requests format a position without changing the row.
 */
#include "engine/controls/MorrowControl.h"

#include "dsp/common/StoredValueText.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/EffectIds.h"
#include "engine/controls/ControlEngine.h"
#include "engine/controls/ControlMath.h"
#include "engine/controls/ControlWrites.h"
#include "engine/controls/EffectRelativeId.h"

#include <algorithm>
#include <cmath>

using control_math::unitValue;

namespace
{
constexpr int firstNonGlobalId = 252; // global ids 252 and up hold nothing and read 0
constexpr int effectKind = 0;
constexpr int partKindId = 1;

// The value a target starts from: ids that hold nothing read 0.
float readTargetValue (const ControlEngine& engine, int part, int id)
{
    if (id < 0 || (part == 0 && id >= firstNonGlobalId))
        return 0.0f;
    return unitValue (engine.readParameter (part, id));
}

int partKind (const ControlEngine& engine, int part)
{
    return control_math::scaledIndex (engine.readParameter (part, partKindId), 15.9f, 16);
}

// The part parameter of an effect-relative id for the effect id a part holds.
int effectRelativeParameter (int id, int effectId)
{
    // The same role sits at different ids in different effects: modulation depth is 30 for
    // rotarySpeaker2 and 28 otherwise, while 28 is the tweak for rotarySpeaker2. The output role
    // leaves the switch and is resolved by the last return.
    switch (static_cast<EffectRelativeId> (id))
    {
        case EffectRelativeId::modulationDepth: return effectId == EffectId::rotarySpeaker2 ? 30 : 28;
        case EffectRelativeId::modulationTweak: return effectId == EffectId::rotarySpeaker2 ? 28 : 29;
        case EffectRelativeId::distortionBias: return effectId == EffectId::tubeDrive ? 29 : 28;
        case EffectRelativeId::distortionOutput: break;
    }
    return effectId == EffectId::tubeDrive ? 33 : 29;
}
} // namespace

void MorrowControl::clear() noexcept
{
    value.store (0.0f, std::memory_order_relaxed);
    mean = 0.0f;
    targets.fill (MorrowControlTarget {});
    targetCount = 0;
    name.fill (0);
    minimum = maximum = scale = 0.0f;
    mode = ControlRowKind::normal;
    inUse = 0;
    displayStyle = 0;
}

const MorrowControlTarget& MorrowControl::getTarget (int i) const noexcept
{
    // An index out of range yields this shared empty target, so callers need no null check.
    static const MorrowControlTarget none {};
    return i >= 0 && i < targetCount ? targets[static_cast<std::size_t> (i)] : none;
}

// Finds the parameter for one entry of the part list. Where an alternate id is given, a part that
// already appeared earlier in the list takes it: parts 1, 11, 1, 11 give the main id twice and
// then the alternate twice. It therefore depends on the order of the list.
int MorrowControl::targetParameter (const ControlEngine& engine, const int* parts, int index, int parameterId,
                                    int alternateId) const noexcept
{
    const int part = parts[index];

    if (isEffectRelative (parameterId))
    {
        // Only an effect part has effect parameters; the global part has none either.
        if (part < 1 || partKind (engine, part) != effectKind)
            return MorrowControlTarget::noParameter;
        return effectRelativeParameter (parameterId, engine.partEffectId (part));
    }

    if (alternateId >= 0)
        for (int j = 0; j < index; ++j)
            if (parts[j] == part)
                return alternateId;

    return parameterId;
}

void MorrowControl::assign (const ControlEngine& engine, int style, const int* parts, int partCount, int parameterId,
                            ControlRowKind kind, const char* rowName, int alternateId, float rowMinimum,
                            float rowMaximum, float rowScale)
{
    // Starting from a cleared row matters because the mean is summed up below from 0.
    clear();
    minimum = rowMinimum;
    maximum = rowMaximum;
    scale = rowScale;
    displayStyle = style;
    mode = ControlRowKind::normal;
    inUse = 1;
    // Targets beyond maxTargets are dropped, and a null list counts as empty.
    targetCount = parts == nullptr ? 0 : std::clamp (partCount, 0, maxTargets);

    // A row without targets stays in use under the name "--": moves to it are accepted but write
    // nothing, and its text is "-". Labels are let through because they get their target below.
    if (targetCount == 0 && kind != ControlRowKind::label)
    {
        copyText (name.data(), name.size(), "--");
        return;
    }

    if (rowName != nullptr)
        copyText (name.data(), name.size(), rowName);

    static constexpr int globalPart[] = { 0 };
    if (kind == ControlRowKind::label)
    {
        // A label ignores the part list it was given and always drives one global parameter; its
        // name comes from the engine and replaces any row name.
        parts = globalPart;
        targetCount = 1;
        engine.assignableName (parameterId, name.data(), name.size());
    }
    else if (kind == ControlRowKind::crossfade)
    {
        mode = ControlRowKind::crossfade;
        for (int i = 0; i < targetCount; ++i)
        {
            auto& t = targets[static_cast<std::size_t> (i)];
            t.part = parts[i];
            t.parameter = parameterId;
            t.base = t.current = readTargetValue (engine, t.part, t.parameter);
        }
        // A crossfade starts in the middle, whatever the levels are, because its bases are defined
        // as the levels at 0.5.
        mean = 0.5f;
        value.store (0.5f, std::memory_order_relaxed);
        return;
    }

    for (int i = 0; i < targetCount; ++i)
    {
        auto& t = targets[static_cast<std::size_t> (i)];
        t.part = parts[i];
        t.parameter = targetParameter (engine, parts, i, parameterId, alternateId);
        t.base = t.current = readTargetValue (engine, t.part, t.parameter);
        mean += t.base / static_cast<float> (targetCount);
    }

    // In range mode the position is where the mean lies between minimum and maximum: a mean of
    // 0.45 in 0.2 to 0.7 gives 0.5. A reversed range works too: from 1 to 0, a mean of 0 gives -1
    // / -1 = 1. An empty range gives 0, which avoids a division by zero.
    const float span = maximum - minimum;
    if (scale < 0.0f)
        value.store (span != 0.0f ? std::clamp ((mean - minimum) / span, 0.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
    else
        value.store (mean, std::memory_order_relaxed);
}

void MorrowControl::write (MorrowControlTarget& target, float newValue, ControlWrites& writes)
{
    // A target without a parameter stays in the row but is never written, so the other targets
    // move as usual.
    if (target.parameter == MorrowControlTarget::noParameter)
        return;
    target.current = newValue;
    writes.add (target.part, target.parameter, newValue);
}

void MorrowControl::apply (float x, ControlWrites& writes)
{
    x = unitValue (x);
    value.store (x, std::memory_order_relaxed);

    if (mode == ControlRowKind::crossfade)
        applyCrossfade (x, writes);
    else
        applyNormal (x, writes);
}

// At 0.5 each target gets its base back. Toward either end one side fades to 0 while the other
// rises by at most 0.125, capped at 1. With bases of 0.8 and a position of 0.75, the first target
// falls to 0.8 * 2 * 0.25 = 0.4 and the others rise to 0.8625.
void MorrowControl::applyCrossfade (float x, ControlWrites& writes)
{
    // With a single target there is nothing to fade against, so the position changes but no write
    // is made.
    if (targetCount < 2)
        return;

    // The first target fades out one way, the second and third the other way.
    for (int i = 0; i < std::min (targetCount, 3); ++i)
    {
        auto& t = targets[static_cast<std::size_t> (i)];
        const bool first = i == 0;
        float v;
        if (x > 0.5f)
            v = first ? t.base * 2.0f * (1.0f - x) : std::min (1.0f, t.base + (x - 0.5f) * 0.25f);
        else
            v = first ? std::min (1.0f, t.base + (0.5f - x) * 0.25f) : t.base * 2.0f * x;
        write (t, v, writes);
    }
}

void MorrowControl::applyNormal (float x, ControlWrites& writes)
{
    // d is the mean the targets should reach. With a scale of 0.5 and a mean of 0.5, position 0.9
    // gives 0.7. Bases of 0.2 and 0.8 then become 0.52 and 0.88, whose mean is again 0.7.
    float d = scale < 0.0f ? minimum + (maximum - minimum) * x : (x - mean) * scale + mean;
    // Falling back to the mean takes neither branch below, so each target is written its base
    // value.
    if (std::isnan (d))
        d = mean;

    const float headroom = 1.0f - mean;
    for (int i = 0; i < targetCount; ++i)
    {
        auto& t = targets[static_cast<std::size_t> (i)];
        float v = t.base;
        // Upward every target moves toward 1 by its share of headroom, downward toward 0 in proportion.
        // With the mean at an end, every target sits at that end already and stays there.
        if (d > mean && headroom > 0.0f)
            v = t.base + (1.0f - t.base) * (d - mean) / headroom;
        else if (d < mean && mean > 0.0f)
            v = t.base * d / mean;
        write (t, unitValue (v), writes);
    }
}

void MorrowControl::getText (char* buffer, std::size_t capacity, float v, const ControlEngine& engine) const
{
    if (inUse == 0 || targetCount == 0)
    {
        copyText (buffer, capacity, "-");
        return;
    }

    // The value asked for only shapes the text; the stored position is read here but not changed.
    v = asksForStoredValue (v) ? getValue() : unitValue (v);
    const auto& first = targets[0];
    const bool firstHasParameter = first.parameter != MorrowControlTarget::noParameter;

    auto percent = [&] { writeText (buffer, capacity, "%.0f %%", static_cast<double> (v * 100.0f)); };
    auto parameterText = [&]
    {
        if (firstHasParameter)
            engine.parameterText (first.part, first.parameter, buffer, capacity, v);
        else
            copyText (buffer, capacity, "-");
    };
    auto assignableText = [&] (char* out, std::size_t outCapacity)
    {
        if (firstHasParameter)
            engine.assignableText (first.part, first.parameter, out, outCapacity, v);
        else
            copyText (out, outCapacity, "-");
    };

    switch (displayStyle)
    {
        case controlBipolarPercent:
            // Shows the middle as zero: 0.25 reads as -50 %.
            writeText (buffer, capacity, "%.0f %%", static_cast<double> (v * 200.0f - 100.0f));
            break;
        case controlNamedPercent:
            writeText (buffer, capacity, "%s: %.0f %%", name.data(), static_cast<double> (v * 100.0f));
            break;
        case controlParameterText: parameterText(); break;
        case controlNamedAssignable:
        {
            char text[64] = {};
            assignableText (text, sizeof (text));
            writeText (buffer, capacity, "%s: %s", name.data(), text);
            break;
        }
        case controlAssignable: assignableText (buffer, capacity); break;
        case controlSingleParameter:
            // Several targets can hold different values, so a parameter text is shown only for a
            // single one.
            if (targetCount == 1)
                parameterText();
            else
                percent();
            break;
        case controlStoredDecibels:
        {
            // Cutting to whole tenths before printing truncates toward zero instead of rounding.
            // The scale runs from -12.0 to 12.0 dB: a stored 0.75 gives 60 tenths, shown as 6.0
            // dB.
            const int tenths = static_cast<int> ((getValue() - 0.5f) * 240.0f);
            writeText (buffer, capacity, "%.1f dB", static_cast<double> (tenths) / 10.0);
            break;
        }
        default: percent(); break;
    }
}
