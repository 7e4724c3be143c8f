// Patch images, phrase records, patch texts and the quick-edit control hooks.
#include "engine/core/Morrow.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/MorFX.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"
#include "engine/ProgramType.h"
#include "engine/controls/PatchTexts.h"
#include "engine/core/GlobalParameterTables.h"
#include "engine/core/MorrowOwner.h"
#include "engine/core/PatchLayouts.h"
#include "engine/parts/MorrowElement.h"
#include "engine/core/SanitisedParameterValue.h"

#include <algorithm>
#include <cstring>

namespace
{

// Phrase records are little-endian 32-bit words; float values are stored as their bit patterns.
bool phraseWord (const ContentBlock& record, int index, std::int32_t& word) noexcept
{
    return index >= 0 && record.readAt (static_cast<std::size_t> (index) * 4, word);
}

bool phraseValue (const ContentBlock& record, int index, float& value) noexcept
{
    std::int32_t word = 0;
    if (! phraseWord (record, index, word))
        return false;
    std::memcpy (&value, &word, sizeof (value));
    return true;
}

constexpr int phraseFlagsWord = 10;
constexpr int phraseSequenceMarkWord = 125; // follows the sequence word (124)

template <std::size_t N>
void setField (char (&field)[N], const char* text)
{
    copyText (field, N, text);
}
} // namespace

int Morrow::loadPatch (const MorrowPatchImage* image, bool closeGate)
{
    if (isAudioThread())
        return 0; // patch loads build effects and content: never on the audio thread

    std::lock_guard<std::recursive_mutex> lock (structureLock);

    // The whole image is checked before anything changes: a refused image leaves the patch playing.
    if (image != nullptr)
    {
        const PatchImageStatus status = image->check (layoutType.load (std::memory_order_relaxed));
        patchStatus.store (status, std::memory_order_relaxed);
        if (status != PatchImageStatus::ok)
            return 0;
    }

    // The new patch's insert effects are created and sized now, while the old patch plays on: the render
    // gate stays closed only for the short rebuild that puts them in place. The parts take them from
    // here; the few left over (a part whose knobs chose another effect) go once the load is done. Before
    // the engine has a rate nothing plays: the parts make their effects, sized when the rate arrives.
    if (image != nullptr && rateSet && ! effectsPrepared)
        preparedEffects.prepare (*image, shared.bpm, shared.beatsPerSample, rate.load (std::memory_order_relaxed));
    rebuildForPatch (image, closeGate);
    preparedEffects.clear();
    effectsPrepared = false;
    patchStatus.store (PatchImageStatus::ok, std::memory_order_relaxed);
    return 1;
}

bool Morrow::preparePatch (const MorrowPatchImage& image)
{
    if (isAudioThread())
        return false;

    std::lock_guard<std::recursive_mutex> lock (structureLock);
    const PatchImageStatus status = image.check (layoutType.load (std::memory_order_relaxed));
    if (status != PatchImageStatus::ok)
        return false;
    preparedEffects.clear();
    effectsPrepared = rateSet;
    if (rateSet)
        preparedEffects.prepare (image, shared.bpm, shared.beatsPerSample, rate.load (std::memory_order_relaxed));
    return true;
}

MorFX* Morrow::takePreparedEffect (int effectId, float bpm, float beatsPerSample, float sampleRate)
{
    return preparedEffects.take (effectId, bpm, beatsPerSample, sampleRate).release();
}

