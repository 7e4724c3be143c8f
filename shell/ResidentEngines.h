#pragma once

#include "shell/MorrowEngineAccess.h"
#include "shell/MorrowEngineBridge.h"
#include "dsp/common/Random.h"

#include <array>
#include <atomic>
#include <memory>

class MorrowOwner;

// The instrument's engine access: one engine (with its content manager) per resident patch, so that the
// instrument's models are both ready to sound and a switch between them is a choice made on the audio
// thread, never a reload. Parameters and controls are written to the engine chosen to sound: an engine that
// stops sounding keeps the settings it sounded with while it rings out, and the processor has the instrument
// write every value again to the engine that takes over. Settings of the owner reach every engine; texts and
// the part search are answered by the chosen engine (the resident patches share one layout of parts).
//
// The engines draw their random numbers from one source, the processor's: a render is the same whichever
// host thread runs each block and whichever engine sounds, and another instance drawing on the same thread
// changes nothing.
//
// Threads: patches are made resident on the message thread (or a thread that is not an engine's audio
// thread); the choice of the sounding engine is an atomic, written from any thread and read by the processor
// at the start of a block and at a program change within one.
class ResidentEngines final : public MorrowEngineAccess
{
public:
    static constexpr int slotCount = 2;

    explicit ResidentEngines (MorrowOwner* owner);

    // Reads the archive into every engine's content manager (a content archive's loaded parts are shared in
    // the process, so the second index costs little). False when it cannot be read.
    bool loadArchive (const juce::File& archive);

    MorrowEngineBridge& slot (int index) noexcept { return *bridges[(std::size_t) index]; }
    const MorrowEngineBridge& slot (int index) const noexcept { return *bridges[(std::size_t) index]; }
    // The slot chosen to sound (0 while none was chosen).
    int chosenSlot() const noexcept { return chosen.load (std::memory_order_acquire); }
    // The engines' one random source (the audio side's).
    RandomSource& randomSource() noexcept { return random; }

    // MorrowEngineAccess
    int getPatchCount() const override { return slot (0).getPatchCount(); }
    int makePatchResident (const juce::String& name) override;
    void chooseSoundingSlot (int slot) noexcept override;
    bool mayRebuildEngineHere() const override;
    void setParameter (int part, int id, float value) override;
    float getParameter (int part, int id) const override { return answering().getParameter (part, id); }
    juce::String getParameterText (int part, int id, float value) const override
    {
        return answering().getParameterText (part, id, value);
    }
    double getEffectTailSeconds (int part, double bpm, double floorDb) const override
    {
        return answering().getEffectTailSeconds (part, bpm, floorDb);
    }
    OwnSoundTail getEffectOwnSoundTail (int part, double floorDb) const override
    {
        return answering().getEffectOwnSoundTail (part, floorDb);
    }
    double getReleaseTailSeconds (double floorDb, int lowestKey) const override
    {
        return answering().getReleaseTailSeconds (floorDb, lowestKey);
    }
    void setControl (int id, float value) override;
    juce::String getControlText (int id, float value) const override { return answering().getControlText (id, value); }
    int findFirstPart (int kind, int effectId, bool includeMuted) const override
    {
        return answering().findFirstPart (kind, effectId, includeMuted);
    }
    int findLastPart (int kind, int effectId, bool includeMuted) const override
    {
        return answering().findLastPart (kind, effectId, includeMuted);
    }
    int findPartFromEnd (int kind, int n, bool includeMuted) const override
    {
        return answering().findPartFromEnd (kind, n, includeMuted);
    }
    void setOverrideProgramType (int type) override;
    void setReleaseHeadroom (int voices) override;

private:
    const MorrowEngineBridge& answering() const noexcept { return slot (chosenSlot()); }

    RandomSource random; // made before the engines and outlives them
    std::array<std::unique_ptr<MorrowEngineBridge>, slotCount> bridges;
    std::atomic<int> chosen { 0 };
};
