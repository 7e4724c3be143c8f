#include "engine/core/StructuralWriteRules.h"

#include "engine/GlobalParameterId.h"
#include "engine/PartDispatchId.h"
#include "engine/controls/PatchTexts.h"
#include "engine/core/GlobalParameterTables.h"
#include "engine/core/PartWalk.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/PartParameterMap.h"

namespace
{
// Part dispatch ids whose cooking creates an effect or loads or releases content.
bool isStructuralDispatch (int dispatchId) noexcept
{
    using D = PartDispatchId;
    switch (static_cast<D> (dispatchId))
    {
        case D::effectChoice:
        case D::drawbarBank:
        case D::drawbarItem:
        case D::sampleBank:
        case D::sampleWave:
        case D::wavetableBank:
        case D::wavetableWave:
        case D::analogWavetable: return true;
        default: return false;
    }
}

// Global ids whose application creates or releases content, extracts records or rewrites structural part
// parameters.
bool isStructuralGlobal (int id) noexcept
{
    using G = GlobalParameterId;
    switch (static_cast<G> (id))
    {
        case G::phraseItem: // phrase extraction
        case G::ensembleModel:
        case G::ensembleHold:
        case G::ensembleSize: // the ensemble re-applies the sample items of elements 0-7
        case G::tuning2Bank:
        case G::tuning2Item:
        case G::tuning1Bank:
        case G::tuning1Item: // tuning items
            return true;
        default: return false;
    }
}
} // namespace

static_assert (StructuralWriteRules::partCount == PartWalk::partCount);

bool StructuralWriteRules::mayChangeKind (int part, int id, float value) const noexcept
{
    // Knobs, depths and destinations re-apply their destinations, which may be the kind.
    auto knobsReachKind = [this] (int index)
    {
        for (int slot = 0; slot < 4; ++slot)
            if (element (index).knobDestination (slot) == toInt (PartParameterId::elementType))
                return true;
        return false;
    };
    if (part == 0)
    {
        // An assignable sets the knobs of the parts assigned to it.
        const int slot = assignable::slotOf (id);
        bool reaches = false;
        if (slot != 0)
            partWalk.forEachAssignable ([&] (int index) { reaches = reaches || knobsReachKind (index); });
        return reaches;
    }
    const int index = part - 1;
    using P = PartParameterId;
    if (id == toInt (P::elementType))
        return static_cast<int> (value * 15.9f) != element (index).kind();
    return id >= toInt (P::knob1Destination1) && id <= toInt (P::knob2) && knobsReachKind (index);
}

bool StructuralWriteRules::isStructural (int part, int id) const noexcept
{
    if (part == 0)
    {
        if (id < 0 || id >= global_parameters::usedCount)
            return false;
        if (const int slot = assignable::slotOf (id))
        {
            // An assignable sets knob 1 or 2 of the parts assigned to it: structural when one of those
            // knobs bends a structural parameter.
            bool structural = false;
            partWalk.forEachAssignable (
                [&] (int index)
                {
                    using P = PartParameterId;
                    const MorrowElement& e = element (index);
                    const int a = static_cast<int> (7.9f * e.getParameter (toInt (P::assignSourceA)));
                    const int b = static_cast<int> (7.9f * e.getParameter (toInt (P::assignSourceB)));
                    if ((a == slot && partWriteIsStructural (index, toInt (P::knob1), 0))
                        || (b == slot && partWriteIsStructural (index, toInt (P::knob2), 0)))
                        structural = true;
                });
            return structural;
        }
        return isStructuralGlobal (id);
    }
    return partWriteIsStructural (part - 1, foldPartParameterId (id), 0);
}

bool StructuralWriteRules::partWriteIsStructural (int index, int id, int depth) const noexcept
{
    if (index < 0 || index >= partCount || id < 0 || id >= MorrowElement::parameterCount || depth > 2)
        return false;
    const MorrowElement& part = element (index);
    using P = PartParameterId;
    switch (static_cast<P> (id))
    {
        case P::elementType: // releases content, re-cooks the kind-specific ids
        case P::receiveControllers: // the controller blend re-applies the ECO switch
        case P::ecoMode: // the sample item's second part
        case P::knob1Destination1:
        case P::knob1Destination2:
        case P::knob2Destination1:
        case P::knob2Destination2: // knob destinations re-apply any id
            return true;
        case P::knob1Depth1:
        case P::knob1Depth2:
        case P::knob2Depth1:
        case P::knob2Depth2:
        case P::knob1:
        case P::knob2:
        {
            // Knob values and depths re-apply the knob's destinations, on the redirect part if any.
            const auto knob = static_cast<P> (id);
            const int first = (knob == P::knob2Depth1 || knob == P::knob2Depth2 || knob == P::knob2) ? 2 : 0;
            const int target = redirectOf (index);
            for (int slot = first; slot < first + 2; ++slot)
                if (partWriteIsStructural (target, part.knobDestination (slot), depth + 1))
                    return true;
            return false;
        }
        default: break;
    }
    if (isKindSpecific (id))
        return isStructuralDispatch (partDispatchId (id, part.kind()));
    return false;
}

int StructuralWriteRules::redirectOf (int index) noexcept
{
    // Elements 39-44 are the companions of elements 0, 10 and 20 and bend their parameters.
    if (index == 39 || index == 40)
        return 0;
    if (index == 41 || index == 42)
        return 10;
    if (index == 43 || index == 44)
        return 20;
    return index;
}
