#include "engine/core/StructureWriter.h"

#include "dsp/effects/MorFX.h"

bool StructureWriter::loadPatch (PatchRebuildTarget& target, const MorrowPatchImage* image, bool closeGate)
{
    std::lock_guard<std::recursive_mutex> held (mutex);

    // The whole image is checked before anything changes: a refused image leaves the patch playing.
    if (image != nullptr)
    {
        const PatchImageStatus checked = image->check (target.patchLayoutType());
        status.store (checked, std::memory_order_relaxed);
        if (checked != PatchImageStatus::ok)
            return false;
    }

    // The new patch's insert effects are created and sized now, while the old patch plays on: the render
    // gate stays closed only for the short rebuild that puts them in place. The parts take them from
    // here; the few left over (a part whose knobs chose another effect) go once the load is done. Before
    // the engine has a rate nothing plays: the parts make their effects, sized when the rate arrives.
    if (image != nullptr && target.hasRate() && ! effectsPrepared)
    {
        const auto sizing = target.effectSizing();
        preparedEffects.prepare (*image, sizing.bpm, sizing.beatsPerSample, sizing.sampleRate);
    }
    {
        // Notes that sound fade out before the engine is rebuilt and the new patch fades in after it,
        // rather than stopping and starting with a step.
        ScopedRebuildFade fading (rebuildFade, target.isSounding());
        ScopedGateClose closed (renderGate);
        target.rebuildForPatch (image, closeGate);
    }
    preparedEffects.clear();
    effectsPrepared = false;
    status.store (PatchImageStatus::ok, std::memory_order_relaxed);
    return true;
}

bool StructureWriter::preparePatch (const PatchRebuildTarget& target, const MorrowPatchImage& image)
{
    std::lock_guard<std::recursive_mutex> held (mutex);
    const PatchImageStatus checked = image.check (target.patchLayoutType());
    if (checked != PatchImageStatus::ok)
        return false;
    preparedEffects.clear();
    effectsPrepared = target.hasRate();
    if (effectsPrepared)
    {
        const auto sizing = target.effectSizing();
        preparedEffects.prepare (image, sizing.bpm, sizing.beatsPerSample, sizing.sampleRate);
    }
    return true;
}

MorFX* StructureWriter::takePreparedEffect (int effectId, float bpm, float beatsPerSample, float sampleRate)
{
    return preparedEffects.take (effectId, bpm, beatsPerSample, sampleRate).release();
}
