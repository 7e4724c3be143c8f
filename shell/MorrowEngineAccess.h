#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What the instrument asks of the synth processor and its engine. The synth processor implements it
// over the engine; tests implement it with recording fakes.
class MorrowEngineAccess
{
public:
    virtual ~MorrowEngineAccess() = default;

    // Content archive and patches.
    virtual int getPatchCount() const = 0;
    virtual bool loadPatchByName (const juce::String& name) = 0;
    // The slow first half of loading a patch by name, done while the current patch plays on (the patch read
    // from the archive, its effects made); the loadPatchByName of the same name that follows is short. False
    // when that load would do nothing (the name is the patch loaded last, or unknown).
    virtual bool preparePatchByName (const juce::String& name) { return name.isNotEmpty(); }
    // Runs `rebuild` (patch loads and parameter writes) as one change of the engine: the sound fades out
    // before it and in after it, and no block renders in between.
    virtual void rebuildAsOne (const std::function<void()>& rebuild) { rebuild(); }
    // False on a thread that must not rebuild the engine (its audio thread), where the engine refuses
    // patch loads: a model patch asked for there waits for the instrument's next tick.
    virtual bool mayRebuildEngineHere() const { return true; }

    // Engine parameters: part 0 is the global set, parts 1..64 the engine's parts.
    virtual void setParameter (int part, int id, float value) = 0;
    virtual float getParameter (int part, int id) const = 0;
    virtual juce::String getParameterText (int part, int id, float value) const = 0;
    // Any thread. Seconds the effect of part `part` rings on after its input stops, from a full-scale input
    // until its output stays below `floorDb` dBFS, at its settings and `bpm`; infinity when it rings for ever;
    // 0 for a part without an effect.
    virtual double getEffectTailSeconds (int part, double bpm, double floorDb) const = 0;

    // Quick-edit controls (ids 256 and up).
    virtual void setControl (int id, float value) = 0;
    virtual juce::String getControlText (int id, float value) const = 0;

    // Part search; 1-based part numbers, -1 when there is none.
    virtual int findFirstPart (int kind, int effectId, bool includeMuted) const = 0;
    virtual int findLastPart (int kind, int effectId, bool includeMuted) const = 0;
    virtual int findPartFromEnd (int kind, int n, bool includeMuted) const = 0;

    // Engine settings.
    virtual void setOverrideProgramType (int type) = 0;
    virtual void setReleaseHeadroom (int voices) = 0;
};
