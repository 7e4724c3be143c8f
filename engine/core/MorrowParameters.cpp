// The engine's parameter interface: routing of writes (the one structure writer), the global
// parameters and what each of them sets, value texts, the assignables and the part search.
#include "engine/core/Morrow.h"

#include "dsp/common/Curves.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"
#include "engine/core/GlobalParameterTables.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/PartParameterMap.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float semitone = 0.057762265f;

// Engine parameter values outside 0..1 (NaN included) become 1 above 0.5, else 0.
float sanitise (float v) noexcept
{
    if (v >= 0.0f && v <= 1.0f)
        return v;
    return v > 0.5f ? 1.0f : 0.0f;
}

bool isPartNumber (int part) noexcept
{
    return part >= 1 && part <= Morrow::partCount;
}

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
    switch (id)
    {
        case 27: // phrase extraction
        case 72:
        case 75:
        case 84: // the ensemble re-applies the sample items of elements 0-7
        case 76:
        case 77:
        case 80:
        case 81: // tuning items
            return true;
        default: return false;
    }
}
} // namespace

// --- Routing --------------------------------------------------------------------------------------------

void Morrow::setParameter (int part, int id, float value)
{
    if (part < 0 || part > partCount)
        return;
    value = sanitise (value);

    const int folded = part == 0 ? id : foldPartParameterId (id);
    const bool structural = writeIsStructural (part, id);

    if (isAudioThread())
    {
        // Structure changes never happen on the audio thread: the writer of the next tick applies them.
        // Plain values apply at once, inside an audio-side section, so that they never meet a kind change
        // half done; while a writer holds the gate they wait for the tick too.
        if (structural)
        {
            pendingWrites.record (part, folded, value);
            return;
        }
        AudioScope scope (*this);
        if (! scope.entered())
        {
            pendingWrites.record (part, folded, value);
            return;
        }
        pendingWrites.discard (part, folded);
        applyParameter (part, id, value);
        return;
    }

    // Plain values are lock-free, except those whose meaning depends on the part kind: they take the
    // structure lock so that a kind change cannot turn them structural half way.
    const bool kindDependent = part > 0 && isKindSpecific (folded);
    if (! structural && ! kindDependent)
    {
        pendingWrites.discard (part, folded);
        applyParameter (part, id, value);
        return;
    }
    // The calling thread may be a host's audio thread that has not run a block yet (a plug-in format whose
    // value calls do not say which thread makes them): it never waits for the lock. A value that finds the
    // lock taken waits in the pending writes for the writer of the next tick.
    std::unique_lock<std::recursive_mutex> lock (structureLock, std::try_to_lock);
    if (! lock.owns_lock())
    {
        pendingWrites.record (part, folded, value);
        return;
    }
    pendingWrites.discard (part, folded);
    if (mayChangeKind (part, folded, value))
    {
        // A kind change re-cooks ids 17-48 under their new meaning: no audio-side write may interleave.
        ScopedGateClose closed (gate);
        applyParameter (part, id, value);
        return;
    }
    applyParameter (part, id, value);
}

bool Morrow::mayChangeKind (int part, int id, float value) const noexcept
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
        const int slot = global_parameters::assignableSlot (id);
        bool reaches = false;
        if (slot != 0)
            walkAssignableOrder ([&] (int index) { reaches = reaches || knobsReachKind (index); });
        return reaches;
    }
    const int index = part - 1;
    using P = PartParameterId;
    if (id == toInt (P::elementType))
        return static_cast<int> (value * 15.9f) != element (index).kind();
    return id >= toInt (P::knob1Destination1) && id <= toInt (P::knob2) && knobsReachKind (index);
}

