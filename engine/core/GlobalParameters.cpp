/*
 * Keeps the raw 0..1 values of the global parameters and derives from them the words the audio
 * side reads, so that curves and tables are computed when a value is set, not while rendering. A
 * write first stores the raw value, then recomputes each word that depends on it, often from
 * several stored values together. Some results go to the shared state instead of a member. The
 * returned flag tells the caller whether more work is left to it.
 */
#include "engine/core/GlobalParameters.h"

#include "dsp/common/Curves.h"
#include "dsp/common/StoredValueText.h"
#include "dsp/common/SyncDivisions.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/PitchUnits.h"

#include <algorithm>
#include <cmath>

namespace
{
using pitch_units::semitone;
} // namespace

GlobalParameters::GlobalParameters (MorrowSharedState& sharedState, const std::atomic<float>& controlPeriod, int busLimit)
    : shared (sharedState), tickPeriod (controlPeriod), outputBusLimit (busLimit)
{
    // The stored defaults are not applied: the words keep their own starting values until a value arrives.
    for (int id = 0; id < global_parameters::slotCount; ++id)
        values[static_cast<std::size_t> (id)].store (global_parameters::defaultValue (id), std::memory_order_relaxed);
    // The tables start zero-initialised, which would mean a scaling of 0, and are rebuilt only
    // when a scaling id is applied, so unity is written here.
    for (std::size_t i = 0; i < 128; ++i)
    {
        keyTable[i].store (10000, std::memory_order_relaxed);
        velocityTable[i].store (10000, std::memory_order_relaxed);
    }
}

bool GlobalParameters::apply (int id, float v)
{
    // An unused id is dropped and reported as done, leaving the engine nothing to apply.
    if (id < 0 || id >= global_parameters::usedCount)
        return true;
    // Stored before the switch because the update helpers read their inputs back through get.
    values[static_cast<std::size_t> (id)].store (v, std::memory_order_relaxed);

    using G = GlobalParameterId;
    switch (static_cast<G> (id))
    {
        case G::engineMute: mute.store (v > 0.5f, std::memory_order_relaxed); return true;
        case G::portamentoMode: portamento.store (static_cast<int> (3.9f * v), std::memory_order_relaxed); return true;
        case G::keyScalingLow:
        case G::keyScalingHigh:
        case G::keyScalingFade:
            // The table depends on all three values, so a change of one rebuilds it whole.
            rebuildScaling (keyTable, G::keyScalingLow, G::keyScalingHigh, G::keyScalingFade);
            return true;
        case G::velocityScalingLow:
        case G::velocityScalingHigh:
        case G::velocityScalingFade:
            rebuildScaling (velocityTable, G::velocityScalingLow, G::velocityScalingHigh, G::velocityScalingFade);
            return true;
        case G::transpose:
            transposeWord.store (static_cast<int> (72.0f * v + 0.5f) - 36, std::memory_order_relaxed);
            return true;
        case G::fineTune:
        case G::fineTuneOffset: updatePitchOffset(); return true;
        case G::masterLevel:
        case G::volume:
        {
            // Both ids feed one product of squares, with the factor 4 as headroom: level 1 with
            // volume 0.5 gives 1.0, both at 1 give 4.0.
            const float level = get (G::masterLevel), volume = get (G::volume);
            master.store (4.0f * level * level * volume * volume, std::memory_order_relaxed);
            return true;
        }
        case G::sendFeed: feed.store (2.0f * v * v, std::memory_order_relaxed); return true;
        case G::effectOutputBus:
            // The limit caps the word only; the stored value, and with it the text, stays as set.
            bus.store (std::min (static_cast<int> (32.9f * v), outputBusLimit), std::memory_order_relaxed);
            return true;
        case G::insertsFirst: inserts.store (v > 0.5f, std::memory_order_relaxed); return true;
        case G::sendLevel1:
        case G::sendLevel2:
        case G::sendLevel3:
        case G::sendLevel4:
            // Relies on the four send ids being consecutive; a gap would index outside the array.
            sends[static_cast<std::size_t> (id - toInt (G::sendLevel1))].store (v * v, std::memory_order_relaxed);
            return true;
        case G::sustainCatch: catchWord.store (static_cast<int> (127.9f * v), std::memory_order_relaxed); return true;
        case G::lfoRateBlend:
        {
            // Bits 0 and 1 choose which LFO rates are blended in updateLfoRate; bit 2 goes out as
            // the shared gate.
            const int bits = static_cast<int> (7.9f * v);
            lfoBlendBits.store (bits, std::memory_order_relaxed);
            shared.lfoBlendGate = (bits & 4) != 0 ? 1.0f : 0.0f;
            return true;
        }
        case G::dynamics: shared.dynamics = v - 0.375f; return true;
        case G::ensembleModel:
        case G::ensembleHold:
        case G::ensembleSize:
            // The code must be current before returning, since the false result sends the engine
            // on to the parts.
            updateEnsembleCode();
            return false; // the engine re-applies the sample items of the ensemble's parts
        case G::bendRangeUp: bendUp.store (static_cast<int> (15.9f * v), std::memory_order_relaxed); return true;
        case G::bendRangeDown: bendDown.store (static_cast<int> (15.9f * v), std::memory_order_relaxed); return true;
        case G::lfo1Waveform: setLfoWaveform (0, v); return true;
        case G::lfo2Waveform: setLfoWaveform (1, v); return true;
        case G::lfo1Mode:
        case G::lfo2Mode:
        {
            const int lfo = static_cast<G> (id) == G::lfo1Mode ? 0 : 1;
            lfos[index (lfo)].mode.store (static_cast<int> (4.9f * v), std::memory_order_relaxed);
            updateLfoRate (lfo);
            return true;
        }
        case G::lfo1Rate: updateLfoRate (0); return true;
        case G::lfo2Rate: updateLfoRate (1); return true;
        // The value is stored, but its effect lies outside this class.
        default: return false;
    }
}