void Morrow::rebuildForPatch (const MorrowPatchImage* image, bool closeGate)
{
    // Notes that sound fade out before the engine is rebuilt and the new patch fades in after it, rather
    // than stopping and starting with a step.
    ScopedRebuildFade fade (rebuildFade, isSounding());
    ScopedGateClose closed (gate);

    // 1.-4. Close the content gate, forget the program-type-8 mod-wheel part and the control table, reset
    // every part's item or effect, and start again at phrase slot 0.
    if (closeGate)
        contentGate.store (3, std::memory_order_relaxed);
    modWheelEffectPart.store (-1, std::memory_order_relaxed);
    controls.clear();
    for (int p = 1; p <= partCount; ++p)
        applyParameter (p, 19, 1.0f);
    currentPhraseSlot.store (0, std::memory_order_relaxed);
    highestPhraseSlot.store (0, std::memory_order_relaxed);

    if (image == nullptr)
        emptyPatch();
    else
        applyPatchImage (*image);

    if (closeGate)
    {
        contentGate.store (3, std::memory_order_relaxed);
        owner->housekeepingDue();
    }
}

void Morrow::emptyPatch()
{
    partsInUse.store (0, std::memory_order_relaxed);
    setField (patchName, "");
    for (auto& text : texts)
        setField (text, "");
    for (auto& label : labels)
        setField (label, "");
    for (int slot = 0; slot < phraseSlotCount; ++slot)
        replacePhrase (slot, nullptr);
    highestPhraseSlot.store (-1, std::memory_order_relaxed);
    userValue.store (0, std::memory_order_relaxed);
}

void Morrow::applyPatchImage (const MorrowPatchImage& image)
{
    // 7. User value and texts.
    userValue.store (image.userValue(), std::memory_order_relaxed);
    image.name (patchName, sizeof (patchName));
    static constexpr int textOrder[4] = { 1, 2, 3, 4 };
    for (int k : textOrder)
        image.text (k, texts[k - 1], sizeof (texts[k - 1]));
    for (int slot = 1; slot <= 6; ++slot)
        image.label (slot, labels[slot - 1], sizeof (labels[slot - 1]));

    // 8. Global parameters in id order; id 68 fixes the program type for what follows.
    const std::int32_t version = image.version();
    for (int id = 0; id < global_parameters::slotCount; ++id)
    {
        float v = image.globalValue (id);
        if (! (v >= 0.0f && v <= 1.0f))
        {
            if (id != 24)
            {
                char warning[64];
                writeText (warning, sizeof (warning), "Warning - Patch parameter %d = %.4f", id, static_cast<double> (v));
                MorrowContent::log (warning);
            }
            continue;
        }
        if (id == 24 && version < MorrowPatchImage::parameter24FixVersion)
            v = 0.5f;
        else if (id == 84 && v > 0.99f)
            v = 0.5f;
        applyParameter (0, id, v);
    }

    // 9.-11. Parts in use and the part records.
    const int type = layoutType.load (std::memory_order_relaxed);
    const int n = image.partCount();
    partsInUse.store (type == program_type::layeredWithSends ? 52
                      : type == program_type::layered        ? 50
                                                             : n,
                      std::memory_order_relaxed);
    for (int record = 0; record < n; ++record)
    {
        const int p = patch_layouts::partNumberOfRecord (type, record);
        if (p < 1 || p > partCount)
            continue;
        image.partName (record, partNames[p - 1], partNameSize);
        for (int id = 0; id < MorrowElement::parameterCount; ++id)
            applyParameter (p, id, sanitisedParameterValue (image.partValue (record, id)));
    }
    if (type == 0)
        for (int p = n + 1; p <= partCount; ++p)
        {
            applyParameter (p, 0, 1.0f);
            applyParameter (p, 18, 1.0f);
            applyParameter (p, 19, 1.0f);
            partNames[p - 1][0] = '\0';
        }

    // 12. The send-effect parts of program type 7.
    if (type == program_type::layeredWithSends)
        for (int index : { 60, 61 })
            element (index).setProgramType (programType.load (std::memory_order_relaxed));

    // 13. The assignables now that the parts exist; fine tune and organ setting neutral.
    for (const int id : assignable::globalIds)
        applyParameter (0, id, globalParams.get (id));
    applyParameter (0, toInt (GlobalParameterId::fineTuneOffset), 0.5f);
    applyParameter (0, toInt (GlobalParameterId::organSetting), 0.5f);

    // 14. Controls of the program type; expression back to 1.
    buildControlTable (programType.load (std::memory_order_relaxed));
    expression = 1.0f; // the render gate is closed
}

