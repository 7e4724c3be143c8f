// The engine's parameter interface: routing of writes (the one structure writer), what the global
// parameters do beyond their own words (GlobalParameters), value texts, the assignables and the part search.
#include "engine/core/Morrow.h"

#include "dsp/common/StoredValueText.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "engine/ContentItemKey.h"
#include "engine/GlobalParameterId.h"
#include "engine/MorrowContent.h"
#include "engine/ProgramType.h"
#include "engine/controls/PatchTexts.h"
#include "engine/core/GlobalParameterTables.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/PartParameterMap.h"

#include <algorithm>

namespace
{

bool isPartNumber (int part) noexcept
{
    return part >= 1 && part <= Morrow::partCount;
}

} // namespace

// --- Routing --------------------------------------------------------------------------------------------

void Morrow::setParameter (int part, int id, float value)
{
    if (part < 0 || part > partCount)
        return;
    assertUnitValue (value); // cleaned where it came in (the plug-in's rows, a content record) or made here

    const int folded = part == 0 ? id : foldPartParameterId (id);
    const bool structural = writeRules.isStructural (part, id);

    if (audioThread.isCurrent())
    {
        // Structure changes never happen on the audio thread: the writer of the next tick applies them.
        // Plain values apply at once, inside an audio-side section, so that they never meet a kind change
        // half done; while a writer holds the gate they wait for the tick too.
        if (structural)
        {
            recordPendingWrite (part, folded, value);
            return;
        }
        AudioScope scope (*this);
        if (! scope.entered())
        {
            recordPendingWrite (part, folded, value);
            return;
        }
        writer.pendingWrites().discard (part, folded);
        applyParameter (part, id, value);
        return;
    }

    // Plain values are lock-free, except those whose meaning depends on the part kind: they take the
    // structure lock so that a kind change cannot turn them structural half way.
    const bool kindDependent = part > 0 && isKindSpecific (folded);
    if (! structural && ! kindDependent)
    {
        writer.pendingWrites().discard (part, folded);
        applyParameter (part, id, value);
        return;
    }
    // The calling thread may be a host's audio thread that has not run a block yet (a plug-in format whose
    // value calls do not say which thread makes them): it never waits for the lock. A value that finds the
    // lock taken waits in the pending writes for the writer of the next tick.
    std::unique_lock<std::recursive_mutex> lock (writer.lock(), std::try_to_lock);
    if (! lock.owns_lock())
    {
        recordPendingWrite (part, folded, value);
        return;
    }
    writer.pendingWrites().discard (part, folded);
    if (writeRules.mayChangeKind (part, folded, value))
    {
        // A kind change re-cooks the kind-specific ids under their new meaning: no audio-side write may interleave.
        ScopedGateClose closed (writer.gate());
        applyParameter (part, id, value);
        return;
    }
    applyParameter (part, id, value);
}

void Morrow::applyParameter (int part, int id, float value)
{
    if (part == 0)
    {
        applyGlobal (id, value);
        return;
    }
    if (! isPartNumber (part))
        return;
    MorrowElement& e = element (part - 1);
    e.setParameter (id, value);
    if (foldPartParameterId (id) == toInt (PartParameterId::mute) && value < 0.5f && e.kind() == MorrowElement::effectKind)
        idle.store (false, std::memory_order_relaxed);
}

// --- Global parameters ----------------------------------------------------------------------------------

void Morrow::applyGlobal (int id, float v)
{
    if (id < 0 || id >= global_parameters::usedCount)
        return;
    // The value and the words it drives; what it does beyond them is applied here.
    if (globalParams.apply (id, v))
        return;
    using G = GlobalParameterId;

    if (assignable::slotOf (id) != 0)
    {
        setAssignable (assignable::slotOf (id), v);
        return;
    }
    if (isArpeggiatorSetting (id) && ! isPhraseSelection (id))
    {
        arpeggiator.setParameter (arpeggiatorSettingOf (static_cast<G> (id)), v);
        return;
    }
    if (isArpeggiatorStep (id))
    {
        const int index = id - toInt (G::arpeggiatorStepFirst);
        arpeggiator.setStepField (index / Arpeggiator::stepFields, index % Arpeggiator::stepFields, v);
        return;
    }

    switch (static_cast<G> (id))
    {
        case G::phraseItem: selectPhrase(); break;
        case G::globalMono:
            shared.globalMono = v;
            for (int i = 0; i < std::min (program.partsInUse.load(), partCount); ++i)
                if (element (i).settings().get (PartInt::controllerBlend) != 0)
                    element (i).reapplyMonoMode (0);
            break;
        case G::polyphony:
        {
            const int old = allocator.polyphony();
            const int limit = 1 + static_cast<int> (95.9f * v);
            allocator.setPolyphony (limit);
            for (int i = 0; i < std::min (program.partsInUse.load(), partCount); ++i)
                element (i).setVoiceLimit (1.0f);
            if (limit < old && limit < allocator.activeCount() && program.type.load() != program_type::layered)
                audioRequests.requestReleaseAll();
            break;
        }
        case G::programType:
        {
            const int old = program.select (v);
            const int type = program.type.load (std::memory_order_relaxed);
            for (auto& part : parts)
                part->setProgramType (type);
            if (type != old)
                notes.router().resetControllerMap (type);
            break;
        }
        case G::ensembleModel:
        case G::ensembleHold:
        case G::ensembleSize:
        {
            // The ensemble's code is updated: its parts take their sample items again.
            constexpr int item = toInt (PartParameterId::kindItem);
            for (int i = 0; i < 8; ++i)
                element (i).setParameter (item, element (i).getParameter (item));
            break;
        }
        case G::tuning1Bank:
        case G::tuning1Item:
        case G::tuning2Bank:
        case G::tuning2Item:
        {
            const int table = id == toInt (G::tuning1Bank) || id == toInt (G::tuning1Item) ? 0 : 1;
            if (std::uint32_t released = 0; tunings.follow (table, globalParams, released))
                queueContentRelease (released);
            break;
        }
        case G::partVoiceMode:
            for (int i = 0; i < std::min (program.partsInUse.load(), partCount); ++i)
                element (i).reapplyMonoMode (static_cast<int> (4.9f * v));
            break;
        default: break; // stored only
    }
}

