#pragma once

#include "engine/core/StructureWriter.h"

// What drivers and tests see of the structure writer's rebuilds: the state of the fade around a rebuild,
// the fade-out a driver that renders it itself asks for, and why the last patch image was refused.
// Lock-free, any thread; a view on the engine's writer, made for each use.
class RebuildStatus
{
public:
    explicit RebuildStatus (StructureWriter& structureWriter) noexcept : writer (structureWriter) {}

    // A driver that renders the fade-out itself (an offline render) asks for it before its block, and rebuilds
    // once isHeldForRebuild() (or the engine is idle): no wait for the audio side.
    void requestFadeOut() noexcept { writer.fade().requestFadeOut(); }
    bool isFadeOutRequested() const noexcept { return writer.fade().isFadeOutRequested(); }
    // True while a patch load waits for, or works after, the fade-out it asked of the audio side: a driver
    // that may wait (an offline render) holds its next block until the load is done.
    bool isHeldForRebuild() const noexcept { return writer.fade().isHeldForRebuild(); }
    PatchImageStatus lastPatchStatus() const noexcept { return writer.lastPatchStatus(); }

private:
    StructureWriter& writer;
};