bool Morrow::writeIsStructural (int part, int id) const noexcept
{
    if (part == 0)
    {
        if (id < 0 || id >= global_parameters::usedCount)
            return false;
        if (const int slot = global_parameters::assignableSlot (id))
        {
            // An assignable sets knob 1 or 2 of the parts assigned to it: structural when one of those
            // knobs bends a structural parameter.
            bool structural = false;
            walkAssignableOrder (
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

bool Morrow::partWriteIsStructural (int index, int id, int depth) const noexcept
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

int Morrow::redirectOf (int index) noexcept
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
    globals[static_cast<std::size_t> (id)].store (v, std::memory_order_relaxed);
    auto g = [this] (int n) { return globals[static_cast<std::size_t> (n)].load (std::memory_order_relaxed); };

    if (global_parameters::assignableSlot (id) != 0)
    {
        setAssignable (global_parameters::assignableSlot (id), v);
        return;
    }
    if ((id >= 17 && id <= 25) || (id >= 28 && id <= 33))
    {
        arpeggiator.setParameter (id - 17, v);
        return;
    }
    if (id >= 172)
    {
        arpeggiator.setStepField ((id - 172) / 5, (id - 172) % 5, v);
        return;
    }

    switch (id)
    {
        case 0: engineMute.store (v > 0.5f, std::memory_order_relaxed); break;
        case 3: portamentoMode.store (static_cast<int> (3.9f * v), std::memory_order_relaxed); break;
        case 27: selectPhrase(); break;
        case 49:
        case 50:
        case 51: rebuildKeyScaling(); break;
        case 52:
        case 53:
        case 54: rebuildVelocityScaling(); break;
        case 55: transpose.store (static_cast<int> (72.0f * v + 0.5f) - 36, std::memory_order_relaxed); break;
        case 56:
        case 153: updatePitchOffsets(); break;
        case 57:
            shared.globalMono = v;
            for (int i = 0; i < std::min (partsInUse.load(), partCount); ++i)
                if (element (i).settings().get (PartInt::controllerBlend) != 0)
                    element (i).reapplyMonoMode (0);
            break;
        case 58:
        {
            const int old = polyphony.load (std::memory_order_relaxed);
            const int limit = 1 + static_cast<int> (95.9f * v);
            polyphony.store (limit, std::memory_order_relaxed);
            for (int i = 0; i < std::min (partsInUse.load(), partCount); ++i)
                element (i).setVoiceLimit (1.0f);
            if (limit < old && limit < activeCount.load (std::memory_order_relaxed) && programType.load() != 16)
                releaseAllRequest.store (true, std::memory_order_release);
            break;
        }
        case 59:
        case 67: masterTarget.store (4.0f * g (59) * g (59) * g (67) * g (67), std::memory_order_relaxed); break;
        case 60: sendFeedLevel.store (2.0f * v * v, std::memory_order_relaxed); break;
        case 61:
            effectBus.store (std::min (static_cast<int> (32.9f * v), outputBusLimit), std::memory_order_relaxed);
            break;
        case 62: insertsFirst.store (v > 0.5f, std::memory_order_relaxed); break;
        case 63:
        case 64:
        case 65:
        case 66: sendLevel[static_cast<std::size_t> (id - 63)].store (v * v, std::memory_order_relaxed); break;
        case 68: setProgramType (v); break;
        case 69: sustainCatch.store (static_cast<int> (127.9f * v), std::memory_order_relaxed); break;
        case 70:
        {
            const int bits = static_cast<int> (7.9f * v);
            lfoBlendBits.store (bits, std::memory_order_relaxed);
            shared.lfoBlendGate = (bits & 4) != 0 ? 1.0f : 0.0f;
            break;
        }
        case 71: shared.dynamics = v - 0.375f; break;
        case 72:
        case 75:
        case 84:
            updateEnsembleCode();
            for (int i = 0; i < 8; ++i)
                element (i).setParameter (19, element (i).getParameter (19));
            break;
        case 73: bendRangeUp.store (static_cast<int> (15.9f * v), std::memory_order_relaxed); break;
        case 74: bendRangeDown.store (static_cast<int> (15.9f * v), std::memory_order_relaxed); break;
        case 76:
        case 77: selectTuning (1); break;
        case 80:
        case 81: selectTuning (0); break;
        case 85: setGlobalLfoWaveform (0, v); break;
        case 89: setGlobalLfoWaveform (1, v); break;
        case 86:
            lfoMode[0].store (static_cast<int> (4.9f * v), std::memory_order_relaxed);
            updateGlobalLfoRate (0);
            break;
        case 90:
            lfoMode[1].store (static_cast<int> (4.9f * v), std::memory_order_relaxed);
            updateGlobalLfoRate (1);
            break;
        case 87: updateGlobalLfoRate (0); break;
        case 91: updateGlobalLfoRate (1); break;
        case 152:
            for (int i = 0; i < std::min (partsInUse.load(), partCount); ++i)
                element (i).reapplyMonoMode (static_cast<int> (4.9f * v));
            break;
        default: break; // stored only
    }
}

void Morrow::setProgramType (float v)
{
    int type = static_cast<int> (20.9f * v);
    const bool special = type == 7 || type == 16;
    layoutType.store (special ? type : 0, std::memory_order_relaxed);
    partsInUse.store (type == 16 ? 50 : 52, std::memory_order_relaxed);
    if (type == 15)
        type = overrideProgramType.load (std::memory_order_relaxed);
    const int old = programType.exchange (type, std::memory_order_relaxed);
    for (auto& part : parts)
        part->setProgramType (type);
    if (type != old)
        resetMidiControllerMap (type);
}

void Morrow::setAssignable (int slot, float v)
{
    // The knob words of the sources "Knob 1" to "Knob 6" are never written elsewhere: they stay 0.
    walkAssignableOrder (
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

void Morrow::updateEnsembleCode()
{
    auto g = [this] (int n) { return globals[static_cast<std::size_t> (n)].load (std::memory_order_relaxed); };
    shared.ensembleCode = 6.0f * std::floor (2.9f * g (84)) + 2.9f * g (75) + (g (72) > 0.5f ? 3.0f : 0.0f);
}

void Morrow::updatePitchOffsets()
{
    const float base =
        (2.0f * (globals[56].load (std::memory_order_relaxed) + globals[153].load (std::memory_order_relaxed)) - 2.0f)
        * semitone;
    basePitchOffset.store (base, std::memory_order_relaxed);
}

void Morrow::updateGlobalLfoRate (int lfo)
{
    float x = globals[lfo == 0 ? 87 : 91].load (std::memory_order_relaxed);
    if ((lfoBlendBits.load (std::memory_order_relaxed) & (1 << lfo)) != 0)
    {
        const float w = shared.blendAmount[1];
        const float m = shared.blendOffset[1];
        x = (1.0f - w * w) * std::clamp (x + m, 0.0f, 1.0f) + (w > 0.0f ? w * w : 0.0f);
    }
    const float controlPeriod = tickPeriod.load (std::memory_order_relaxed);
    const float factor = syncDivisionFactor (x);
    lfoSyncFactor[lfo].store (factor, std::memory_order_relaxed);
    lfoPhaseRate[lfo].store (factor * controlPeriod / 30.0f, std::memory_order_relaxed);
    lfoFreeRate[lfo].store (std::exp (6.8024f * x - 2.70805f) * controlPeriod, std::memory_order_relaxed);
}

void Morrow::setGlobalLfoWaveform (int lfo, float v)
{
    const int waveform = static_cast<int> (15.9f * v);
    if (waveform == lfoWaveform[lfo].exchange (waveform, std::memory_order_relaxed))
        return;
    lfoRestartPosition[lfo].store (globals[lfo == 0 ? 88 : 92].load (std::memory_order_relaxed),
                                   std::memory_order_relaxed);
    lfoRestartRequest[lfo].store (1, std::memory_order_release);
}

void Morrow::selectTuning (int table)
{
    auto g = [this] (int n) { return globals[static_cast<std::size_t> (n)].load (std::memory_order_relaxed); };
    const int bank = static_cast<int> (128.9f * g (table == 0 ? 80 : 76));
    const int item = static_cast<int> (128.9f * g (table == 0 ? 81 : 77));
    const int reference = bank * 256 + item;
    auto& current = tuningReference[static_cast<std::size_t> (table)];
    const int old = current.load (std::memory_order_relaxed);
    if (reference == old)
        return;
    ContentHandle* handle = nullptr;
    if (content != nullptr && bank < 128 && item < 128)
        handle = content->loadItem (contentKindTuning, bank, item, false);
    tuningHandle[static_cast<std::size_t> (table)].store (handle, std::memory_order_release);
    current.store (reference, std::memory_order_relaxed);
    if ((old >> 8) < 128 && (old & 0xFF) < 128)
        queueContentRelease (ContentItemKey { contentKindTuning, 0, old >> 8, old & 0xFF }.pack());
}

void Morrow::rebuildKeyScaling()
{
    std::uint16_t table[128] {};
    buildZoneTable (table, globals[49].load(), globals[50].load(), globals[51].load());
    for (std::size_t i = 0; i < 128; ++i)
        keyScalingTable[i].store (static_cast<std::int16_t> (table[i]), std::memory_order_relaxed);
}

void Morrow::rebuildVelocityScaling()
{
    std::uint16_t table[128] {};
    buildZoneTable (table, globals[52].load(), globals[53].load(), globals[54].load());
    for (std::size_t i = 0; i < 128; ++i)
        velocityScalingTable[i].store (static_cast<std::int16_t> (table[i]), std::memory_order_relaxed);
}

void Morrow::resetMidiControllerMap (int layout)
{
    struct Entry
    {
        int controller, part, id;
    };
    static constexpr Entry base[] = { { 5, 0, 148 },  { 7, 0, 67 },   { 9, 0, 0 },   { 16, 0, 14 },  { 17, 0, 15 },
                                      { 18, 0, 103 }, { 19, 0, 105 }, { 69, 0, 17 }, { 80, 0, 107 }, { 81, 0, 109 },
                                      { 91, 0, 63 },  { 92, 0, 64 },  { 93, 0, 65 }, { 94, 0, 66 } };
    static constexpr Entry layout1[] = { { 20, 1, 21 },  { 21, 1, 98 }, { 22, 1, 33 }, { 23, 1, 102 },
                                         { 24, 1, 29 },  { 25, 1, 30 }, { 26, 1, 31 }, { 27, 1, 106 },
                                         { 28, 1, 104 }, { 29, 1, 35 }, { 30, 1, 139 } };
    static constexpr Entry layout2[] = { { 70, 0, 71 } };
    static constexpr Entry layout3[] = { { 12, 1, 25 }, { 13, 1, 26 }, { 14, 1, 27 }, { 15, 1, 28 }, { 16, 1, 29 },
                                         { 17, 1, 30 }, { 18, 1, 31 }, { 19, 1, 32 }, { 20, 1, 33 }, { 31, 2, 25 },
                                         { 66, 1, 21 }, { 70, 1, 22 }, { 71, 1, 23 }, { 72, 1, 24 } };
    static constexpr Entry layout4[] = { { 77, 1, 176 }, { 78, 1, 174 } };

    for (auto& entry : controllerMap)
        entry.store (-1, std::memory_order_relaxed);
    auto apply = [this] (const auto& entries)
    {
        for (const Entry& e : entries)
            controllerMap[static_cast<std::size_t> (e.controller)].store (
                static_cast<std::int16_t> (e.part * 256 + e.id), std::memory_order_relaxed);
    };
    apply (base);
    switch (layout)
    {
        case 1: apply (layout1); break;
        case 2: apply (layout2); break;
        case 3: apply (layout3); break;
        case 4: apply (layout4); break;
        default: break;
    }
    mapLayout.store (layout, std::memory_order_relaxed);
}

// --- Reading --------------------------------------------------------------------------------------------

float Morrow::getParameter (int part, int id) const
{
    if (part == 0)
        return id >= 0 && id < global_parameters::usedCount
                   ? globals[static_cast<std::size_t> (id)].load (std::memory_order_relaxed)
                   : 0.0f;
    if (! isPartNumber (part))
        return 0.0f;
    return element (part - 1).getParameter (id);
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
    if (value == -1.0f)
        value = globals[static_cast<std::size_t> (id)].load (std::memory_order_relaxed);

    GlobalTextContext context;
    context.arpeggiatorMode = globals[19].load (std::memory_order_relaxed);
    context.lfoMode[0] = globals[86].load (std::memory_order_relaxed);
    context.lfoMode[1] = globals[90].load (std::memory_order_relaxed);
    context.lfo2Waveform = globals[89].load (std::memory_order_relaxed);
    context.sustainCatch = sustainCatch.load (std::memory_order_relaxed);
    char bankNames[2][64] = {}, itemNames[2][64] = {};
    if (content != nullptr && (id == 76 || id == 77 || id == 80 || id == 81))
        for (int table = 0; table < 2; ++table)
        {
            const int reference = tuningReference[static_cast<std::size_t> (table)].load (std::memory_order_relaxed);
            content->getItemName (contentKindTuning, reference >> 8, -1, bankNames[table]);
            content->getItemName (contentKindTuning, reference >> 8, reference & 0xFF, itemNames[table]);
            context.tuningBankName[table] = bankNames[table];
            context.tuningItemName[table] = itemNames[table];
        }
    formatGlobalParameterText (id, value, context, out, capacity);
}

void Morrow::getAssignableName (int id, char* out, std::size_t capacity) const
{
    const int slot = global_parameters::assignableSlot (id);
    if (slot == 0)
    {
        copyText (out, capacity, "error");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock (structureLock);
    char label[labelSize + 1] = {};
    std::copy (labels[slot - 1], labels[slot - 1] + labelSize, label);
    copyText (out, capacity, label);
}

void Morrow::getAssignableText (int part, int id, char* out, std::size_t capacity, float value) const
{
    const int slot = part == 0 ? global_parameters::assignableSlot (id) : 0;
    if (slot != 0)
    {
        if (value == -1.0f)
            value = globals[static_cast<std::size_t> (id)].load (std::memory_order_relaxed);
        const bool special = layoutType.load (std::memory_order_relaxed) != 0;
        bool written = false;
        walkAssignableOrder (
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

// --- Walks and part search ------------------------------------------------------------------------------

int Morrow::nextWalkIndex (int index) const noexcept
{
    const int type = layoutType.load (std::memory_order_relaxed);
    if (type != 0)
    {
        switch (index)
        {
            case 5: return 10;
            case 15: return 20;
            case 24:
            case 44: return type == 7 ? 52 : 50;
            default: return index + 1;
        }
    }
    const int next = index + 1;
    return next == partsInUse.load (std::memory_order_relaxed) ? partCount : next;
}

template <typename Visit>
void Morrow::walkAssignableOrder (Visit&& visit) const
{
    const int type = layoutType.load (std::memory_order_relaxed);
    if (type == 0)
    {
        const int end = std::min (partsInUse.load (std::memory_order_relaxed), partCount);
        for (int i = 0; i < end; ++i)
            visit (i);
        return;
    }
    for (const auto [first, last] : { std::array<int, 2> { 0, 5 }, { 10, 15 }, { 20, 24 }, { 39, 44 } })
        for (int i = first; i <= last; ++i)
            visit (i);
    for (int i = type == 7 ? 52 : 50; i < partCount; ++i)
        visit (i);
}

bool Morrow::partMatches (int index, int kind, int effectId, bool includeMuted, bool checkEffect) const
{
    const MorrowElement& e = element (index);
    if (e.kind() != kind)
        return false;
    if (! includeMuted && e.settings().get (PartInt::muted) != 0)
        return false;
    if (checkEffect && kind == MorrowElement::effectKind)
        return e.insertEffect() != nullptr && e.effectId() == effectId;
    return true;
}

int Morrow::findPart (int kind, int effectId, bool includeMuted, bool last) const
{
    int found = -1;
    const int end = std::min (partsInUse.load (std::memory_order_relaxed), partCount);
    for (int i = 0; i < end && i < partCount; i = nextWalkIndex (i))
        if (partMatches (i, kind, effectId, includeMuted, true))
        {
            found = i + 1;
            if (! last)
                break;
        }
    return found;
}

int Morrow::findFirstPart (int kind, int effectId, bool includeMuted) const
{
    return findPart (kind, effectId, includeMuted, false);
}

int Morrow::findLastPart (int kind, int effectId, bool includeMuted) const
{
    return findPart (kind, effectId, includeMuted, true);
}

int Morrow::findPartFromEnd (int kind, int n, bool includeMuted) const
{
    int matches[partCount] = {};
    int count = 0;
    const int end = std::min (partsInUse.load (std::memory_order_relaxed), partCount);
    for (int i = 0; i < end && i < partCount; i = nextWalkIndex (i))
        if (partMatches (i, kind, 0, includeMuted, false))
            matches[count++] = i + 1;
    return n >= 0 && n < count ? matches[count - 1 - n] : -1;
}
