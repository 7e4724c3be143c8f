#pragma once

#include "dsp/common/OwnSoundTail.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

class ContentBlock;
class Morrow;
class MorrowContent;
class MorrowOwner;

// One Morrow engine and its content manager, both owned here: the content archive with its index of named
// patches, patch loading by name, parameters, texts, controls and the part search. The instrument's engine
// access (ResidentEngines) holds one per resident patch.
//
// Threads: archive loading and the tick on the message thread; parameters from any thread (the engine
// routes structure changes to its one writer). Patch loads by name may come from two threads at once (the
// message thread's tick, a host thread restoring a state): they take turns. A patch load or rebuild asked
// on the engine's audio thread is refused: it would build effects and content there.
class MorrowEngineBridge final
{
public:
    explicit MorrowEngineBridge (MorrowOwner* owner = nullptr);
    ~MorrowEngineBridge();

    // Reads an archive and indexes its patches (banks 0-126 of the patch kind, named items). False when
    // the archive cannot be read; the previous index then stays.
    bool loadArchive (const juce::File& archive);

    MorrowContent& getContent() noexcept { return *content; }
    Morrow& getEngine() noexcept { return *engine; }

    // Message thread, 20 Hz: the content's deferred deletions and the engine's pending work.
    void onTimer();

    // The place of a named patch in the archive, or (-1, -1).
    std::pair<int, int> findPatch (const juce::String& name) const;
    const juce::String& getCurrentPatchName() const noexcept { return currentPatchName; }

    int getPatchCount() const { return patchCount; }
    // Loads a patch of the archive by name; false when the archive has none of that name, the engine refused
    // it or it is the patch loaded last. Never on the engine's audio thread.
    bool loadPatchByName (const juce::String& name);
    bool mayRebuildEngineHere() const;
    void setParameter (int part, int id, float value);
    float getParameter (int part, int id) const;
    juce::String getParameterText (int part, int id, float value) const;
    double getEffectTailSeconds (int part, double bpm, double floorDb) const;
    OwnSoundTail getEffectOwnSoundTail (int part, double floorDb) const;
    double getReleaseTailSeconds (double floorDb, int lowestKey) const;
    void setControl (int id, float value);
    juce::String getControlText (int id, float value) const;
    int findFirstPart (int kind, int effectId, bool includeMuted) const;
    int findLastPart (int kind, int effectId, bool includeMuted) const;
    int findPartFromEnd (int kind, int n, bool includeMuted) const;
    void setOverrideProgramType (int type);
    void setReleaseHeadroom (int voices);

private:
    std::unique_ptr<MorrowContent> content;
    std::unique_ptr<Morrow> engine;
    std::map<juce::String, std::pair<int, int>> patchIndex;
    int patchCount = 0;
    juce::String archivePath;
    juce::String currentPatchName;
    // Patch loads take turns; taken before the engine's own structure lock, as by every load.
    std::recursive_mutex loadLock;
};
