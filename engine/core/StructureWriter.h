#pragma once

#include "engine/core/MorrowPatchImage.h"
#include "engine/core/PendingParameterWrites.h"
#include "engine/core/PreparedEffects.h"
#include "engine/core/RebuildFade.h"
#include "engine/core/RenderGate.h"

#include <atomic>
#include <memory>
#include <mutex>

class MorFX;

// What a patch load asks of the engine it rebuilds. Called by the structure writer with its lock held.
class PatchRebuildTarget
{
public:
    // The rate and tempo that new insert effects are sized for.
    struct EffectSizing
    {
        float bpm, beatsPerSample, sampleRate;
    };

    virtual ~PatchRebuildTarget() = default;
    // The layout a patch image is checked against.
    virtual int patchLayoutType() const noexcept = 0;
    // False until the engine has a rate: until then nothing plays and insert effects wait to be sized.
    virtual bool hasRate() const noexcept = 0;
    virtual EffectSizing effectSizing() const noexcept = 0;
    // Whether the output may hold sound a rebuild would cut (it fades out first).
    virtual bool isSounding() const noexcept = 0;
    // Rebuilds the engine for the image (null: the empty patch); the render gate is closed.
    virtual void rebuildForPatch (const MorrowPatchImage* image, bool closeGate) = 0;
};

// The one writer of the engine's structure. Whatever creates an effect, loads, releases or extracts content,
// or rebuilds the parts runs under its lock, never on the audio thread. It owns the render gate (a
// whole-engine change closes it, so that no block renders a half-built engine), the fade around a rebuild,
// the writes the audio thread recorded for the next tick, and patch loading: the image check, the insert
// effects made while the old patch plays on, and the rebuild itself.
class StructureWriter
{
public:
    StructureWriter() = default;
    StructureWriter (const StructureWriter&) = delete;
    StructureWriter& operator= (const StructureWriter&) = delete;

    // --- The lock, the gate, the fade and the pending writes ------------------------------------------------

    // Held by every structural writer; a thread that must not wait tries it.
    std::recursive_mutex& lock() const noexcept { return mutex; }
    RenderGate& gate() noexcept { return renderGate; }
    RebuildFade& fade() noexcept { return rebuildFade; }
    const RebuildFade& fade() const noexcept { return rebuildFade; }
    PendingParameterWrites& pendingWrites() noexcept { return pending; }
    const PendingParameterWrites& pendingWrites() const noexcept { return pending; }

    // Runs `rebuild` as one rebuild: the output fades out first (when `isSounding()` says it may sound), the
    // render gate stays closed while `rebuild` runs (writes inside it nest), and the output fades in again.
    template <typename Sounding, typename Rebuild>
    void rebuildAsOne (Sounding&& isSounding, Rebuild&& rebuild)
    {
        std::lock_guard<std::recursive_mutex> held (mutex);
        ScopedRebuildFade fading (rebuildFade, isSounding());
        ScopedGateClose closed (renderGate);
        rebuild();
    }

    // --- Patch loading ------------------------------------------------------------------------------------

    // Checks the whole image first (a refused image changes nothing), makes its insert effects unless
    // preparePatch did, and rebuilds the target as one rebuild. False when the image was refused.
    bool loadPatch (PatchRebuildTarget& target, const MorrowPatchImage* image, bool closeGate);
    // The first half of a load, done while the current patch plays on: checks the image and makes its
    // insert effects for the loadPatch that follows (false: the image is refused).
    bool preparePatch (const PatchRebuildTarget& target, const MorrowPatchImage& image);
    // A part of the patch being loaded takes its insert effect (null when none was made for it).
    MorFX* takePreparedEffect (int effectId, float bpm, float beatsPerSample, float sampleRate);
    PatchImageStatus lastPatchStatus() const noexcept { return status.load (std::memory_order_relaxed); }

private:
    mutable std::recursive_mutex mutex;
    RenderGate renderGate;
    RebuildFade rebuildFade; // the output fades out before a patch load and in after it
    PreparedEffects preparedEffects; // a patch load's insert effects, made before the gate closes
    bool effectsPrepared = false; // preparePatch made them for the next loadPatch
    PendingParameterWrites pending;
    std::atomic<PatchImageStatus> status { PatchImageStatus::ok };
};