void GlobalParameters::text (int id, float value, GlobalTextContext context, char* out, std::size_t capacity) const
{
    // Replaced before formatting, so the request marker is not formatted as a value.
    if (asksForStoredValue (value))
        value = get (id);
    using G = GlobalParameterId;
    // The context is a by-value copy, so filling these in leaves the caller's object alone; the
    // tuning names pass through unchanged.
    context.arpeggiatorMode = get (G::arpeggiatorMode);
    context.lfoMode[0] = get (G::lfo1Mode);
    context.lfoMode[1] = get (G::lfo2Mode);
    context.lfo2Waveform = get (G::lfo2Waveform);
    context.sustainCatch = sustainCatch();
    formatGlobalParameterText (id, value, context, out, capacity);
}

void GlobalParameters::updateEnsembleCode()
{
    using G = GlobalParameterId;
    // Packs three choices into one number: size counts in sixes, model in threes, and hold adds 0
    // to 2.9 without rounding, so it cannot spill into the model's place. Size 1, hold 0.5 and
    // Model 2 give 12 + 1.45 + 3 = 16.45.
    shared.ensembleCode = 6.0f * std::floor (2.9f * get (G::ensembleSize)) + 2.9f * get (G::ensembleHold)
                          + (get (G::ensembleModel) > 0.5f ? 3.0f : 0.0f);
}

void GlobalParameters::updatePitchOffset()
{
    // The two values add up around a centre of 0.5 each: both at 0.5 give no offset, and fine tune
    // 1 with offset 0.5 gives one semitone up.
    const float base = (2.0f * (get (GlobalParameterId::fineTune) + get (GlobalParameterId::fineTuneOffset)) - 2.0f)
                       * semitone;
    pitchOffset.store (base, std::memory_order_relaxed);
}

// Computes the free and the synced words regardless of the mode, so a mode change finds both
// ready.
void GlobalParameters::updateLfoRate (int lfo)
{
    float x = get (lfo == 0 ? GlobalParameterId::lfo1Rate : GlobalParameterId::lfo2Rate);
    if ((lfoBlendBits.load (std::memory_order_relaxed) & (1 << lfo)) != 0)
    {
        const float w = shared.blendAmount[1];
        const float m = shared.blendOffset[1];
        // The offset shifts the rate, then the squared amount pulls it towards 1 when positive or
        // towards 0 when negative. With x = 0.4, m = 0.1 and w = 0.5 the result is 0.75 x 0.5 +
        // 0.25 = 0.625; with w = -0.5 it is 0.375.
        x = (1.0f - w * w) * std::clamp (x + m, 0.0f, 1.0f) + (w > 0.0f ? w * w : 0.0f);
    }
    // The period is multiplied into both rate words, so they go stale when it changes;
    // Morrow::setSampleRate applies every used id again for this reason.
    const float controlPeriod = tickPeriod.load (std::memory_order_relaxed);
    const float factor = syncDivisionFactor (x);
    GlobalLfoWords& words = lfos[index (lfo)];
    words.syncFactor.store (factor, std::memory_order_relaxed);
    words.phaseRate.store (factor * controlPeriod / 30.0f, std::memory_order_relaxed);
    // Twice the frequency shown in the text, per control period: x = 0.5 reads 1.00 Hz and gives 2
    // x the period. The phase rate above has the same factor of two once multiplied by the tempo.
    words.freeRate.store (std::exp (6.8024f * x - 2.70805f) * controlPeriod, std::memory_order_relaxed);
}

void GlobalParameters::setLfoWaveform (int lfo, float v)
{
    GlobalLfoWords& words = lfos[index (lfo)];
    const int waveform = static_cast<int> (15.9f * v);
    // The exchange stores the new shape and returns the old one; setting the same shape again must
    // not restart a running LFO.
    if (waveform == words.waveform.exchange (waveform, std::memory_order_relaxed))
        return;
    words.restartPhase.store (get (lfo == 0 ? GlobalParameterId::lfo1Phase : GlobalParameterId::lfo2Phase),
                              std::memory_order_relaxed);
    // Written last with release order, paired with the acquire in takeLfoRestart, so the audio
    // side that sees the request also sees its phase.
    words.restartRequest.store (1, std::memory_order_release);
}

void GlobalParameters::rebuildScaling (ScalingTable& table, GlobalParameterId low, GlobalParameterId high,
                                       GlobalParameterId fade)
{
    // Built in a plain local array, then copied entry by entry into the atomics the audio side may
    // be reading.
    std::uint16_t built[128] {};
    buildZoneTable (built, get (low), get (high), get (fade));
    for (std::size_t i = 0; i < 128; ++i)
        table[i].store (static_cast<std::int16_t> (built[i]), std::memory_order_relaxed);
}
