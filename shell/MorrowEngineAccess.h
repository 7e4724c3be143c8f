#pragma once

#include "dsp/common/OwnSoundTail.h"

#include <juce_core/juce_core.h>

// What the instrument asks of the synth processor and its engine. The synth processor implements it
// over the engine; tests implement it with recording fakes.
class MorrowEngineAccess
{
public:
    virtual ~MorrowEngineAccess() = default;

    // Content archive and patches. The patches the instrument plays are held resident side by side, each in an
    // engine of its own, and every write below reaches all of them; one of them sounds.
    virtual int getPatchCount() const = 0;
    // Makes a named patch of the archive resident in an engine of its own (the patch read, its parts and
    // effects made, its samples asked for): the engine's slot, or -1 when the archive has no patch of that name
    // or every slot holds another one. A patch resident already answers its slot. Never on the audio thread.
    virtual int makePatchResident (const juce::String& name) = 0;
    // Chooses the resident patch that sounds. Any thread, the engine's audio thread too; never blocks: the
    // processor plays it from the block that reads the choice on, and held keys carry on in it.
    virtual void chooseSoundingSlot (int slot) noexcept = 0;
    // False on a thread that must not build engines (their audio thread).
    virtual bool mayRebuildEngineHere() const { return true; }

    // Engine parameters: part 0 is the global set, parts 1..64 the engine's parts.
    virtual void setParameter (int part, int id, float value) = 0;
    virtual float getParameter (int part, int id) const = 0;
    virtual juce::String getParameterText (int part, int id, float value) const = 0;
    // Any thread. Seconds the effect of part `part` rings on after its input stops, from a full-scale input
    // until what it passes on of that input stays below `floorDb` dBFS, at its settings and `bpm`; infinity when
    // it rings for ever; 0 for a part without an effect.
    virtual double getEffectTailSeconds (int part, double bpm, double floorDb) const = 0;
    // Any thread. How long a sound of the effect of part `part` that does not follow its input's level (a noise
    // of its own) stays above `floorDb` dBFS once its input has fallen below the gate that keeps it going; none
    // for a part without one.
    virtual OwnSoundTail getEffectOwnSoundTail (int part, double floorDb) const = 0;
    // Any thread. Seconds the voices ring on after their keys are up, from full scale until they stay below
    // `floorDb` dBFS, for keys from `lowestKey` up.
    virtual double getReleaseTailSeconds (double floorDb, int lowestKey) const = 0;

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