// --- Phrase records -------------------------------------------------------------------------------------

void Morrow::selectPhrase()
{
    const int bank = static_cast<int> (128.9f * global (GlobalParameterId::phraseBank));
    const int item = static_cast<int> (128.9f * global (GlobalParameterId::phraseItem));
    if (bank + item == 0 || content == nullptr)
        return;
    auto record = content->extractItem (contentKindPhrase, bank, item);
    if (record == nullptr)
        return;
    replacePhrase (0, std::move (record));
    if (highestPhraseSlot.load (std::memory_order_relaxed) < 0)
        highestPhraseSlot.store (0, std::memory_order_relaxed);
    applyPhrase (0);
}

void Morrow::replacePhrase (int slot, std::unique_ptr<ContentBlock> record)
{
    ContentBlock* old = phraseSlots[static_cast<std::size_t> (slot)].exchange (record.release(),
                                                                               std::memory_order_acq_rel);
    if (old == nullptr)
        return;
    // The arpeggiator may read the old record's sequence: the audio side detaches at its next block, and
    // the record waits for every block that began before.
    const ContentBlock* expected = old;
    arpeggiatorRecord.compare_exchange_strong (expected, nullptr, std::memory_order_acq_rel);
    retiredPhrases.push_back ({ clock.ticket(), std::unique_ptr<ContentBlock> (old) });
    housekeepingWaits.store (true, std::memory_order_relaxed);
    owner->housekeepingDue();
}

void Morrow::applyPhrase (int slot)
{
    std::lock_guard<std::recursive_mutex> lock (structureLock);
    if (slot < 0 || slot >= phraseSlotCount)
        return;
    const ContentBlock* record = phraseSlots[static_cast<std::size_t> (slot)].load (std::memory_order_acquire);
    if (record == nullptr)
        return;
    currentPhraseSlot.store (slot, std::memory_order_relaxed);

    std::int32_t flags = 0;
    phraseWord (*record, phraseFlagsWord, flags);
    float v = 0.0f;
    if ((flags & 1) != 0)
        for (int s = 0; s < 6; ++s)
            if (phraseValue (*record, 11 + s, v))
                applyParameter (0, assignable::globalIds[s], sanitisedParameterValue (v));
    if ((flags & 2) != 0)
    {
        for (int id : { 19, 20, 21, 22, 24, 25, 28, 29, 30, 31, 32, 33 })
            if (phraseValue (*record, 23 + id - 17, v))
                applyParameter (0, id, sanitisedParameterValue (v));
        for (int id = 172; id <= 251; ++id)
            if (phraseValue (*record, 43 + id - 172, v))
                applyParameter (0, id, sanitisedParameterValue (v));
    }
    std::int32_t mark = 0;
    if (phraseWord (*record, phraseSequenceMarkWord, mark) && mark != 0)
        arpeggiatorRecord.store (record, std::memory_order_release);
}

// --- Texts ----------------------------------------------------------------------------------------------

namespace
{
// The free text (0-3) of a text slot, text1 (-10) to text2 (-7).
int textOfSlot (int slot) noexcept
{
    static constexpr int textOfIndex[4] = { 1, 0, 3, 2 }; // indexed by slot - text1
    return textOfIndex[slot - toInt (PatchTextSlot::text1)];
}
} // namespace

void Morrow::setPatchText (int index, const char* text)
{
    std::lock_guard<std::recursive_mutex> lock (structureLock);
    if (text == nullptr)
        text = "";
    using S = PatchTextSlot;
    if (index == toInt (S::name))
        copyText (patchName, sizeof (patchName), text);
    else if (index >= toInt (S::text1) && index <= toInt (S::text2))
        copyText (texts[textOfSlot (index)], sizeof (texts[0]), text);
    else if (index >= toInt (S::firstLabel) && index <= toInt (S::lastLabel))
        copyText (labels[index - toInt (S::firstLabel)], labelSize, text);
    else if (index >= toInt (S::firstPart) && index <= partCount)
        copyText (partNames[index - toInt (S::firstPart)], partNameSize, text);
}

