/*
 * Holds the part's modulation slots in two forms, the plain settings and the values compiled from
 * them. Each parameter change stores one setting, recompiles that slot and then advances a counter
 * that tells readers which slot changed. The two getters return copies.
 */
#include "engine/parts/MorrowElement.h"

#include <cmath>

void MorrowElement::setModSlotParameter (int id, float m)
{
    const int s = partModSlotOf (id);
    auto& slot = slots[static_cast<std::size_t> (s)];
    switch (partModFieldOf (id))
    {
        case PartModField::source:
            slot.source = static_cast<int> (71.9f * m);
            // A changed source, modifier or destination raises the shared restart marker;
            // parameter and depth changes do not.
            shared->restartMarker = 1.0f;
            break;
        case PartModField::modifier:
            slot.modifier = static_cast<int> (71.9f * m);
            shared->restartMarker = 1.0f;
            break;
        case PartModField::parameter: slot.parameter = 2.0f * m - 1.0f; break;
        case PartModField::destination:
            slot.destination = static_cast<int> (15.9f * m);
            shared->restartMarker = 1.0f;
            break;
        // A signed square, finer around the centre: 0.5 gives 0, 0.75 gives 0.25 and the ends give
        // -1 and 1.
        case PartModField::depth: slot.depth = 4.0f * (m - 0.5f) * std::fabs (m - 0.5f); break;
    }
    compileModSlot (s);
}

void MorrowElement::compileModSlot (int s)
{
    // One past the highest slot in use, so gaps are counted: slots 0 and 3 in use give 4.
    int count = 0;
    for (int i = 0; i < partModSlotCount; ++i)
        if (slots[static_cast<std::size_t> (i)].source + slots[static_cast<std::size_t> (i)].modifier != 0)
            count = i + 1;
    slotCount = count;

    auto& slot = slots[static_cast<std::size_t> (s)];
    // Stays 1 at a beat ratio of 1 or a zero tempo amount; ratio 2 with amount 0.5 gives 1.5.
    const float tempoScale = 1.0f + (shared->beatRatio - 1.0f) * cooked.get (PartFloat::tempoToEnvRates);
    const auto compiled = compilePartModSlot (modSlotSettings (s), kind() == wavetableKind, tickPeriod, tempoScale);
    slot.compiledSource = compiled.source;
    slot.amount = compiled.amount;
    slot.depthFactor = compiled.depthFactor;
    slot.initialState = compiled.initialState;
    slot.kind = compiled.kind;

    const std::int32_t version = modSlotCounter.load (std::memory_order_relaxed);
    // The low byte names the slot and the rest counts changes: 0x0502 with slot 3 becomes 0x0603.
    // The release store comes last, so an acquire load that sees it also sees the fields above.
    // Load and store are separate steps, which requires one writer at a time.
    modSlotCounter.store ((version & ~0xFF) + s + 256, std::memory_order_release);
}

PartModSlotSettings MorrowElement::modSlotSettings (int s) const noexcept
{
    // An index out of range gives a value-initialised result instead of reading past the array.
    if (s < 0 || s >= partModSlotCount)
        return {};
    const auto& slot = slots[static_cast<std::size_t> (s)];
    return { slot.source, slot.modifier, slot.parameter, slot.destination, slot.depth };
}

PartModSlotCompiled MorrowElement::modSlotCompiled (int s) const noexcept
{
    if (s < 0 || s >= partModSlotCount)
        return {};
    const auto& slot = slots[static_cast<std::size_t> (s)];
    return { slot.compiledSource, slot.amount, slot.depthFactor, slot.initialState, slot.kind };
}
