#pragma once

#include "engine/GlobalParameterId.h"
#include "engine/core/GlobalParameterTables.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

struct MorrowSharedState;

// The engine's 252 global parameters: their stored values, the words the engine reads instead of the raw
// values (transpose, master level, sends, bend ranges, the global LFOs' rates and shapes, the key and
// velocity scaling tables), and their value texts. Every word is a lock-free atomic written from whichever
// thread sets the parameter and read by the audio side.
//
// apply stores a value and updates the words it drives. The side effects that reach past these words
// (assignable knobs, the arpeggiator, phrases, parts, voices, tuning content) are the engine's: apply tells
// the engine when a value has more to do.
class GlobalParameters
{
public:
    // The shared state receives the words parts and voices read of the globals (dynamics, the LFO blend
    // gate, the ensemble code) and gives the blend of the LFO rates; the control period sets the LFO rates.
    GlobalParameters (MorrowSharedState& shared, const std::atomic<float>& controlPeriod, int outputBusLimit);

    GlobalParameters (const GlobalParameters&) = delete;
    GlobalParameters& operator= (const GlobalParameters&) = delete;

    // --- Values -----------------------------------------------------------------------------------------

    // The stored value of an id (0 outside the used ids).
    float get (int id) const noexcept
    {
        return id >= 0 && id < global_parameters::usedCount
                   ? values[static_cast<std::size_t> (id)].load (std::memory_order_relaxed)
                   : 0.0f;
    }
    float get (GlobalParameterId id) const noexcept { return get (toInt (id)); }

    // Stores a used id's value (0..1) and updates the words it drives. True when that is all the value
    // does; false when the engine has more to apply (see the class comment).
    bool apply (int id, float value);

    // The value text of an id: value -1 shows the stored value. The context brings the content names of
    // the tuning tables; the stored values it needs are filled in here.
    void text (int id, float value, GlobalTextContext context, char* out, std::size_t capacity) const;

    // --- The words the engine reads ---------------------------------------------------------------------

    bool engineMute() const noexcept { return mute.load (std::memory_order_relaxed); }
    int portamentoMode() const noexcept { return portamento.load (std::memory_order_relaxed); }
    int transpose() const noexcept { return transposeWord.load (std::memory_order_relaxed); }
    int sustainCatch() const noexcept { return catchWord.load (std::memory_order_relaxed); }
    int bendRangeUp() const noexcept { return bendUp.load (std::memory_order_relaxed); }
    int bendRangeDown() const noexcept { return bendDown.load (std::memory_order_relaxed); }
    // The fine tuning in the engine's pitch units.
    float basePitchOffset() const noexcept { return pitchOffset.load (std::memory_order_relaxed); }

    float masterTarget() const noexcept { return master.load (std::memory_order_relaxed); }
    int effectBus() const noexcept { return bus.load (std::memory_order_relaxed); }
    float sendLevel (int send) const noexcept
    {
        return sends[static_cast<std::size_t> (send)].load (std::memory_order_relaxed);
    }
    float sendFeedLevel() const noexcept { return feed.load (std::memory_order_relaxed); }
    bool insertsFirst() const noexcept { return inserts.load (std::memory_order_relaxed); }

    int lfoWaveform (int lfo) const noexcept { return lfos[index (lfo)].waveform.load (std::memory_order_relaxed); }
    int lfoMode (int lfo) const noexcept { return lfos[index (lfo)].mode.load (std::memory_order_relaxed); }
    float lfoFreeRate (int lfo) const noexcept { return lfos[index (lfo)].freeRate.load (std::memory_order_relaxed); }
    float lfoPhaseRate (int lfo) const noexcept { return lfos[index (lfo)].phaseRate.load (std::memory_order_relaxed); }
    float lfoSyncFactor (int lfo) const noexcept
    {
        return lfos[index (lfo)].syncFactor.load (std::memory_order_relaxed);
    }
    // Audio side: true once after a waveform change asked the LFO to restart, with the phase to restart at.
    // Asked every block: inline, and the request word is only read while no restart is due.
    bool takeLfoRestart (int lfo, float& phase) noexcept
    {
        GlobalLfoWords& words = lfos[index (lfo)];
        if (words.restartRequest.load (std::memory_order_relaxed) == 0
            || words.restartRequest.exchange (0, std::memory_order_acquire) == 0)
            return false;
        phase = words.restartPhase.load (std::memory_order_relaxed);
        return true;
    }

    // Scaling of keys and velocities, 10000 for unity (0 outside 0-127).
    std::int16_t keyScaling (int key) const noexcept { return scaled (keyTable, key); }
    std::int16_t velocityScaling (int velocity) const noexcept { return scaled (velocityTable, velocity); }

private:
    struct GlobalLfoWords
    {
        std::atomic<int> waveform { 0 }, mode { 0 };
        std::atomic<float> freeRate { 0.0f }, phaseRate { 0.0f }, syncFactor { 0.0f };
        std::atomic<int> restartRequest { 0 };
        std::atomic<float> restartPhase { 0.0f };
    };
    using ScalingTable = std::array<std::atomic<std::int16_t>, 128>;

    static std::size_t index (int lfo) noexcept { return lfo == 0 ? 0 : 1; }
    static std::int16_t scaled (const ScalingTable& table, int i) noexcept
    {
        return i >= 0 && i < 128 ? table[static_cast<std::size_t> (i)].load (std::memory_order_relaxed)
                                 : std::int16_t { 0 };
    }

    void updatePitchOffset();
    void updateLfoRate (int lfo);
    void setLfoWaveform (int lfo, float value);
    void updateEnsembleCode();
    void rebuildScaling (ScalingTable& table, GlobalParameterId low, GlobalParameterId high, GlobalParameterId fade);

    MorrowSharedState& shared;
    const std::atomic<float>& tickPeriod;
    const int outputBusLimit;

    std::array<std::atomic<float>, global_parameters::slotCount> values {};
    std::atomic<bool> mute { false };
    std::atomic<int> portamento { 1 };
    std::atomic<int> transposeWord { 0 };
    std::atomic<int> catchWord { 0 };
    std::atomic<int> bendUp { 2 }, bendDown { 2 };
    std::atomic<float> pitchOffset { 0.0f };
    std::atomic<float> master { 0.0f };
    std::atomic<int> bus { 0 };
    std::array<std::atomic<float>, 4> sends {};
    std::atomic<float> feed { 0.0f };
    std::atomic<bool> inserts { false };
    GlobalLfoWords lfos[2];
    std::atomic<int> lfoBlendBits { 0 };
    ScalingTable keyTable {};
    ScalingTable velocityTable {};
};
