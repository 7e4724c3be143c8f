/*
 * Wraps one engine and the content it plays from. Loading an archive fills an index from patch
 * name to bank and item; loading a patch looks its name up there, extracts the item's bytes and
 * hands them to the engine. The index starts empty, so an archive has to be loaded before a name
 * can be found. Parameters, tail lengths, controls and part searches are forwarded to the engine
 * unchanged, and value texts come back through a fixed buffer.
 */
#include "shell/MorrowEngineBridge.h"

#include "engine/ContentBlock.h"
#include "engine/ContentItemKey.h"
#include "engine/GlobalParameterId.h"
#include "engine/MorrowBank.h"
#include "engine/MorrowContent.h"
#include "engine/QRXMorrowFile.h"
#include "engine/core/Morrow.h"
#include "engine/core/MorrowPatchImage.h"
#include "platform/Utf8Text.h"

namespace
{
constexpr std::size_t textCapacity = 128;
constexpr int lastPatchBank = 126; // bank 127 is not scanned
} // namespace

// The engine is built with a raw pointer to the content, so the content member must stay declared
// before the engine: members are initialised in declaration order.
MorrowEngineBridge::MorrowEngineBridge (MorrowOwner* owner)
    : content (std::make_unique<MorrowContent>()),
      engine (std::make_unique<Morrow> (content.get(), 1, 0, nullptr, owner))
{
    content->setFileFactory (std::make_unique<QRXMorrowFileFactory>());
}

MorrowEngineBridge::~MorrowEngineBridge()
{
    engine.reset(); // the engine hands its content back before the content goes
}

bool MorrowEngineBridge::loadArchive (const juce::File& archive)
{
    const auto path = archive.getFullPathName();
    if (path == archivePath)
        return patchCount > 0;
    if (! content->loadArchive (path.toStdString(), false))
        return false;
    // Stored only after a successful read, so an archive that failed can be tried again under the
    // same path.
    archivePath = path;

    patchIndex.clear();
    patchCount = 0;
    for (int bankNumber = 0; bankNumber <= lastPatchBank; ++bankNumber)
    {
        const MorrowBank* bank = content->getBank (bankNumber, contentKindPatch);
        if (bank == nullptr || bank->name().empty())
            continue;
        for (int item = 0; item < contentItemLimit && item < bank->itemCount(); ++item)
        {
            const auto& name = bank->item (item)->name;
            if (name.empty())
                continue;
            // The count goes up for a duplicate too, so it can exceed the size of the index: a
            // name at bank 3 item 5 and again at bank 7 item 0 counts twice and resolves to { 7, 0
            // }.
            patchIndex[juce::String (name)] = { bankNumber, item }; // a later duplicate replaces the earlier
            ++patchCount;
        }
    }
    return true;
}

std::pair<int, int> MorrowEngineBridge::findPatch (const juce::String& name) const
{
    const auto found = patchIndex.find (name);
    return found == patchIndex.end() ? std::pair<int, int> { -1, -1 } : found->second;
}

bool MorrowEngineBridge::mayRebuildEngineHere() const
{
    return ! engine->audioThreadMark().isCurrent();
}

bool MorrowEngineBridge::loadPatchByName (const juce::String& name)
{
    // Tested before the lock is taken, so the audio thread never waits here for another thread's
    // load.
    if (! mayRebuildEngineHere())
        return false;
    const std::lock_guard guard (loadLock);
    // Compared under the lock, because a load that just finished on another thread may have set
    // this very name.
    if (name == currentPatchName)
        return false;
    const auto [bank, item] = findPatch (name);
    if (bank < 0)
        return false;
    const auto image = content->extractItem (contentKindPatch, bank, item);
    if (image == nullptr)
        return false;

    // The arpeggiator is switched off before the patch loads.
    engine->setParameter (0, toInt (GlobalParameterId::arpeggiatorOn), 0.0f);
    // The view is built on the image's bytes, so the image must stay alive until loadPatch
    // returns.
    const MorrowPatchImage view (image->data(), image->size());
    // Only bit 0 of the result means success: 3 passes, 2 counts as refused.
    if ((engine->loadPatch (&view, false) & 1) == 0)
        return false; // refused: the previous patch keeps playing
    // Set last, so a refused patch can be asked for again.
    currentPatchName = name;
    return true;
}

void MorrowEngineBridge::onTimer()
{
    content->disposePending();
    engine->processPendingUnloads();
}

void MorrowEngineBridge::setParameter (int part, int id, float value)
{
    // Does not take the load lock, so a write never waits here for a patch load.
    engine->setParameter (part, id, value);
}

float MorrowEngineBridge::getParameter (int part, int id) const
{
    return engine->getParameter (part, id);
}

juce::String MorrowEngineBridge::getParameterText (int part, int id, float value) const
{
    // Zeroed first, so the text is empty if the engine writes nothing.
    char text[textCapacity] = {};
    engine->getParameterText (part, id, text, sizeof (text), value);
    return textFromUtf8 (text, sizeof (text));
}

double MorrowEngineBridge::getEffectTailSeconds (int part, double bpm, double floorDb) const
{
    return engine->getEffectTailSeconds (part, bpm, floorDb);
}

OwnSoundTail MorrowEngineBridge::getEffectOwnSoundTail (int part, double floorDb) const
{
    return engine->getEffectOwnSoundTail (part, floorDb);
}

double MorrowEngineBridge::getReleaseTailSeconds (double floorDb, int lowestKey) const
{
    return engine->getReleaseTailSeconds (floorDb, lowestKey);
}

void MorrowEngineBridge::setControl (int id, float value)
{
    engine->setControl (id, value);
}

juce::String MorrowEngineBridge::getControlText (int id, float value) const
{
    char text[textCapacity] = {};
    engine->getControlText (id, text, sizeof (text), value);
    return textFromUtf8 (text, sizeof (text));
}

int MorrowEngineBridge::findFirstPart (int kind, int effectId, bool includeMuted) const
{
    return engine->partFinder().findFirst (kind, effectId, includeMuted);
}

int MorrowEngineBridge::findLastPart (int kind, int effectId, bool includeMuted) const
{
    return engine->partFinder().findLast (kind, effectId, includeMuted);
}

int MorrowEngineBridge::findPartFromEnd (int kind, int n, bool includeMuted) const
{
    return engine->partFinder().findFromEnd (kind, n, includeMuted);
}

void MorrowEngineBridge::setOverrideProgramType (int type)
{
    engine->setOverrideProgramType (type);
}

void MorrowEngineBridge::setReleaseHeadroom (int voices)
{
    engine->setReleaseHeadroom (voices);
}