void Morrow::getPatchText (int index, char* out, std::size_t capacity) const
{
    std::lock_guard<std::recursive_mutex> lock (structureLock);
    // Fields may fill their width without a terminator: copy at most the width.
    auto copyField = [out, capacity] (const char* field, std::size_t width)
    {
        char text[129] = {};
        std::memcpy (text, field, std::min<std::size_t> (width, 128));
        copyText (out, capacity, text);
    };
    using S = PatchTextSlot;
    if (index == toInt (S::name))
        copyField (patchName, sizeof (patchName));
    else if (index >= toInt (S::text1) && index <= toInt (S::text2))
        copyField (texts[textOfSlot (index)], sizeof (texts[0]));
    else if (index >= toInt (S::firstLabel) && index <= toInt (S::lastLabel))
        copyField (labels[index - toInt (S::firstLabel)], labelSize);
    else if (index >= toInt (S::firstPart) && index <= partCount)
        copyField (partNames[index - toInt (S::firstPart)], partNameSize);
    else
        copyText (out, capacity, "");
}

// --- Quick-edit controls --------------------------------------------------------------------------------

void Morrow::buildControlTable (int type)
{
    std::lock_guard<std::recursive_mutex> lock (structureLock);
    ScopedTurn turn (controlTurn);
    controls.build (type, controlAccess);
}

void Morrow::setControl (int id, float value)
{
    if (id < ControlTable::firstId || id >= ControlTable::firstId + ControlTable::maxRows)
        return;

    // A control moves plain parameters of several parts. Its row is rebuilt only by a patch load, which
    // closes the render gate, so the audio side applies a move inside its section at once (host automation
    // acts in the block it arrives with). Other threads apply under the structure lock. The two sides take
    // turns on the rows; the audio side never waits for its turn: a move it cannot apply now waits in the
    // pending writes for its next block start.
    if (isAudioThread())
    {
        AudioScope scope (*this);
        if (! scope.entered() || ! applyControlOnAudioSide (id, value))
            recordPendingWrite (PendingParameterWrites::controlSlot, id - ControlTable::firstId, value);
        else
            pendingWrites.discard (PendingParameterWrites::controlSlot, id - ControlTable::firstId);
        return;
    }
    // Here too the caller may be a host's audio thread before its first block: it never waits for the
    // structure lock, and a move that finds it taken waits for the audio side's next block start.
    bool applied = false;
    {
        std::unique_lock<std::recursive_mutex> lock (structureLock, std::try_to_lock);
        if (! lock.owns_lock())
        {
            recordPendingWrite (PendingParameterWrites::controlSlot, id - ControlTable::firstId, value);
            return;
        }
        pendingWrites.discard (PendingParameterWrites::controlSlot, id - ControlTable::firstId);
        ScopedTurn turn (controlTurn);
        applied = controls.setControl (id, value, controlAccess);
    }
    if (applied)
        owner->controlChanged (id, value);
}

bool Morrow::applyControlOnAudioSide (int id, float value)
{
    if (! controlTurn.tryTake())
        return false;
    const bool applied = controls.setControl (id, value, controlAccess);
    controlTurn.release();
    if (applied)
        owner->controlChanged (id, value);
    return true;
}

void Morrow::applyPendingControls()
{
    pendingWrites.drainPart (PendingParameterWrites::controlSlot,
                             [this] (int row, float value)
                             {
                                 if (! applyControlOnAudioSide (ControlTable::firstId + row, value))
                                     recordPendingWrite (PendingParameterWrites::controlSlot, row, value);
                             });
}

void Morrow::getControlText (int id, char* out, std::size_t capacity, float value) const
{
    std::lock_guard<std::recursive_mutex> lock (structureLock);
    controls.getControlText (id, out, capacity, value, controlAccess);
}