void Morrow::setAssignable (int slot, float v)
{
    // The knob words of the sources "Knob 1" to "Knob 6" are never written elsewhere: they stay 0.
    partWalk.forEachAssignable (
        [&] (int index)
        {
            using P = PartParameterId;
            MorrowElement& e = element (index);
            if (static_cast<int> (7.9f * e.getParameter (toInt (P::assignSourceA))) == slot)
                e.setParameter (toInt (P::knob1), v);
            if (static_cast<int> (7.9f * e.getParameter (toInt (P::assignSourceB))) == slot)
                e.setParameter (toInt (P::knob2), v);
        });
}

// --- Reading --------------------------------------------------------------------------------------------

float Morrow::getParameter (int part, int id) const
{
    if (part == 0)
        return globalParams.get (id);
    if (! isPartNumber (part))
        return 0.0f;
    return element (part - 1).getParameter (id);
}

double Morrow::getEffectTailSeconds (int part, double bpm, double floorDb) const noexcept
{
    return isPartNumber (part) ? element (part - 1).getEffectTailSeconds (bpm, floorDb) : 0.0;
}

OwnSoundTail Morrow::getEffectOwnSoundTail (int part, double floorDb) const noexcept
{
    return isPartNumber (part) ? element (part - 1).getEffectOwnSoundTail (floorDb) : OwnSoundTail {};
}

double Morrow::getReleaseTailSeconds (double floorDb, int lowestKey) const noexcept
{
    double longest = 0.0;
    for (int part = 1; part <= partCount; ++part)
        longest = std::max (longest, element (part - 1).getReleaseTailSeconds (floorDb, lowestKey));
    return longest;
}

void Morrow::getParameterText (int part, int id, char* out, std::size_t capacity, float value) const
{
    if (isPartNumber (part))
    {
        element (part - 1).getParameterText (id, out, capacity, value);
        return;
    }
    if (part != 0 || id < 0 || id >= global_parameters::usedCount)
    {
        copyText (out, capacity, "-");
        return;
    }

    // The names of the tuning tables come from the content; the rest of the text is the parameters'.
    using G = GlobalParameterId;
    GlobalTextContext context;
    char bankNames[2][64] = {}, itemNames[2][64] = {};
    const auto shown = static_cast<G> (id);
    if (content != nullptr
        && (shown == G::tuning2Bank || shown == G::tuning2Item || shown == G::tuning1Bank || shown == G::tuning1Item))
        for (int table = 0; table < 2; ++table)
        {
            tunings.names (table, bankNames[table], itemNames[table]);
            context.tuningBankName[table] = bankNames[table];
            context.tuningItemName[table] = itemNames[table];
        }
    globalParams.text (id, value, context, out, capacity);
}

void Morrow::getAssignableText (int part, int id, char* out, std::size_t capacity, float value) const
{
    const int slot = part == 0 ? assignable::slotOf (id) : 0;
    if (slot != 0)
    {
        if (asksForStoredValue (value))
            value = globalParams.get (id);
        const bool special = program.layout.load (std::memory_order_relaxed) != 0;
        bool written = false;
        partWalk.forEachAssignable (
            [&] (int index)
            {
                if (written)
                    return;
                const MorrowElement& e = element (index);
                const bool audible = e.settings().get (PartInt::muted) == 0 || (special && index >= 39 && index <= 44);
                if (! audible)
                    return;
                using P = PartParameterId;
                if (static_cast<int> (7.9f * e.getParameter (toInt (P::assignSourceA))) == slot)
                {
                    e.getKnobDestinationText (toInt (P::knob1), 0, out, capacity, value);
                    written = true;
                }
                else if (static_cast<int> (7.9f * e.getParameter (toInt (P::assignSourceB))) == slot)
                {
                    e.getKnobDestinationText (toInt (P::knob2), 0, out, capacity, value);
                    written = true;
                }
            });
        if (written)
            return;
    }
    getParameterText (part, id, out, capacity, value);
}
