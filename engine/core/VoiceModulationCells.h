#pragma once

#include "engine/voices/VoiceStartContext.h"

#include <atomic>

class MorrowNotes;
struct MorrowControllers;

// What the engine answers a voice's modulation slots: the cells of the engine's controller values (mod wheel,
// pressure, bend, ...), else the voice's own cells, and whether another weighted key is held. Audio side.
class VoiceModulationCells final : public VoiceEngineLink
{
public:
    // The notes may be made after this object; they are only asked once voices start.
    VoiceModulationCells (const MorrowControllers& engineControllers, const std::atomic<int>& engineProgramType,
                          const MorrowNotes& engineNotes) noexcept
        : controllers (engineControllers), programType (engineProgramType), notes (engineNotes)
    {
    }

    const float* sourceCell (int id, MorrowVoice& voice) override;
    float* destinationCell (int id, MorrowVoice& voice) override;
    bool otherWeightedKeyHeld (const MorrowElement& part, int key) const override;

private:
    const MorrowControllers& controllers;
    const std::atomic<int>& programType;
    const MorrowNotes& notes;
};
