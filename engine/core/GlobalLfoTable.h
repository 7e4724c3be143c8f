#pragma once

#include "dsp/common/MorrowLfo.h"
#include "engine/voices/VoiceStartContext.h"

#include <memory>

class GlobalParameters;

// The engine's two global LFOs and the table of their values that voices read: per sub-block, one pair of
// values for each 32-frame control tick. The LFOs step once every control tick of engine time whatever the
// size of the sub-blocks. Sized at prepare time (off the audio thread); stepped and read by the audio side.
class GlobalLfoTable
{
public:
    // Room for the control ticks of the largest block; allocates.
    void prepare (int maxBlockSize);
    void release() noexcept { table.reset(); }
    bool isPrepared() const noexcept { return table != nullptr; }

    // Audio side: steps the LFOs through a sub-block of n frames at the rates their parameters give at
    // the tempo, and fills the table.
    void fill (int n, double bpm, const GlobalParameters& params) noexcept;

    MorrowLfo* lfos() noexcept { return lfo; }
    const MorrowLfo& lfoState (int index) const noexcept { return lfo[index == 0 ? 0 : 1]; }
    // What voices keep a pointer to: the table's address and size.
    const VoiceLfoTable& voiceView() const noexcept { return view; }

private:
    // The stepping and the table at the given rates (inline in the public fill, its one caller).
    [[gnu::always_inline]] inline void fill (int n, const float (&rates)[2]) noexcept;

    MorrowLfo lfo[2];
    std::unique_ptr<float[]> table;
    int size = 0; // floats in the table
    int framesSinceStep = 0; // frames rendered since the LFOs last stepped
    VoiceLfoTable view;
};
