// Patch images, phrase records, patch texts and the quick-edit control hooks.
#include "engine/core/Morrow.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/MorFX.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"
#include "engine/ProgramType.h"
#include "engine/controls/PatchTexts.h"
#include "engine/core/GlobalParameterTables.h"
#include "engine/core/MorrowOwner.h"
#include "engine/core/PatchLayouts.h"
#include "engine/parts/MorrowElement.h"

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

// A value of a patch or phrase record, as a content file holds it: the one rule of every value from outside,
// with 0 for a word that holds no number.
float contentValue (float stored) noexcept
{
    return unitValueFromOutside (stored, 0.0f);
}

constexpr int phraseFlagsWord = 10;
constexpr int phraseSequenceMarkWord = 125; // follows the sequence word (124)
} // namespace

int Morrow::loadPatch (const MorrowPatchImage* image, bool closeGate)
{
    if (audioThread.isCurrent())
        return 0; // patch loads build effects and content: never on the audio thread
    return writer.loadPatch (*this, image, closeGate) ? 1 : 0;
}

bool Morrow::preparePatch (const MorrowPatchImage& image)
{
    if (audioThread.isCurrent())
        return false;
    return writer.preparePatch (*this, image);
}

MorFX* Morrow::takePreparedEffect (int effectId, float bpm, float beatsPerSample, float sampleRate)
{
    return writer.takePreparedEffect (effectId, bpm, beatsPerSample, sampleRate);
}

void Morrow::rebuildForPatch (const MorrowPatchImage* image, bool closeGate)
{
    // The structure writer holds its lock, has faded the output out and closed the render gate.

    // 1.-3. Close the content gate, forget the program-type-8 mod-wheel part and the control table, and reset
    // every part's item or effect.
    if (closeGate)
        contentHandOff.closeGate();
    controllerMessages.forgetModWheelEffectPart();
    controls.clear();
    for (int p = 1; p <= partCount; ++p)
        applyParameter (p, 19, 1.0f);

    if (image == nullptr)
        emptyPatch();
    else
        applyPatchImage (*image);
    // The held keys sound in the new patch's parts from the next block on.
    notes.restrikeAfterPatchLoad();

    if (closeGate)
    {
        contentHandOff.closeGate();
        owner->housekeepingDue();
    }
}

void Morrow::emptyPatch()
{
    program.partsInUse.store (0, std::memory_order_relaxed);
    patchTextStore.clearForEmptyPatch();
    for (int slot = 0; slot < PhraseSlots::slotCount; ++slot)
        replacePhrase (slot, nullptr);
}

void Morrow::applyPatchImage (const MorrowPatchImage& image)
{
    // 7. User value and texts.
    patchTextStore.takeImageTexts (image);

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
    const int type = program.layout.load (std::memory_order_relaxed);
    const int n = image.partCount();
    program.partsInUse.store (type == program_type::layeredWithSends ? 52
                              : type == program_type::layered        ? 50
                                                                     : n,
                              std::memory_order_relaxed);
    for (int record = 0; record < n; ++record)
    {
        const int p = patch_layouts::partNumberOfRecord (type, record);
        if (p < 1 || p > partCount)
            continue;
        patchTextStore.takePartName (image, record, p);
        for (int id = 0; id < MorrowElement::parameterCount; ++id)
            applyParameter (p, id, contentValue (image.partValue (record, id)));
    }
    if (type == 0)
        for (int p = n + 1; p <= partCount; ++p)
        {
            applyParameter (p, 0, 1.0f);
            applyParameter (p, 18, 1.0f);
            applyParameter (p, 19, 1.0f);
            patchTextStore.clearPartName (p);
        }

    // 12. The send-effect parts of program type 7.
    if (type == program_type::layeredWithSends)
        for (int index : { 60, 61 })
            element (index).setProgramType (program.type.load (std::memory_order_relaxed));

    // 13. The assignables now that the parts exist; fine tune and organ setting neutral.
    for (const int id : assignable::globalIds)
        applyParameter (0, id, globalParams.get (id));
    applyParameter (0, toInt (GlobalParameterId::fineTuneOffset), 0.5f);
    applyParameter (0, toInt (GlobalParameterId::organSetting), 0.5f);

    // 14. Controls of the program type; expression back to 1.
    controls.build (program.type.load (std::memory_order_relaxed));
    controllers.expression = 1.0f; // the render gate is closed
}

// --- Phrase records -------------------------------------------------------------------------------------

void Morrow::selectPhrase()
{
    const int bank = static_cast<int> (128.9f * globalParams.get (GlobalParameterId::phraseBank));
    const int item = static_cast<int> (128.9f * globalParams.get (GlobalParameterId::phraseItem));
    if (bank + item == 0 || content == nullptr)
        return;
    auto record = content->extractItem (contentKindPhrase, bank, item);
    if (record == nullptr)
        return;
    replacePhrase (0, std::move (record));
    applyPhrase (0);
}

void Morrow::replacePhrase (int slot, std::unique_ptr<ContentBlock> record)
{
    if (! phrases.replace (slot, std::move (record)))
        return;
    housekeepingWaits.store (true, std::memory_order_relaxed);
    owner->housekeepingDue();
}

void Morrow::applyPhrase (int slot)
{
    std::lock_guard<std::recursive_mutex> lock (writer.lock());
    const ContentBlock* record = phrases.record (slot);
    if (record == nullptr)
        return;

    std::int32_t flags = 0;
    phraseWord (*record, phraseFlagsWord, flags);
    float v = 0.0f;
    if ((flags & 1) != 0)
        for (int s = 0; s < 6; ++s)
            if (phraseValue (*record, 11 + s, v))
                applyParameter (0, assignable::globalIds[s], contentValue (v));
    if ((flags & 2) != 0)
    {
        for (int id : { 19, 20, 21, 22, 24, 25, 28, 29, 30, 31, 32, 33 })
            if (phraseValue (*record, 23 + id - 17, v))
                applyParameter (0, id, contentValue (v));
        for (int id = 172; id <= 251; ++id)
            if (phraseValue (*record, 43 + id - 172, v))
                applyParameter (0, id, contentValue (v));
    }
    std::int32_t mark = 0;
    if (phraseWord (*record, phraseSequenceMarkWord, mark) && mark != 0)
        phrases.playSequenceOf (*record);
}
