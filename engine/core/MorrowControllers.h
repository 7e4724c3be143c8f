#pragma once

#include "engine/ModulationTables.h"

#include <array>

// The performance controllers as the audio side holds them: the MIDI controller values that voices read
// through their modulation slots, the pedals, and the pitch offset that the bend adds to the engine's base
// offset. Audio thread only; the voices keep pointers to the cells, so the object never moves.
struct MorrowControllers
{
    float pitchBend = 0.0f; // -1..1
    float bendSemitones = 0.0f;
    float totalPitchOffset = 0.0f; // base + bend
    float basePitchOffset = 0.0f; // the global parameters' offset, taken at block start
    float modWheelTarget = 0.0f, modWheel = 0.0f;
    float pressureTarget = 0.0f, pressure = 0.0f;
    float portamentoTarget = 1e-8f, portamento = 1e-8f;
    float breath = 0.0f, expression = 1.0f;
    float stepValueA = 0.0f, stepValueB = 0.0f; // controllers 128 and 129
    float dynamics = 0.0f; // copy of the shared dynamics word, taken at block start
    std::array<float, 6> knobs {}; // the sources "Knob 1" to "Knob 6"; nothing writes them
    bool sustainDown = false, softPedalDown = false;

    // The smoothed controllers move toward their targets by the fraction c of the distance (once a sub-block).
    void smooth (float c) noexcept
    {
        modWheel += (modWheelTarget - modWheel) * c;
        pressure += (pressureTarget - pressure) * c;
        portamento += (portamentoTarget - portamento) * c;
    }

    // Controller 121.
    void resetAll() noexcept
    {
        sustainDown = false;
        portamentoTarget = 0.0f;
        pitchBend = 0.0f;
        bendSemitones = 0.0f;
        softPedalDown = false;
        pressureTarget = 0.0f;
        modWheelTarget = modWheel = 0.0f;
        totalPitchOffset = basePitchOffset;
    }

    // The cell of an engine-wide modulation source, or null for a source the voice holds itself.
    // `dynamicsSequence`: the program type plays the dynamics word as the first sequence value.
    const float* sourceCell (ModSource source, bool dynamicsSequence) const noexcept
    {
        switch (source.kind)
        {
            case ModSourceKind::modWheel: return &modWheel;
            case ModSourceKind::aftertouch: return &pressure;
            case ModSourceKind::pitchBend: return &pitchBend;
            case ModSourceKind::breath: return &breath;
            case ModSourceKind::expression: return &expression;
            case ModSourceKind::foot: return &portamento;
            case ModSourceKind::knob:
                return &knobs[static_cast<std::size_t> (source.index < 0 ? 0 : source.index > 5 ? 5 : source.index)];
            case ModSourceKind::sequence1: return dynamicsSequence ? &dynamics : &stepValueA;
            case ModSourceKind::sequence2: return &stepValueB;
            default: return nullptr;
        }
    }
};
